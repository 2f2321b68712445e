#!/bin/sh
# The installed layout and the Debian package: the files a desktop and a software centre need,
# in their places, and a package that lintian passes without errors or warnings.
set -u
build=$1 prefix=$2 tk_version=$3
status=0 passed=0 failed=0
check() {
    if [ "$1" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); status=1; echo "FAIL: $2"; fi
}

files="bin/taktische-zeit share/taktische-zeit/tolvi.png share/applications/taktische-zeit.desktop
share/icons/hicolor/256x256/apps/taktische-zeit.png share/man/man1/taktische-zeit.1.gz
share/doc/taktische-zeit/copyright share/doc/taktische-zeit/changelog.gz
share/metainfo/org.example.taktische_zeit.metainfo.xml"
missing=0
for file in $files; do
    [ -f "$prefix/$file" ] || { echo "not installed: $file"; missing=1; }
done
check $missing "the installed layout"
[ -x "$prefix/bin/taktische-zeit" ]
check $? "bin/taktische-zeit is executable"
desktop-file-validate "$prefix/share/applications/taktische-zeit.desktop"
check $? "desktop entry"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.example.taktische_zeit.metainfo.xml" >/dev/null
check $? "AppStream metadata"
zcat "$prefix/share/man/man1/taktische-zeit.1.gz" | grep -q '^\.SH "EXIT STATUS"'
check $? "manual page"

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
