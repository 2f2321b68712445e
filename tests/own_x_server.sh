#!/usr/bin/env bash
# Runs the test program in the arguments after the first under a virtual X server of its own, so
# that no other test's window lies on the windows whose pixels it reads. The screen is 4K unless
# TEST_SCREEN gives another (1920x1080x24), at TEST_DPI dots per inch (96 unless set), which the
# program finds in TEST_DPI too. The fonts are those of the configuration named first (the
# package's), unless TEST_FONTCONFIG_FILE names another: never the machine's own.
#
#   own_x_server.sh FONTS_CONF PROGRAM [ARGUMENTS...]
#
# The server picks a free display and tells it once it accepts clients, so that nothing races
# its start; it does not reset when its last client leaves (which would refuse the next one for
# a moment). It and the program stop however this script ends: at its exit, at a signal, and
# (through the parent-death signal) when the script is killed outright.
set -euo pipefail
fonts=$1
shift
# Listing a program's tests needs no display (gtest_discover_tests does so at build time).
if [ "${2:-}" = --gtest_list_tests ]; then
    exec "$@"
fi

server_pid="" test_pid="" launcher_scratch=""
# shellcheck disable=SC2317 # run by the trap below
stop() {
    local pid
    # Each is asked to end and given 5 s, then ended for good: the wait is bounded.
    for pid in $test_pid $server_pid; do
        kill "$pid" 2>/dev/null || true
        (sleep 5 && kill -KILL "$pid") >/dev/null 2>&1 &
        local killer=$!
        wait "$pid" 2>/dev/null || true
        kill "$killer" 2>/dev/null || true
    done
    [ -z "$launcher_scratch" ] || rm -rf "$launcher_scratch"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

launcher_scratch=$(mktemp -d)
mkfifo "$launcher_scratch/display"
dpi=${TEST_DPI:-96}
setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 "${TEST_SCREEN:-3840x2160x24}" -dpi "$dpi" \
    -nolisten tcp -noreset 3>"$launcher_scratch/display" >"$launcher_scratch/server.log" 2>&1 &
server_pid=$!
display=
# The server writes its display once it is ready, or closes the pipe unwritten when it fails.
if ! read -r -t 30 display <"$launcher_scratch/display" || [ -z "$display" ]; then
    echo "own_x_server.sh: Xvfb did not start:" >&2
    cat "$launcher_scratch/server.log" >&2
    exit 1
fi

# The program runs in the background so that a signal to this script is handled at once, and
# ends with it when it is killed outright. It finds the server's process id in XSERVER_PID (to
# measure what the server spends).
DISPLAY=:$display XSERVER_PID=$server_pid TEST_DPI=$dpi \
    FONTCONFIG_FILE=${TEST_FONTCONFIG_FILE:-$fonts} setpriv --pdeathsig KILL "$@" &
test_pid=$!
status=0
wait "$test_pid" || status=$?
test_pid=""
exit $status
