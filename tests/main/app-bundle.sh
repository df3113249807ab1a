#!/usr/bin/env bash
# Usage: app-bundle.sh SOURCE_DIR BINARY_DIR
set -u
source=$1 build=$2
id=com.vorlix.Lumivanta
fail() { echo "FAIL: $*"; exit 1; }

desktop-file-validate "$source/data/linux/$id.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --pedantic --no-net "$source/data/linux/$id.metainfo.xml" || fail "the metainfo does not validate"
# Every screenshot the metainfo lists is kept in the repository, at the size it says.
shots=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">[^<]*/\([^/<]*\)</image>.*|\3 \1x\2|p' "$source/data/linux/$id.metainfo.xml")
[ -n "$shots" ] || fail "the metainfo lists no screenshots"
while read -r shot size; do
  picture="$source/data/screenshots/$shot"
  [ -s "$picture" ] || fail "the screenshot $shot is not in data/screenshots"
  [ "$(head -c 4 "$picture" | tail -c 3)" = PNG ] || fail "the screenshot $shot is no PNG"
  shown=$((16#$(od -An -j16 -N4 -tx1 "$picture" | tr -d ' \n')))x$((16#$(od -An -j20 -N4 -tx1 "$picture" | tr -d ' \n')))
  [ "$shown" = "$size" ] || fail "the screenshot $shot is $shown, not $size as the metainfo says"
done <<<"$shots"

prefix=$(mktemp -d "${TMPDIR:-/tmp}/lumivanta-prefix.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install to $prefix failed"
for file in bin/lumivanta share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$id.svg; do
  [ -s "$prefix/$file" ] || fail "the install has no $file: $(cd "$prefix" && find . -type f | tr '\n' ' ')"
done
grep -qx "Exec=lumivanta" "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not start lumivanta"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not name the icon"
# The installed program finds its own library, not the build's.
version=$(env -u LD_LIBRARY_PATH "$prefix/bin/lumivanta" --version) || fail "the installed program does not run"
[ "$version" = "Lumivanta $(sed -n 's/^project(Lumivanta VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")" ] ||
  fail "the installed program says '$version'"
ldd "$prefix/bin/lumivanta" | grep liblumivanta_core | grep -q "$prefix" || fail "the installed program uses another core library: $(ldd "$prefix/bin/lumivanta" | grep lumivanta)"
echo "PASS"
