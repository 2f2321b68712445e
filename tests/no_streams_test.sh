#!/bin/sh
# The programs in the arguments take nothing of the C++ library's streams: the first use of one,
# and with GCC 12 every file that includes <iostream>, sets up the library's locales as the
# program starts, whose pages then stay resident for the whole run (docs/performance.md).
status=0
for program in "$@"; do
    streams=$(nm -D -C --undefined-only "$program" \
        | grep -E 'std::ios_base|std::basic_ios|stream[<:]|std::locale') || true
    if [ -n "$streams" ]; then
        echo "$program takes the C++ library's streams:"
        echo "$streams"
        status=1
    else
        echo "$program takes nothing of the C++ library's streams"
    fi
done
exit $status
