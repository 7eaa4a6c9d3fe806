#!/usr/bin/env bash
# Builds the page: the console, the shell and the games with the browser
# platform, compiled by emscripten into one HTML file that holds its script
# and its WebAssembly, so that it works opened straight from disk.
# Usage: build.sh OUTPUT.html [extra em++ flags, e.g. -sASSERTIONS=1]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
output=${1:?usage: build.sh OUTPUT.html [em++ flags]}
shift

command -v em++ >/dev/null || {
  echo "em++ not found: install the Debian package emscripten" >&2
  exit 1
}
# Debian installs emscripten's JavaScript helpers (acorn) under
# /usr/share/nodejs, which a Node from elsewhere does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
command -v java >/dev/null || {
  echo "java not found: install the Debian package default-jre-headless (it runs the Closure compiler)" >&2
  exit 1
}
[ -f "$root/node_modules/google-closure-compiler-java/compiler.jar" ] || {
  echo "the Closure compiler is not installed: run npm ci in $root" >&2
  exit 1
}
export EM_CLOSURE_COMPILER=$root/src/web/closure-compiler

sources=()
for source in "$root"/src/console/*.cpp "$root"/src/shell/*.cpp "$root"/src/games/*.cpp "$root"/src/web/*.cpp; do
  sources+=("$source")
done
# KAL_WEB_SOURCES, a list of files, builds those instead with the very same
# flags: the benchmark's smallest page of this kind, to weigh the page against.
[ -z "${KAL_WEB_SOURCES:-}" ] || read -ra sources <<<"$KAL_WEB_SOURCES"

# The page's scripts, each a part of the page, in the order they build on
# one another: the pure parts first, then those on the page, then page.js,
# which joins them, and the on-screen keys, which type through it.
scripts=()
for script in keymap row_change early_keys blink speech fit screen sizing reader sound run keyboard fullscreen page touch; do
  scripts+=(--pre-js "$root/src/web/$script.js")
done

mkdir -p "$(dirname "$output")"
# The shell as the page has it: its stylesheet without the comments and the
# spaces that are there for its reader.
shell=$(mktemp --suffix=.html)
trap 'rm -f "$shell"' EXIT
perl -0pe 's{<style>(.*?)</style>}{my $css = $1; $css =~ s{/\*.*?\*/}{}gs; $css =~ s{\s+}{ }g; $css =~ s{ ?([{};,>]) ?|(:) }{$1$2}g; "<style>$css</style>"}se' \
  "$root/src/web/shell.html" >"$shell"
# The flags that make the page small and quick to start:
# - -Oz -flto: the whole program optimized for size as one unit.
# - Every import that suspends the program must be named for Asyncify; one
#   left out works for a while, then fails after a few dozen keys.
# - Asyncify instruments only what can be on the stack while the program
#   waits: the program's own functions (the wildcard names namespace kal,
#   lambdas and file-local helpers included; a function template's name
#   would begin with its return type), main, and the dynCall_ thunks by
#   which emscripten's exception wrappers call back into the program (a
#   call that may throw past a catch or a destructor goes out through them;
#   the run-time assertions stop at a wait that unwinds through a plain
#   thunk). Left to itself Asyncify instruments the C and C++ libraries
#   too, which never wait. Another build of KAL_WEB_SOURCES keeps its
#   waiting functions in namespace kal or in main.
# - emmalloc: the smaller allocator; the program allocates little.
# - The wasm, held in the page as base64, is decoded and compiled at once
#   instead of fetched from its own data: URI, a wait of its own at start.
# - The Closure compiler minifies the script and renames its properties;
#   the names the page's scripts share with the program and the tests are
#   quoted there (page.js says which).
# - MINIFY_HTML is off: its htmlmin step fails under a Python other than
#   Debian's, and the page is mostly the program anyway.
# - The run time's code for what the page never uses is left out: the
#   Module settings it could be given before the start (the page sets only
#   onAbort), errno for the JavaScript library's calls, the decoder of text
#   for browsers without TextDecoder, and the run-time type information,
#   which no code asks for (a catch by type needs none).
em++ -std=c++20 -Oz -flto -fexceptions -fno-rtti -I"$root/src" "${sources[@]}" \
  -sASYNCIFY "-sASYNCIFY_IMPORTS=['js_wait_key','js_sleep','js_wait_restart']" "-sASYNCIFY_ONLY=['main','kal::*','dynCall_*','legalstub\$dynCall_*']" \
  -sMALLOC=emmalloc -sWASM_ASYNC_COMPILATION=0 --closure 1 \
  -sSINGLE_FILE -sENVIRONMENT=web -sMINIFY_HTML=0 -sEXPORTED_FUNCTIONS=['_main','_kal_web_key'] \
  "-sINCOMING_MODULE_JS_API=['onAbort']" -sSUPPORT_ERRNO=0 -sTEXTDECODER=2 \
  --shell-file "$shell" \
  "${scripts[@]}" \
  "$@" -o "$output"
