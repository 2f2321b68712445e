#!/bin/sh
# The installed layout and the Debian package: the files a desktop needs, in their places.
set -u
build=$1 prefix=$2
status=0
fail() { echo "FAIL: $*"; status=1; }

for file in bin/taktische-zeit share/taktische-zeit/tolvi.png \
    share/applications/taktische-zeit.desktop share/icons/hicolor/256x256/apps/taktische-zeit.png; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/taktische-zeit" ] || fail "bin/taktische-zeit is not executable"
desktop-file-validate "$prefix/share/applications/taktische-zeit.desktop" || fail "desktop entry"

packages=$(mktemp -d)
trap 'rm -rf "$packages"' EXIT
(cd "$build" && cpack -G DEB -B "$packages" >"$packages/cpack.log" 2>&1) || { cat "$packages/cpack.log"; fail "cpack"; }
deb=$(ls "$packages"/*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
    fail "no .deb made"
else
    contents=$(dpkg-deb -c "$deb")
    for file in ./usr/bin/taktische-zeit ./usr/share/taktische-zeit/tolvi.png \
        ./usr/share/applications/taktische-zeit.desktop \
        ./usr/share/icons/hicolor/256x256/apps/taktische-zeit.png; do
        echo "$contents" | grep -q " $file\$" || fail "not in the package: $file"
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "$depends" | grep -q 'libtk8\.6' || fail "no dependency on the Tk 8.6 runtime: $depends"
    echo "$(basename "$deb"): Depends: $depends"
fi
[ $status -eq 0 ] && echo "2 passed, 0 failed"
exit $status
