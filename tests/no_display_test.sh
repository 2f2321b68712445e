#!/bin/sh
# Without a display the clock says why in one line on standard error and exits with status 1.
program=$1
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
for display in "" ":99999"; do
    if [ -z "$display" ]; then
        env -u DISPLAY "$program" >"$out" 2>"$err" </dev/null
    else
        DISPLAY=$display "$program" >"$out" 2>"$err" </dev/null
    fi
    code=$?
    lines=$(wc -l <"$err")
    if [ "$code" -ne 1 ] || [ "$lines" -ne 1 ] || [ -s "$out" ] || ! grep -q display "$err"; then
        echo "DISPLAY='$display': exit $code, stderr:"; cat "$err"; echo "stdout:"; cat "$out"
        status=1
    else
        echo "DISPLAY='$display': $(cat "$err")"
    fi
done
exit $status
