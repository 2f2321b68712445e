#!/usr/bin/env bash
# Where the resident memory of the running process PID lies: the resident KiB of each file it
# maps (its program, its libraries, the font files, the locale) summed over the file's mappings,
# and of its heap, its stack and its other anonymous memory, from /proc/PID/smaps, largest
# first, down to MIN KiB (16 unless given; the rest summed in one line), with the total, which is
# what VmRSS says. "own" is the part only this process holds dirty: for a file, the pages it
# wrote (relocations, its data), not those it shares with every other program that maps it.
#
#   resident_by_mapping.sh PID [MIN]
set -euo pipefail
pid=$1
min=${2:-16}
totals=$(mktemp)
trap 'rm -f "$totals"' EXIT
echo "resident KiB      own  mapping"
awk -v min="$min" '
    /^[0-9a-f]+-[0-9a-f]+ / {
        name = $6
        if (name == "") name = "[anonymous]"
        sub(/.*\//, "", name)
        next
    }
    /^Rss:/ { resident[name] += $2; total += $2 }
    /^Private_Dirty:/ { own[name] += $2 }
    END {
        for (name in resident) {
            if (resident[name] >= min)
                printf "%8d %8d  %s\n", resident[name], own[name], name
            else
                rest += resident[name]
        }
        printf "%8d %8s  %s\n", rest, "", "(the others)" | "cat 1>&2"
        printf "%8d %8s  %s\n", total, "", "total" | "cat 1>&2"
    }' "/proc/$pid/smaps" 2>"$totals" | sort -k1,1nr
cat "$totals"
