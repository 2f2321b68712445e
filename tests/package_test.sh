#!/bin/sh
# The installed layout and the Debian package: the files a desktop and a software centre need,
# in their places, and a package that lintian passes without errors or warnings.
set -u
build=$1 prefix=$2 tk_version=$3
status=0 passed=0 failed=0
check() {
    if [ "$1" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); status=1; echo "FAIL: $2"; fi
}

# The icons' contents are icon_files_test's.
files="bin/taktische-zeit share/taktische-zeit/tolvi.png share/applications/taktische-zeit.desktop
share/icons/hicolor/scalable/apps/taktische-zeit.svg share/man/man1/taktische-zeit.1.gz
share/doc/taktische-zeit/copyright share/doc/taktische-zeit/changelog.gz
share/metainfo/org.example.taktische_zeit.metainfo.xml"
for size in 16 24 32 48 64 128 256 512; do
    files="$files share/icons/hicolor/${size}x$size/apps/taktische-zeit.png"
done
missing=0
for file in $files; do
    [ -f "$prefix/$file" ] || { echo "not installed: $file"; missing=1; }
done
check $missing "the installed layout"
[ -x "$prefix/bin/taktische-zeit" ]
check $? "bin/taktische-zeit is executable"
entry=$prefix/share/applications/taktische-zeit.desktop
desktop-file-validate "$entry"
check $? "desktop entry"
# A desktop's search finds it by English words, and in German by German ones.
for key in GenericName Comment Keywords; do
    grep -q "^$key=" "$entry" && grep -q "^$key\[de\]=" "$entry"
    check $? "desktop entry: $key in English and German"
done
grep -q '^Keywords=clock;time;tactical;' "$entry"
check $? "desktop entry: found by clock, time and tactical"
metainfo=$prefix/share/metainfo/org.example.taktische_zeit.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo"
check $? "AppStream metadata"
for element in summary p caption; do
    grep -q "<$element xml:lang=\"de\">" "$metainfo"
    check $? "AppStream metadata: $element in German"
done
grep -q '<binary>taktische-zeit</binary>' "$metainfo"
check $? "AppStream metadata: provides the program"
# Named as a page of section 1, which mandoc holds the page's own header to.
manual=$(mktemp --suffix=.1)
zcat "$prefix/share/man/man1/taktische-zeit.1.gz" >"$manual"
mandoc -Tlint "$manual"
check $? "manual page: mandoc finds nothing to remark"
grep -q '^\.SH "EXIT STATUS"' "$manual" && grep -q '^\.SH FILES' "$manual"
check $? "manual page: exit status and files"
rm -f "$manual"

packages=$(mktemp -d)
trap 'rm -rf "$packages"' EXIT
(cd "$build" && cpack -G DEB -B "$packages" >"$packages/cpack.log" 2>&1) || cat "$packages/cpack.log"
deb=$(ls "$packages"/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ]
check $? "cpack made a .deb"
if [ -n "$deb" ]; then
    contents=$(dpkg-deb -c "$deb")
    missing=0
    for file in $files; do
        echo "$contents" | grep -q " ./usr/$file\$" || { echo "not in the package: $file"; missing=1; }
    done
    check $missing "the package's files"
    depends=$(dpkg-deb -f "$deb" Depends)
    # The runtime of the one Tcl/Tk the program is built on, and none of another version.
    tcl_tk=$(echo "$depends" | grep -oE 'lib(tcl|tk)[0-9.]*[0-9]' | sort -u | tr '\n' ' ')
    [ "$tcl_tk" = "libtcl$tk_version libtk$tk_version " ] \
        && echo "$depends" | grep -q 'fonts-liberation'
    check $? "dependencies on the Tcl/Tk $tk_version runtime and the fonts: $depends"
    [ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 3 ]
    check $? "an extended description"
    lintian --fail-on error,warning "$deb" >"$packages/lintian.log" 2>&1
    code=$?
    # lintian warns when run as root, which CI is.
    grep -v 'running with root privileges' "$packages/lintian.log"
    check $code "lintian: no errors, no warnings"
fi
echo "package_test: $passed passed, $failed failed"
exit $status
