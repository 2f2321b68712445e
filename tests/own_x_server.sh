#!/usr/bin/env bash
# Runs the test program in the arguments after the first under an X server of its own whose
# screen has the density given first, in dots per inch; the program finds it in TEST_DPI.
set -euo pipefail
dpi=$1
shift
cd "$(dirname "$0")/.."
source scripts/common.sh
XVFB_DPI=$dpi TEST_DPI=$dpi run_under_xvfb "$@"
