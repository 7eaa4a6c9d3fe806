# A thin driver: CMake builds into build/.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
# Where `make install` puts the program; DESTDIR stages it for a package.
PREFIX ?= /usr/local
DESTDIR ?=
# CMake's build runs make again beneath this one, and each of those makes
# would announce every directory it enters and leaves: the compiler's
# warnings and the tests' results are what a reader should see.
MAKEFLAGS += --no-print-directory

.PHONY: all configure run test clean install install-built uninstall package

all: configure
	cmake --build $(BUILD) -j $(JOBS)

# Without cmake or a C++ compiler CMake cannot even say what is missing.
configure:
	@command -v cmake >/dev/null || { echo "cmake not found: install the Debian package cmake" >&2; exit 1; }
	@command -v c++ >/dev/null || { echo "no C++ compiler found: install the Debian package g++" >&2; exit 1; }
	@cmake -S . -B $(BUILD) >/dev/null

# The program alone, without the tests, then a game. Ctrl+C (130) and "0"
# (0) are a player's ways out, not failures; any other status is one.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target kalventoriumsplendax
	@./$(BUILD)/kalventoriumsplendax; status=$$?; \
	  [ $$status -eq 0 ] || [ $$status -eq 130 ] || exit $$status

# Without GoogleTest or tmux the build leaves the tests out and says why in
# tests_left_out.txt: a test run then stops with that line, rather than
# passing with nothing run.
tests_present = @test ! -f $(1)/tests_left_out.txt || { \
  echo "no tests to run: $$(cat $(1)/tests_left_out.txt)" >&2; exit 1; }

test: all
	$(call tests_present,$(BUILD))
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# bin/kalventoriumsplendax, stripped, and share/man/man6/kalventoriumsplendax.6
# under PREFIX. What was installed is recorded in INSTALLED, with DESTDIR in
# front: CMake's own install_manifest.txt is rewritten by every `make package`
# with the package's paths, so it cannot tell `make uninstall` what to remove.
INSTALLED ?= $(BUILD)/installed_files.txt

install: all
	@$(MAKE) install-built

# The install step alone, of what is already built.
install-built:
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip
	@sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt > "$(INSTALLED)"

# Removes exactly the files of the last `make install`.
uninstall:
	@test -f "$(INSTALLED)" || { \
	  echo "nothing to uninstall: $(INSTALLED) is missing (make install writes it)" >&2; \
	  exit 1; }
	@while IFS= read -r file || [ -n "$$file" ]; do \
	  echo "removing $$file"; rm -f -- "$$file"; \
	done < "$(INSTALLED)"
	@rm -f -- "$(INSTALLED)"

# The Debian package, written into $(BUILD).
package: all
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)

# The performance figures beside their limits, in about two minutes: the
# program on a pseudo-terminal the benchmark drives itself, then the games on
# the virtual clock. Not part of `make test`; it fails when a limit is broken.
.PHONY: bench
bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target bench
	$(BUILD)/bench

# Robustness runs beyond `make test`. Each has its own build directory, so
# the build in $(BUILD) keeps its compiler and flags.
.PHONY: test-sanitize test-portable test-epoll-pwait fuzz soak

# The unit and scripted tests once more, under AddressSanitizer and
# UndefinedBehaviorSanitizer (the terminal's end-to-end tests are left out).
SANITIZE_BUILD ?= build-sanitize
test-sanitize:
	@cmake -S . -B $(SANITIZE_BUILD) -DKAL_SANITIZE=ON >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	$(call tests_present,$(SANITIZE_BUILD))
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS) -E '^e2e\.'

# The C++ and end-to-end tests once more, with the terminal's waits in
# poll, as they are built where epoll is missing (macOS, the BSDs).
PORTABLE_BUILD ?= build-portable
test-portable:
	@cmake -S . -B $(PORTABLE_BUILD) -DKAL_PORTABLE_WAITS=ON >/dev/null
	cmake --build $(PORTABLE_BUILD) -j $(JOBS)
	$(call tests_present,$(PORTABLE_BUILD))
	cd $(PORTABLE_BUILD) && ctest --output-on-failure -j $(JOBS) -LE 'web|release'

# The waits' tests and the end-to-end tests once more, with the waits in
# epoll_pwait, to the millisecond, as they are built where the C library
# lacks epoll_pwait2 (glibc before 2.35, musl). Nothing else in the program
# depends on which wait it has, so nothing else is built or run again.
EPOLL_PWAIT_BUILD ?= build-epoll-pwait
test-epoll-pwait:
	@cmake -S . -B $(EPOLL_PWAIT_BUILD) -DKAL_PRETEND_NO_EPOLL_PWAIT2=ON >/dev/null
	$(call tests_present,$(EPOLL_PWAIT_BUILD))
	cmake --build $(EPOLL_PWAIT_BUILD) -j $(JOBS) --target kalventoriumsplendax signal_list slow_terminal waits_test
	cd $(EPOLL_PWAIT_BUILD) && ctest --output-on-failure -j $(JOBS) -R '^(e2e|Waits)\.'

# Every libFuzzer target for FUZZ_SECONDS each, with clang; for a long run,
# `make fuzz FUZZ_SECONDS=600`. A finding fails the run and is kept in
# $(FUZZ_BUILD)/fuzz/findings/.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
FUZZ_CXX ?= clang++
fuzz:
	@cmake -S . -B $(FUZZ_BUILD) -DKAL_FUZZ=ON -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	fuzz/run_all.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The whole program on the virtual clock for SOAK_KEYS keys over all nine
# games; SOAK_SEED picks another run of keys.
SOAK_KEYS ?= 10000000
SOAK_SEED ?= 1
soak: configure
	cmake --build $(BUILD) -j $(JOBS) --target soak
	$(BUILD)/tests/soak --keys $(SOAK_KEYS) --seed $(SOAK_SEED)

# ---------------------------------------------------------------------------
# The browser edition: one self-contained page built by emscripten, its
# benchmark and its tests in Chromium (`npm ci` installs what drives it).
# Nothing above needs any of it.
# ---------------------------------------------------------------------------
WEB_BUILD ?= build-web
WEB_PAGE := $(WEB_BUILD)/kalventoriumsplendax.html
WEB_SOURCES := $(filter-out src/web/site,$(wildcard src/console/*.h src/console/*.cpp src/shell/* src/games/* src/web/*))
# The same page as a site beside it, for a phone or a tablet to add to its
# home screen and play offline (src/web/site/build.js tells what is in it).
WEB_SITE := $(WEB_BUILD)/site

.PHONY: web bench-web serve test-web-unit
web: $(WEB_PAGE) $(WEB_SITE)/index.html

# The page's pure parts under Node alone: no build, no browser.
test-web-unit:
	bash tests/web/run.sh --unit

$(WEB_PAGE): $(WEB_SOURCES)
	src/web/build.sh $@

$(WEB_SITE)/index.html: $(WEB_PAGE) $(wildcard src/web/site/*)
	node src/web/site/build.js $(WEB_PAGE) $(WEB_SITE)

# The site to the devices on this computer's network, read-only, on PORT;
# prints the addresses to open (and a QR code with Debian's qrencode).
# Ctrl+C stops it.
PORT ?= 8000
serve: web
	@command -v python3 >/dev/null || { echo "python3 not found: install the Debian package python3" >&2; exit 1; }
	@python3 tools/serve.py $(WEB_SITE) $(PORT)

# The page's size beside the smallest page of the same build, its start,
# echo, idle processor time (the page's, and the whole browser's in Chromium
# and Firefox as ratios to pages of nothing but the same blink) and blink
# beside their limits, in about five minutes; a report, not a test.
bench-web: web
	@test -d node_modules/playwright-core || { echo "playwright-core is not installed: run npm ci" >&2; exit 1; }
	@test -d node_modules/puppeteer-core || { echo "puppeteer-core is not installed: run npm ci" >&2; exit 1; }
	node bench/web/bench.js $(WEB_PAGE)
