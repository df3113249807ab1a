#!/usr/bin/env bash
# The whole road with the real application: in the namespace harness the
# application (offscreen) adds the simulated camera at 10.5.5.9 with the
# wizard, connects, switches to photo mode and takes a photo, records a video,
# and changes a setting on the generated settings page. The pages are driven
# by road.qml; afterwards the application's report, the camera's request log
# and the camera's final state must agree. The pictures of the pages stay in
# ARTEFACT_DIR/shots.
# Usage: road.sh NETNS_RUN CAMERA_SIM SELF_DESCRIPTION LUMIVANTA ARTEFACT_DIR
set -u
netns_run=$1 sim=$2 description=$3 app=$4 artefacts=$5
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$artefacts"
mkdir -p "$artefacts/shots" "$artefacts/home/runtime"
chmod 700 "$artefacts/home/runtime"
log="$artefacts/camera-requests.jsonl"
state="$artefacts/camera-state.txt"

"$netns_run" --camera "$sim --self-description $description --address 10.5.5.9 --log $log --state $state" -- \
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
reported() { grep -q "road: $1\$" "$artefacts/app.log" || fail "the application did not report '$1'"; }
asked() { grep -qF "\"target\":\"$1\"" "$log" || fail "the camera was never asked for $1"; }
camera_has() { grep -qx "$1" "$state" || fail "the camera's state has no $1: $(tr '\n' ' ' <"$state")"; }

grep -q "road: camera .* state 3 listed 1" "$artefacts/app.log" || fail "the camera is not listed and connected"
asked /gp/gpControl
asked /gp/gpControl/status

# Mode, photo and recording: what the application showed came from the
# camera's status, and the camera got exactly the requests for it.
[ "$(grep -c 'road: camera mode Video$' "$artefacts/app.log")" -eq 2 ] || fail "the application did not show video mode before and after photo mode"
reported "camera mode Photo"
reported "camera took a photo, photos [1-9][0-9]*"
reported "camera recording"
reported "camera stopped recording, videos [1-9][0-9]*"
asked "/gp/gpControl/command/sub_mode?mode=1&sub_mode=0"
asked "/gp/gpControl/command/sub_mode?mode=0&sub_mode=0"
asked "/gp/gpControl/command/shutter?p=1"
asked "/gp/gpControl/command/shutter?p=0"
[ "$(grep -cF '"target":"/gp/gpControl/command/shutter?p=1"' "$log")" -eq 2 ] || fail "the shutter was not pressed once for the photo and once for the video"
camera_has mode=0
camera_has recording=0
grep -qx 'photos=[1-9][0-9]*' "$state" || fail "the camera took no photo"
grep -qx 'videos=[1-9][0-9]*' "$state" || fail "the camera recorded no video"

# The setting changed on the generated settings page.
reported "camera setting Beeps High"
reported "camera setting Beeps Low"
asked /gp/gpControl/setting/87/40
camera_has setting.87=40

for shot in 01-main-page 02-wizard-model 03-wizard-instructions 04-wizard-wifi 06-wizard-pairing 08-function-grid \
            10-camera-controls 11-mode-list 12-recording 13-settings-page 14-settings-choices 15-settings-changed; do
  [ -s "$artefacts/shots/$shot.png" ] || fail "no picture $shot"
done
echo "PASS"
