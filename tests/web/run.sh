#!/usr/bin/env bash
# The browser tests: builds the page with emscripten's run-time assertions
# (a suspending call missing from the build's list shows only so), then runs
# the page in Chromium and in Firefox ESR, and the site beside it (which
# site.test.js serves as `make serve` does). With --unit, the page's pure
# parts (unit/) under Node alone, without a build or a browser.
# Where emscripten, either browser or the npm packages are missing the tests
# are skipped (status 77) with the reason; in CI (CI=true), which installs
# them all, that is a failure.
# Usage: run.sh PLAY_SCRIPT BUILD_DIR
#        run.sh --unit
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

missing() {
  if [ "${CI:-}" = true ]; then
    echo "web tests: $1 (CI installs it: see .ci/run)" >&2
    exit 1
  fi
  echo "web tests skipped: $1" >&2
  exit 77
}
command -v node >/dev/null || missing "node not found: install the Debian package nodejs"
if [ "${1:-}" = --unit ]; then
  exec node --test "$here"/unit/*.test.js
fi
tool=${1:?usage: run.sh PLAY_SCRIPT BUILD_DIR, or run.sh --unit}
build=${2:?usage: run.sh PLAY_SCRIPT BUILD_DIR, or run.sh --unit}
command -v em++ >/dev/null || missing "em++ not found: install the Debian package emscripten"
command -v "${CHROMIUM:-chromium}" >/dev/null || missing "chromium not found: install the Debian package chromium"
command -v "${FIREFOX:-firefox-esr}" >/dev/null || missing "firefox-esr not found: install the Debian package firefox-esr"
[ -d "$root/node_modules/playwright-core" ] || missing "playwright-core not installed: run npm ci in $root"
[ -d "$root/node_modules/puppeteer-core" ] || missing "puppeteer-core not installed: run npm ci in $root"

page="$build/kalventoriumsplendax.html"
"$root/src/web/build.sh" "$page" -sASSERTIONS=1 || exit 1
node "$root/src/web/site/build.js" "$page" "$build/site" || exit 1
cd "$root" || exit 1
KAL_PLAY_SCRIPT=$tool KAL_WEB_PAGE=$page node --test "$here"/*.test.js
