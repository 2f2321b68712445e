# shellcheck shell=bash
# Sourced by the other scripts, from the top of the repository.

# Each step says in a line what it does (installing lists the packages too); what its tools
# print goes to a log in build/logs, shown only when the step fails. The scripts name their logs
# by absolute path, which holds wherever they were started from.
log_directory=$PWD/build/logs

# Runs the command in the arguments after the first two as the step that the second describes
# ("installing packages"), with its output in the log that the first names. When it fails, says
# so in one line with the log's path, and shows the log.
quietly() {
    local name=$1 description=$2
    shift 2
    mkdir -p "$log_directory"
    local log=$log_directory/$name.log
    if ! "$@" >"$log" 2>&1; then
        echo "FAILED: $description (log: $log)"
        cat "$log"
        return 1
    fi
}

# Installs the Debian packages named in the arguments that are not installed yet, through sudo
# when not run as root. Each script keeps the log of its own installs, for each Tcl/Tk
# (install-test.log for scripts/test, install-test-tk9.0.log for it on Tcl/Tk 9.0).
install_missing_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local log
    log=install-$(basename "$0")$tk_suffix
    echo "Installing ${#missing[@]} packages (log: $log_directory/$log.log):"
    echo "${missing[*]}" | fold -s -w 96 | sed -e 's/ *$//' -e 's/^/  /'
    quietly "$log" "installing packages" apt_get_install "${missing[@]}"
}

apt_get_install() {
    run_as_root apt-get update -q
    # A fresh machine may be installing its own updates: wait for the package database.
    run_as_root apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "$@"
}

# Runs the command in the arguments as root, through sudo when not root already.
run_as_root() {
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "$@"
}

# Configures and builds the build folder in the first argument, with the CMake options after
# it; the targets to build may be named in BUILD_TARGETS.
build() {
    local folder=$1
    local name
    name=$(basename "$folder")
    echo "Building $folder (log: $log_directory/$name.log)"
    quietly "$name" "building $folder" configure_and_build "$@"
}

configure_and_build() {
    local folder=$1
    shift
    cmake -S . -B "$folder" -DTAKTISCHE_ZEIT_TK="$tk_version" "$@"
    # shellcheck disable=SC2086 # BUILD_TARGETS is a list of targets, split into words.
    cmake --build "$folder" --parallel "$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
}

# The Tcl/Tk to build on: 8.6, or 9.0 when TAKTISCHE_ZEIT_TK says so, in build folders of its
# own (build/test-tk9.0 beside build/test). Debian's tcl9.0 pkg-config file asks for libtommath.
tk_version=${TAKTISCHE_ZEIT_TK:-8.6}
tk_refusal=
# shellcheck disable=SC2034 # tk_suffix is for the scripts that source this file.
case $tk_version in
8.6) tk_packages=(tcl8.6-dev tk8.6-dev) tk_suffix= ;;
9.0)
    tk_packages=(tcl9.0-dev libtommath-dev tk9.0-dev) tk_suffix=-tk9.0
    # Debian has Tcl/Tk 9.0 from release 13 (trixie) on; testing and unstable name no number.
    debian_release=$(
        . /etc/os-release
        if [ "${ID:-}" = debian ]; then echo "${VERSION_ID:-}"; fi
    )
    if [ -n "$debian_release" ] && [ "$debian_release" -lt 13 ]; then
        tk_refusal="TAKTISCHE_ZEIT_TK=9.0: Tcl/Tk 9.0 needs Debian 13 or later; this is Debian $debian_release"
    fi
    ;;
*)
    tk_packages=() tk_suffix=
    tk_refusal="TAKTISCHE_ZEIT_TK is $tk_version; the clock builds on Tcl/Tk 8.6 or 9.0"
    ;;
esac
# Stops the script with the reason when this machine cannot build the Tcl/Tk asked for. Each
# script calls it once its own traps are set, so that its last lines still sum up.
check_tk_version() {
    [ -z "$tk_refusal" ] || { echo "$tk_refusal" >&2; exit 1; }
}

# What building and running the clock needs. fonts-liberation gives "Courier" a monospaced
# face; without it fontconfig may hand the clock a proportional one.
build_packages=(g++ cmake make pkg-config "${tk_packages[@]}" fonts-liberation)
# libseccomp-dev: the filter that takes from the running clock what it never does.
build_packages+=(libseccomp-dev)
# rsvg-convert (librsvg2-bin) renders the icon's sizes from its drawing.
build_packages+=(librsvg2-bin)
# What making and checking the Debian package needs on top.
package_packages=(dpkg-dev file lintian appstream desktop-file-utils)
# What the tests and the benchmark need on top (the package test among them).
# fonts-dejavu-core is the fallback in scripts/fonts.conf.
test_packages=(libgtest-dev libbenchmark-dev xvfb libxtst-dev libxdamage-dev fonts-dejavu-core
    "${package_packages[@]}")
# mandoc checks the manual page; herbstluftwm is the window manager of the keyboard test
# (openbox, through its image library, would install URW's fonts for every program).
test_packages+=(mandoc herbstluftwm)
# xrdb (x11-xserver-utils) loads X resources into the tests' servers; libxres-dev asks them
# what they hold for a client.
test_packages+=(x11-xserver-utils libxres-dev)
# strace shows what files the running clock looks at while it rests.
test_packages+=(strace)
# localedef (locales) makes the German locale in which the month's name still reads as in C.
test_packages+=(locales)
# The sanitizer suite is built with clang, and its sanitizers' runtime (libclang-rt-dev): the
# suites build with both compilers. The runtime names a report's functions through
# llvm-symbolizer (llvm), which the sanitizer build starts before the clock confines itself:
# without it every exit of that build warns on standard error.
test_packages+=(clang libclang-rt-dev llvm)
# What `scripts/measure compare` needs on top: xclock (x11-apps) to measure against, perf
# (linux-perf) to count system calls and strace where perf cannot, fc-cache (fontconfig) and perl
# to make the fonts of --more-fonts, and valgrind for the profile of a refresh
# (docs/performance.md).
# shellcheck disable=SC2034 # for scripts/measure
compare_packages=(x11-apps linux-perf strace fontconfig perl valgrind)

# URW's base 35 fonts, for one test: a face whose glyphs reach beyond their line height. They
# are unpacked from Debian's fonts-urw-base35 into the build tree, not installed, so that the
# machine's fonts stay as they are ("Courier" would be URW's for every program).
urw_fonts=$PWD/build/fonts/urw-base35/usr/share/fonts/opentype/urw-base35
fetch_urw_fonts() {
    [ -f "$urw_fonts/NimbusMonoPS-Regular.otf" ] && return 0
    echo "Unpacking fonts-urw-base35 into build/fonts (log: $log_directory/urw-fonts.log)"
    quietly urw-fonts "unpacking fonts-urw-base35" unpack_package fonts-urw-base35 \
        "$PWD/build/fonts/urw-base35"
}

# Downloads the Debian package named first (refreshing the package lists once if the archive no
# longer has the version they name) and unpacks its files into the folder named second.
unpack_package() {
    local package=$1 folder=$2
    local download
    download=$(mktemp -d)
    (cd "$download" && apt-get download "$package") || {
        run_as_root apt-get update -q
        (cd "$download" && apt-get download "$package")
    } || { rm -rf "$download"; return 1; }
    local status=0
    rm -rf "$folder"
    mkdir -p "$folder" && dpkg-deb -x "$download"/*.deb "$folder" || status=$?
    rm -rf "$download"
    return $status
}

# Runs the command in the arguments under a virtual X server of its own (tests/own_x_server.sh,
# which stops it however the command ends): a 4K screen (or the XVFB_SCREEN given, such as
# 1920x1080x24) at XVFB_DPI (96 unless set), so that the sizes the clock sees are those of a real
# display, and with only the fonts that the package brings (scripts/fonts.conf). The command
# finds the server's process id in XSERVER_PID.
run_under_xvfb() {
    TEST_SCREEN=${XVFB_SCREEN:-3840x2160x24} TEST_DPI=${XVFB_DPI:-96} TEST_FONTCONFIG_FILE="" \
        bash "$PWD/tests/own_x_server.sh" "$PWD/scripts/fonts.conf" "$@"
}
