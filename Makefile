# A thin driver: CMake builds into build/.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
# Where `make install` puts the program; DESTDIR stages it for a package.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all configure run test clean install uninstall package

all: configure
	cmake --build $(BUILD) -j $(JOBS)

# Without cmake or a C++ compiler CMake cannot even say what is missing.
configure:
	@command -v cmake >/dev/null || { echo "cmake not found: install the Debian package cmake" >&2; exit 1; }
	@command -v c++ >/dev/null || { echo "no C++ compiler found: install the Debian package g++" >&2; exit 1; }
	@cmake -S . -B $(BUILD) >/dev/null

run: all
	./$(BUILD)/kalventoriumsplendax

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# bin/kalventoriumsplendax and share/man/man6/kalventoriumsplendax.6 under
# PREFIX; CMake lists what it installed in $(BUILD)/install_manifest.txt.
install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes exactly the files of the last install, as its manifest lists them.
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { \
	  echo "nothing to uninstall: $(BUILD)/install_manifest.txt is missing (it is written by make install)" >&2; \
	  exit 1; }
	xargs -d '\n' rm -fv -- < $(BUILD)/install_manifest.txt

# The Debian package, written into $(BUILD).
package: all
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
