# Sourced by the other scripts.

# Installs the Debian packages named in the arguments that are not installed yet, through sudo
# when not run as root.
install_missing_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "Installing ${missing[*]}"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and running the clock needs. tk8.6's pkg-config file asks for "tcl", which
# tcl-dev provides. fonts-liberation gives "Courier" a monospaced face; without it fontconfig
# may hand the clock a proportional one.
build_packages=(g++ cmake make pkg-config tcl8.6-dev tcl-dev tk8.6-dev fonts-liberation)
# What the tests and the benchmark need on top.
test_packages=(libgtest-dev libbenchmark-dev xvfb libxtst-dev dpkg-dev file desktop-file-utils)

# Runs the command in the arguments under a virtual X server of its own: a 4K screen at a common
# 96 dpi, so that the sizes the clock sees are those of a real display. The server picks a free
# display number and tells it once it accepts clients, so that nothing races its start; it does
# not reset when its last client leaves, which would refuse the next one for a moment.
run_under_xvfb() {
    local ready
    ready=$(mktemp -u)
    mkfifo "$ready"
    Xvfb -displayfd 3 -screen 0 3840x2160x24 -dpi 96 -nolisten tcp -noreset 3>"$ready" 2>/dev/null &
    local server=$!
    local display
    read -r display <"$ready"
    rm -f "$ready"
    local status=0
    DISPLAY=:$display XSERVER_PID=$server "$@" || status=$?
    kill "$server"
    wait "$server" 2>/dev/null || true
    return $status
}
