#!/bin/sh
# The installed layout and the Debian package: the files a desktop and a software centre need,
# in their places, a package that lintian passes without errors or warnings, and the same
# package from every build of the same sources. Each check that fails says what it expected
# and what it found.
set -u
build=$1 prefix=$2 tk_version=$3
source_dir=$(cd "$(dirname "$0")/.." && pwd)
status=0 passed=0 failed=0
# check STATUS EXPECTED FOUND: counts the check named by what it expects, and on a non-zero
# STATUS prints the expectation and what was found instead.
check() {
    if [ "$1" -eq 0 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1)) status=1
        printf 'FAIL: expected %s\n  found: %s\n' "$2" "$3"
    fi
}

# The icons' contents are icon_files_test's.
files="bin/taktische-zeit share/taktische-zeit/tolvi.png share/applications/taktische-zeit.desktop
share/icons/hicolor/scalable/apps/taktische-zeit.svg share/man/man1/taktische-zeit.1.gz
share/man/de/man1/taktische-zeit.1.gz
share/doc/taktische-zeit/copyright share/doc/taktische-zeit/changelog.gz
share/metainfo/org.example.taktische_zeit.metainfo.xml"
for size in 16 24 32 48 64 128 256 512; do
    files="$files share/icons/hicolor/${size}x$size/apps/taktische-zeit.png"
done
missing=
for file in $files; do
    [ -f "$prefix/$file" ] || missing="$missing $file"
done
check "$([ -z "$missing" ]; echo $?)" "every file installed under $prefix" "missing:$missing"
[ -x "$prefix/bin/taktische-zeit" ]
check $? "bin/taktische-zeit executable" "$(ls -l "$prefix/bin/taktische-zeit" 2>&1)"

entry=$prefix/share/applications/taktische-zeit.desktop
found=$(desktop-file-validate "$entry" 2>&1)
check $? "a desktop entry that desktop-file-validate passes" "$found"
# Under a prefix other than /usr the menu starts the program by its absolute path, whose bin
# need not be on the desktop's PATH; the package's own entry, under /usr, names it plainly.
grep -qx "Exec=\"$prefix/bin/taktische-zeit\"" "$entry"
check $? "Exec=\"$prefix/bin/taktische-zeit\" in the entry installed under $prefix" \
    "$(grep '^Exec=' "$entry")"
# A desktop's search finds it by English words, and in German by German ones.
for key in GenericName Comment Keywords; do
    grep -q "^$key=" "$entry" && grep -q "^$key\[de\]=" "$entry"
    check $? "the desktop entry's $key in English and German" "$(grep "^$key" "$entry")"
done
grep -q '^Keywords=clock;time;tactical;' "$entry"
check $? "a desktop entry found by clock, time and tactical" "$(grep '^Keywords=' "$entry")"
grep '^Keywords\[de\]=' "$entry" | grep -q ';Uhrzeit;.*;Zeitzone;'
check $? "a desktop entry found in German by Uhrzeit and Zeitzone" "$(grep '^Keywords\[de\]=' "$entry")"
# The menu shows the icon that the entry names: one of the installed theme's.
icon=$(sed -n 's/^Icon=//p' "$entry")
found=$(ls "$prefix"/share/icons/hicolor/*/apps/"$icon".png "$prefix"/share/icons/hicolor/scalable/apps/"$icon".svg 2>&1)
check $? "an Icon= that names an installed icon" "Icon=$icon; $found"

metainfo=$prefix/share/metainfo/org.example.taktische_zeit.metainfo.xml
found=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)
check $? "AppStream metadata that appstreamcli validate --no-net --pedantic passes" "$found"
for element in summary p caption; do
    grep -q "<$element xml:lang=\"de\">" "$metainfo"
    check $? "the AppStream metadata's $element in German" "none"
done
grep -q '<binary>taktische-zeit</binary>' "$metainfo"
check $? "AppStream metadata that provides the program" "no <binary>taktische-zeit</binary>"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ -n "$launchable" ] && [ -f "$prefix/share/applications/$launchable" ]
check $? "an AppStream launchable that names the installed desktop entry" "launchable: '$launchable'"
grep -q '<summary xml:lang="de">Zeigt Datum und Uhrzeit als taktische Zeit</summary>' "$metainfo"
check $? "the German summary \"Zeigt Datum und Uhrzeit als taktische Zeit\"" \
    "$(grep '<summary xml:lang="de">' "$metainfo")"
# Found by a software centre's search in English and in German.
missing=
for keyword in clock time date tactical military; do
    grep -q "<keyword>$keyword</keyword>" "$metainfo" || missing="$missing $keyword"
done
for keyword in Uhr Uhrzeit Zeit Datum Zeitzone taktisch; do
    grep -q "<keyword xml:lang=\"de\">$keyword</keyword>" "$metainfo" || missing="$missing $keyword"
done
check "$([ -z "$missing" ]; echo $?)" "AppStream keywords in English and German" "missing:$missing"

# Named as a page of section 1, which mandoc holds the page's own header to.
manual=$(mktemp --suffix=.1)
zcat "$prefix/share/man/man1/taktische-zeit.1.gz" >"$manual"
found=$(mandoc -Tlint "$manual" 2>&1)
check $? "a manual page in which mandoc -Tlint finds nothing to remark" "$found"
grep -q '^\.SH "EXIT STATUS"' "$manual" && grep -q '^\.SH FILES' "$manual"
check $? "a manual page with EXIT STATUS and FILES sections" "$(grep '^\.SH' "$manual")"
# As man shows it with no locale set (ASCII), and in UTF-8.
found=$(for device in ascii utf8; do LC_ALL='' LANG='' groff -man -T$device -ww "$manual" 2>&1 >/dev/null; done)
check "$([ -z "$found" ]; echo $?)" "a manual page that groff renders without warnings" "$found"
for key in Tab Space Return 'the X server refused a request'; do
    grep -q "$key" "$manual"
    check $? "a manual page that names $key" "not named"
done
# The German page, as man shows it in a UTF-8 locale, and found by man -L de.
zcat "$prefix/share/man/de/man1/taktische-zeit.1.gz" >"$manual"
grep -q '^\.SH BESCHREIBUNG' "$manual" && grep -q '^\.SH DIAGNOSE' "$manual"
check $? "a German manual page, with BESCHREIBUNG and DIAGNOSE" "$(grep '^\.SH' "$manual")"
found=$(mandoc -Tlint "$manual" 2>&1)
check $? "a German manual page in which mandoc -Tlint finds nothing to remark" "$found"
found=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww "$manual" 2>&1 >/dev/null)
check "$([ -z "$found" ]; echo $?)" "a German manual page that groff renders without warnings" "$found"
found=$(MANPATH=$prefix/share/man LC_ALL=C.UTF-8 man -L de -w taktische-zeit 2>&1)
[ "$found" = "$prefix/share/man/de/man1/taktische-zeit.1.gz" ]
check $? "man -L de taktische-zeit to show the German page" "man -L de -w: $found"
rm -f "$manual"

packages=$(mktemp -d)
trap 'rm -rf "$packages"' EXIT
# Made as an ordinary user's login would make it: the umask must not reach the package's modes.
(umask 0002 && cd "$build" && cpack -G DEB -B "$packages" >"$packages/cpack.log" 2>&1)
deb=$(find "$packages" -maxdepth 1 -name '*.deb' | head -n 1)
check "$([ -n "$deb" ]; echo $?)" "cpack to make a .deb" "no .deb; cpack said: $(cat "$packages/cpack.log")"
if [ -n "$deb" ]; then
    contents=$(dpkg-deb -c "$deb")
    missing=
    for file in $files; do
        echo "$contents" | grep -q " ./usr/$file\$" || missing="$missing $file"
    done
    check "$([ -z "$missing" ]; echo $?)" "every file in the package" "missing:$missing"
    packaged_entry=$packages/taktische-zeit.desktop
    dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/taktische-zeit.desktop \
        >"$packaged_entry"
    grep -qx 'Exec=taktische-zeit' "$packaged_entry" && desktop-file-validate "$packaged_entry"
    check $? "the package's desktop entry, valid, with Exec=taktische-zeit" \
        "$(grep '^Exec=' "$packaged_entry")"
    # Made with umask 0002, so a mode that follows the umask shows here.
    modes=$(echo "$contents" | awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x)$/ { print $1, $6 }')
    check "$([ -z "$modes" ]; echo $?)" "directories 0755, files 0644 or 0755 (made with umask 0002)" "$modes"
    depends=$(dpkg-deb -f "$deb" Depends)
    # The runtime of the one Tcl/Tk the program is built on, and none of another version.
    tcl_tk=$(echo "$depends" | grep -oE 'lib(tcl|tk)[0-9.]*[0-9]' | sort -u | tr '\n' ' ')
    [ "$tcl_tk" = "libtcl$tk_version libtk$tk_version " ] \
        && echo "$depends" | grep -q 'fonts-liberation'
    check $? "dependencies on the Tcl/Tk $tk_version runtime and fonts-liberation" "Depends: $depends"
    lines=$(dpkg-deb -f "$deb" Description | wc -l)
    check "$([ "$lines" -gt 3 ]; echo $?)" "an extended description of more than 3 lines" "$lines lines"
    # The release gate itself, which scripts/package checks its package with.
    # shellcheck disable=SC2016 # the line as it stands in the script, unexpanded
    grep -q '^scripts/lint-package "$deb"' "$source_dir/scripts/package"
    check $? "scripts/package to check its package with scripts/lint-package" "it does not"
    found=$("$source_dir/scripts/lint-package" "$deb")
    check $? "lintian to find no errors and no warnings" "$found"
    # And the gate refuses a package that lintian only warns about: one without its manual page.
    unpacked=$packages/without-manual
    dpkg-deb -R "$deb" "$unpacked"
    rm -r "$unpacked/usr/share/man"
    sed -i '/taktische-zeit\.1\.gz/d' "$unpacked/DEBIAN/md5sums"
    dpkg-deb --root-owner-group -b "$unpacked" "$packages/without-manual.deb" >/dev/null
    found=$("$source_dir/scripts/lint-package" "$packages/without-manual.deb")
    code=$?
    [ $code -ne 0 ] && echo "$found" | grep -q '^W: .*no-manual-page' && ! echo "$found" | grep -q '^E:'
    check $? "the lintian gate to refuse a package with a warning (no-manual-page)" \
        "status $code: $found"
fi
# Reproducible: the package made twice as the release is made, by scripts/package, from the
# same sources in two folders and at two times, has the same bytes, and no path of either folder
# is in it. scripts/package takes its SOURCE_DATE_EPOCH from the last commit: none is given here.
if commit_time=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null); then
    # make_package FOLDER: the sources as they are, committed at the time of the last commit in
    # a repository of their own in FOLDER/sources, and the package made there.
    make_package() {
        mkdir -p "$1/sources"
        (cd "$source_dir" && git ls-files -z | xargs -0 cp --parents -t "$1/sources")
        (cd "$1/sources" && git init -q && git add -A &&
            GIT_AUTHOR_DATE="@$commit_time" GIT_COMMITTER_DATE="@$commit_time" \
                git -c user.name=package_test -c user.email=package_test@localhost \
                commit -q -m sources &&
            env -u SOURCE_DATE_EPOCH TAKTISCHE_ZEIT_TK="$tk_version" scripts/package) \
            >"$1.log" 2>&1
        made=$?
        deb=$(find "$1/sources/build" -maxdepth 2 -name 'taktische-zeit_*.deb')
        return $made
    }
    first=$packages/first second="$packages/second/in a deeper folder"
    make_package "$first"
    check $? "scripts/package to make the package in $first" "$(tail -n 20 "$first.log")"
    first_deb=$deb
    sleep 1
    make_package "$second"
    check $? "scripts/package to make the package in $second" "$(tail -n 20 "$second.log")"
    found=$(cmp "$first_deb" "$deb" 2>&1)
    check $? "the same bytes from two builds in two folders" "$found"
    dpkg-deb -R "$deb" "$packages/contents"
    found=$(grep -rl -e "$packages" -e "$source_dir" "$packages/contents")
    check "$([ -z "$found" ]; echo $?)" "no build folder named in the package" "in: $found"
else
    echo "package_test: $source_dir is no git checkout; reproducibility not checked"
fi
echo "package_test: $passed passed, $failed failed"
exit $status
