#!/usr/bin/env bash
# The Makefile's two everyday commands, driven on a tiny CMake project whose
# "program" is a script ending with the status it is given: `make run`
# builds the program alone and starts it, a player's ways out (Ctrl+C, "0")
# are no failure of make while any other status is, and neither `make run`
# nor `make` prints the directories that CMake's own makes go through. A
# build that left its tests out makes `make test` stop with the reason.
source "$(dirname "$0")/lib.sh" "$@"

project="$REL_DIR/project"
mkdir -p "$project/tests"
cat >"$project/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.18)
project(tiny NONE)
file(WRITE ${CMAKE_BINARY_DIR}/kalventoriumsplendax "#!/bin/sh\nexit \${KAL_STATUS}\n")
execute_process(COMMAND chmod 500 ${CMAKE_BINARY_DIR}/kalventoriumsplendax)
add_custom_target(kalventoriumsplendax COMMAND echo the program is built)
add_subdirectory(tests)
if(DEFINED ENV{TINY_LEFT_OUT})
  file(WRITE ${CMAKE_BINARY_DIR}/tests_left_out.txt "$ENV{TINY_LEFT_OUT}\n")
else()
  file(REMOVE ${CMAKE_BINARY_DIR}/tests_left_out.txt)
endif()
EOF
# In a directory of its own, so that CMake's makes have one to enter.
echo 'add_custom_target(everything ALL COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/tests_built)' \
  >"$project/tests/CMakeLists.txt"

# Runs the Makefile in the project as a user types it there: no -C, whose
# own directory line would hide the others.
tiny_make() {
  (cd "$project" && make -f "$REL_SOURCE/Makefile" BUILD=build JOBS=2 "$@") </dev/null >"$REL_DIR/log" 2>&1
  MAKE_STATUS=$?
  MAKE_LOG=$(cat "$REL_DIR/log")
}

no_directory_lines() {
  ! grep -Eq "(Entering|Leaving) directory" <<<"$MAKE_LOG" || rel_fail "$1 printed directory lines: $MAKE_LOG"
}

# Each case: the program's exit status, and whether make should fail.
for case in "0 ok" "130 ok" "1 fail" "2 fail"; do
  read -r status expected <<<"$case"
  KAL_STATUS=$status tiny_make run
  no_directory_lines "make run (program status $status)"
  grep -q "the program is built" <<<"$MAKE_LOG" || rel_fail "make run did not build the program: $MAKE_LOG"
  if [ "$expected" = ok ]; then
    [ "$MAKE_STATUS" -eq 0 ] && ! grep -q 'Error' <<<"$MAKE_LOG" ||
      rel_fail "make run called status $status a failure (make: $MAKE_STATUS): $MAKE_LOG"
  else
    [ "$MAKE_STATUS" -ne 0 ] && grep -q "Error $status" <<<"$MAKE_LOG" ||
      rel_fail "make run hid the program's status $status (make: $MAKE_STATUS): $MAKE_LOG"
  fi
done
[ ! -e "$project/build/tests_built" ] || rel_fail "make run built more than the program"

tiny_make
[ "$MAKE_STATUS" -eq 0 ] || rel_fail "make: status $MAKE_STATUS: $MAKE_LOG"
[ -e "$project/build/tests_built" ] || rel_fail "make did not build everything: $MAKE_LOG"
no_directory_lines make

TINY_LEFT_OUT="tmux not found: install the Debian package tmux" tiny_make test
[ "$MAKE_STATUS" -ne 0 ] && grep -q "^no tests to run: tmux not found: install the Debian package tmux$" <<<"$MAKE_LOG" ||
  rel_fail "make test without its tests: status $MAKE_STATUS: $MAKE_LOG"
tiny_make test
[ "$MAKE_STATUS" -eq 0 ] || rel_fail "make test: status $MAKE_STATUS: $MAKE_LOG"

rel_done
