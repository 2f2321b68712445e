#!/bin/sh
# The README and the pages in docs/ name what exists: every repository path in backticks or in a
# code block is a file or folder of the repository (a command under scripts/, a name without an
# extension, an executable one), and every relative Markdown link reaches a file, and its
# #anchor a heading of that page. The README's line that installs the packages names those of
# scripts/common.sh.
# Paths under build/ and installed paths (bin/, share/, /usr/...) are not the repository's.
#
#   sh docs_test.sh SOURCE_DIR
set -u
cd "$1" || exit 1

program=$(cat <<'EOF'
function fail(message) {
    printf "%s:%d: %s\n", current, line_number, message
    failures++
}

function exists(path) {
    if (!(path in known))
        known[path] = system("test -e '" path "'") == 0
    return known[path]
}

function executable(path) {
    return system("test -f '" path "' && test -x '" path "'") == 0
}

# a/b/../c -> a/c
function normal(path,    parts, n, i, out, depth, kept) {
    n = split(path, parts, "/")
    depth = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".")
            continue
        if (parts[i] == ".." && depth > 0 && kept[depth] != "..") {
            depth--
            continue
        }
        kept[++depth] = parts[i]
    }
    out = ""
    for (i = 1; i <= depth; i++)
        out = out (i > 1 ? "/" : "") kept[i]
    return out
}

# The anchor that GitHub gives a heading.
function anchor(heading) {
    heading = tolower(heading)
    gsub(/[]!"#$%&'()*+,.\/:;<=>?@[\\^`{|}~]/, "", heading)
    gsub(/ /, "-", heading)
    return heading
}

# Checks the words of a code span or a line of a code block.
function check_code(code,    words, n, i, word, first, command_next) {
    n = split(code, words, /[ \t]+/)
    command_next = 1
    for (i = 1; i <= n; i++) {
        word = words[i]
        if (word == "") continue
        if (word == "&&" || word == "||" || word == ";" || word == "|" || word == "sudo" \
            || word == "exec") {
            command_next = 1
            continue
        }
        if (command_next && word ~ /^[A-Z_][A-Z0-9_]*=/) continue
        sub(/[,;:)]+$/, "", word)
        sub(/^\(/, "", word)
        sub(/^\.\//, "", word)
        if (word ~ /^[A-Za-z0-9._-]+\/[A-Za-z0-9._\/-]*$/) {
            first = word
            sub(/\/.*/, "", first)
            if (first != "build" && first != ".." && exists(first)) {
                paths++
                if (!exists(word))
                    fail("no such file or folder in the repository: " word)
                else if (first == "scripts" && word ~ /^scripts\/[^.\/]+$/ && !executable(word))
                    fail("not an executable command: " word)
            }
        }
        command_next = 0
    }
}

function check_link(target,    path, fragment, resolved) {
    if (target ~ /^[a-z]+:/ ) return
    links++
    path = target
    fragment = ""
    if (index(path, "#")) {
        fragment = substr(path, index(path, "#") + 1)
        path = substr(path, 1, index(path, "#") - 1)
    }
    if (path == "")
        resolved = current
    else
        resolved = normal(directory path)
    if (!exists(resolved)) {
        fail("link to a missing file: " target)
        return
    }
    if (fragment != "")
        wanted[resolved "#" fragment] = current ":" line_number
}

FNR == 1 {
    current = normal(FILENAME)
    directory = current
    if (directory ~ /\//) sub(/[^\/]*$/, "", directory)
    else directory = ""
    fenced = 0
}

{ line_number = FNR }

/^```/ { fenced = !fenced; next }

fenced { check_code($0); next }

/^#+ / {
    heading = $0
    sub(/^#+ +/, "", heading)
    sub(/ +#* *$/, "", heading)
    anchors[current "#" anchor(heading)] = 1
}

{
    text = $0
    # Code spans: their words, then out of the way of the links.
    while (match(text, /`[^`]+`/)) {
        check_code(substr(text, RSTART + 1, RLENGTH - 2))
        text = substr(text, 1, RSTART - 1) " " substr(text, RSTART + RLENGTH)
    }
    while (match(text, /\]\([^)]*\)/)) {
        check_link(substr(text, RSTART + 2, RLENGTH - 3))
        text = substr(text, RSTART + RLENGTH)
    }
}

END {
    for (key in wanted)
        if (!(key in anchors)) {
            split(wanted[key], where, ":")
            printf "%s:%s: link to a heading that %s does not have: #%s\n", where[1], where[2],
                substr(key, 1, index(key, "#") - 1), substr(key, index(key, "#") + 1)
            failures++
        }
    printf "docs_test: %d repository paths and %d links checked, %d wrong\n", paths, links,
        failures
    exit failures > 0
}
EOF
)

awk "$program" README.md docs/*.md
status=$?

# The README's command that installs what building and testing need names the packages of
# build_packages and test_packages in scripts/common.sh, no more and no fewer.
readme_packages=$(awk '/^sudo apt-get install --no-install-recommends /, !/\\$/' README.md |
    tr -d "\\\\" | tr ' ' '\n' | grep -v -x -e '' -e sudo -e apt-get -e install \
    -e --no-install-recommends | sort)
# shellcheck disable=SC2016 # expanded by the bash that sources scripts/common.sh
listed_packages=$(env -u TAKTISCHE_ZEIT_TK bash -c \
    '. scripts/common.sh && printf "%s\n" "${build_packages[@]}" "${test_packages[@]}"' | sort)
# only_in FIRST SECOND: the lines of FIRST that SECOND has not, on one line.
only_in() {
    printf '%s\n' "$1" | grep -v -x -F -e "$2" | tr '\n' ' '
}
if [ -z "$readme_packages" ]; then
    echo "README.md: no line 'sudo apt-get install --no-install-recommends ...'"
    status=1
elif [ "$readme_packages" != "$listed_packages" ]; then
    echo "README.md: its apt-get install line and scripts/common.sh's packages differ:"
    echo "  only in README.md: $(only_in "$readme_packages" "$listed_packages")"
    echo "  only in scripts/common.sh: $(only_in "$listed_packages" "$readme_packages")"
    status=1
fi
exit $status
