#!/usr/bin/env bash
# Usage: layer-includes.sh SOURCE_DIR
# The build's layer check (cmake/LayerIncludes.cmake) refuses an include of a
# higher layer, names the file and the header, and lets the rest through.
set -u
source=$1
fail() { echo "FAIL: $*"; exit 1; }
tree=$(mktemp -d "${TMPDIR:-/tmp}/lumivanta-layers.XXXXXX")
trap 'rm -rf "$tree"' EXIT

check() {
  cmake "-DLAYERS=qmlmodels;camera;drivers/hero4" -DSOURCE_DIR="$tree/src" -DSTAMP="$tree/stamp" \
    -P "$source/cmake/LayerIncludes.cmake" 2>&1
}

mkdir -p "$tree/src/qmlmodels" "$tree/src/camera" "$tree/src/drivers/hero4"
printf '#define LV_X\n' >"$tree/src/qmlmodels/propertyhelpers.h"
printf '#include "qmlmodels/propertyhelpers.h"\n' >"$tree/src/qmlmodels/list.h"
printf '#include "camera/camera.h"\n#include "qmlmodels/list.h"\n#include <QObject>\n' >"$tree/src/camera/camera.cpp"
printf '#pragma once\n#include "qmlmodels/propertyhelpers.h"\n' >"$tree/src/camera/camera.h"
printf '#include "camera/camera.h"\n#include "qmlmodels/list.h"\n' >"$tree/src/drivers/hero4/driver.cpp"
out=$(check) || fail "includes of the own and lower layers were refused: $out"
[ -f "$tree/stamp" ] || fail "a passing check wrote no stamp"

rm -f "$tree/stamp"
printf '#pragma once\n  #  include "drivers/hero4/driver.h"\n' >"$tree/src/camera/camera.h"
printf '#include "camera/camera.h"\n' >"$tree/src/qmlmodels/list.cpp"
out=$(check) && fail "an include of a higher layer passed"
[ ! -f "$tree/stamp" ] || fail "a failing check wrote its stamp"
grep -q 'src/camera/camera.h includes "drivers/hero4/driver.h"' <<<"$out" || fail "the camera's include is not named: $out"
grep -q 'src/qmlmodels/list.cpp includes "camera/camera.h"' <<<"$out" || fail "the list's include is not named: $out"
echo "PASS"
