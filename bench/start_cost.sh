#!/usr/bin/env bash
# What starting costs each program named in the arguments: the CPU time of all its threads
# from exec until it rests with its first window shown (read 1.5 s after the start, from
# /proc/PID/task/*/schedstat), and its resident memory then (VmRSS), in RUNS runs (10 unless
# set) one after the other, as median [min–max]. Each argument is one command line; it runs in
# the working folder given first.
#
#   start_cost.sh FOLDER 'COMMAND ...' ['COMMAND ...' ...]
set -euo pipefail
folder=$1
shift
runs=${RUNS:-10}

# Median [min–max] of the numbers on standard input, with the precision in the argument.
summary() {
    sort -n | awk -v f="%.$1f" '{ v[NR] = $1 } END {
        printf f " [" f "–" f "]", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[NR] }'
}

printf '%-44s %-24s %s\n' program "CPU to rest, ms" "resident, MiB"
for command in "$@"; do
    cpu=() resident=()
    for _ in $(seq "$runs"); do
        # shellcheck disable=SC2086 # each argument is a command line
        (cd "$folder" && exec $command) >/dev/null 2>&1 &
        pid=$!
        sleep 1.5
        total=0
        for task in "/proc/$pid"/task/*/schedstat; do
            read -r nanoseconds _ <"$task"
            total=$((total + nanoseconds))
        done
        cpu+=("$(awk -v n="$total" 'BEGIN { print n / 1e6 }')")
        resident+=("$(awk '/^VmRSS/ { print $2 / 1024 }' "/proc/$pid/status")")
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    done
    printf '%-44s %-24s %s\n' "$(basename "${command%% *}")${command#"${command%% *}"}" \
        "$(printf '%s\n' "${cpu[@]}" | summary 1)" "$(printf '%s\n' "${resident[@]}" | summary 1)"
done
