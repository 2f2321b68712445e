# Installs the Debian packages named in the arguments that are not installed yet, through sudo
# when not run as root. Sourced by the other scripts.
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

# What building and running the clock needs. fonts-liberation gives "Courier" a monospaced face;
# without it fontconfig may hand the clock a proportional one.
build_packages=(g++ cmake make pkg-config tcl8.6-dev tk8.6-dev fonts-liberation)
# What the tests and the benchmark need on top.
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth libxtst-dev dpkg-dev file desktop-file-utils)
