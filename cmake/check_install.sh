#!/usr/bin/env bash
# Installs the build folder $1 into a temporary prefix and checks what lands there.
set -euo pipefail
build=$1 id=$2 sizes=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
need() {
    if [[ -e $prefix/$1 ]]; then echo "ok       $1"; else echo "MISSING  $1"; fail=1; fi
}
need bin/tempix
need share/applications/$id.desktop
need share/metainfo/$id.metainfo.xml
need share/icons/hicolor/scalable/apps/$id.svg
for s in $sizes; do
    need share/icons/hicolor/${s}x${s}/apps/$id.png
done
[[ -x $prefix/bin/tempix ]] || { echo "bin/tempix is not executable"; fail=1; }
# Stripped: no symbol table, no debug information.
if [[ -e $prefix/bin/tempix ]] && readelf -S -W "$prefix/bin/tempix" | grep -Eq ' \.(symtab|debug_[a-z]+) '; then
    echo "bin/tempix is not stripped"
    fail=1
fi

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail=1
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail=1

# Each PNG must really be the size its folder claims.
for s in $sizes; do
    f=$prefix/share/icons/hicolor/${s}x${s}/apps/$id.png
    [[ -e $f ]] || continue
    got=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$f")
    [[ $got == "${s}x${s}" ]] || { echo "$f is $got"; fail=1; }
done

# The launcher's Exec and Icon must name what was installed.
grep -qx "Exec=tempix" "$prefix/share/applications/$id.desktop" || { echo "Exec is not tempix"; fail=1; }
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || { echo "Icon is not $id"; fail=1; }
exit $fail
