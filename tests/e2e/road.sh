#!/usr/bin/env bash
# The whole road with the real application: in the namespace harness the
# application (offscreen) adds the simulated camera at 10.5.5.9 with the
# wizard, connects, and opens the function grid and the settings page. The
# pages are driven by road.qml; their pictures are kept under the build dir.
# Usage: road.sh NETNS_RUN CAMERA_SIM SELF_DESCRIPTION LUMIVANTA ARTEFACT_DIR
set -u
netns_run=$1 sim=$2 description=$3 app=$4 artefacts=$5
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$artefacts"
mkdir -p "$artefacts/shots" "$artefacts/home/runtime"
chmod 700 "$artefacts/home/runtime"
log="$artefacts/camera-requests.jsonl"

"$netns_run" --camera "$sim --self-description $description --address 10.5.5.9 --log $log" -- \
  env HOME="$artefacts/home" XDG_CONFIG_HOME="$artefacts/home/.config" XDG_DATA_HOME="$artefacts/home/.local/share" \
      XDG_CACHE_HOME="$artefacts/home/.cache" XDG_RUNTIME_DIR="$artefacts/home/runtime" \
      QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
      LUMIVANTA_AUTOMATION="$here/road.qml" LUMIVANTA_AUTOMATION_SHOTS="$artefacts/shots" \
      timeout 90 "$app" >"$artefacts/app.log" 2>&1
status=$?
if [ "$status" -eq 77 ]; then
  echo "SKIP: no private network namespace can be made here"
  exit 77
fi
cat "$artefacts/app.log"
[ "$status" -eq 0 ] || { echo "FAIL: the application ended with $status"; exit 1; }

fail() { echo "FAIL: $*"; exit 1; }
grep -q "road: camera .* state 3 listed 1" "$artefacts/app.log" || fail "the camera is not listed and connected"
grep -q '"target":"/gp/gpControl"' "$log" || fail "the camera's self-description was never asked for"
grep -q '"target":"/gp/gpControl/status"' "$log" || fail "the camera's status was never polled"
for shot in 01-main-page 02-wizard-model 03-wizard-instructions 04-wizard-wifi 06-wizard-pairing 08-function-grid 09-settings-page; do
  [ -s "$artefacts/shots/$shot.png" ] || fail "no picture $shot"
done
echo "PASS"
