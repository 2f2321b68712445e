#!/usr/bin/env bash
# Runs the test program in the arguments after the first under an X server of its own, whose
# screen has the density given first, in dots per inch; the program finds it in TEST_DPI. The
# screen is 4K unless TEST_SCREEN gives another (1920x1080x24); the fonts are the package's
# unless TEST_FONTCONFIG_FILE names another configuration.
set -euo pipefail
dpi=$1
shift
cd "$(dirname "$0")/.."
source scripts/common.sh
XVFB_SCREEN=${TEST_SCREEN:-3840x2160x24} XVFB_DPI=$dpi TEST_DPI=$dpi run_under_xvfb \
    env ${TEST_FONTCONFIG_FILE:+FONTCONFIG_FILE=$TEST_FONTCONFIG_FILE} "$@"
