#!/bin/sh
# Runs the test program in the arguments after the first beside the window manager that the
# first names, on the X server in DISPLAY; the program finds the window manager's name in
# TEST_WINDOW_MANAGER. The window manager ends with the test.
set -u
manager=$1
shift
# The test's preloaded libraries are for the test alone.
env -u LD_PRELOAD "$manager" >/dev/null 2>&1 &
manager_pid=$!
status=0
TEST_WINDOW_MANAGER=$manager "$@" || status=$?
kill "$manager_pid" 2>/dev/null
wait "$manager_pid" 2>/dev/null
exit $status
