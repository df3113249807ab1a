#!/usr/bin/env bash
# The road of road.sh with a camera of the older generation: in the namespace
# harness the application (offscreen) adds the simulated camera at 10.5.5.9 with the
# wizard, connects, switches to photo mode and takes a photo, records a video,
# changes a setting on the generated settings page, watches the live preview
# before and after a reset of the stream, disconnects and connects again, and
# downloads a video the camera recorded in three chapters (GOPR0001.MP4,
# GP010001.MP4, GP020001.MP4: sparse files with random bytes at their ends,
# which the camera streams) from the media browser. The pages are driven by
# road.qml; afterwards the application's report, the camera's request log,
# the camera's final state and the downloaded bytes must agree. With PULSE_SERVER set (scripts/test
# starts a private sound server with a null sink) the preview's sound is
# recorded from the application's own stream and must hold the camera's tone.
# The pictures of the pages stay in ARTEFACT_DIR/shots.
# Usage: road-hero3.sh NETNS_RUN CAMERA_SIM LUMIVANTA ARTEFACT_DIR
# The camera is a simulated HERO3 Black of the older generation: no pairing,
# commands with its password, binary status records, an HLS preview. On its
# settings dialog "Time-lapse" is set to "10 SEC", which the camera must
# receive as the byte 10 ("%0A"), not as the decimal text "%10".
set -u
netns_run=$1 sim=$2 app=$3 artefacts=$4
model=GoPro_Hero_3 section="Camera Settings" setting=Time-lapse choice="10 SEC"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../time-scale"
# The whole run's bound and each step's wait grow with the machine's load.
road_seconds=$(awk -v s="${LUMIVANTA_ROAD_SECONDS:-120}" -v f="$LUMIVANTA_TEST_TIME_SCALE" 'BEGIN { printf "%d", s * f }')
rm -rf "$artefacts"
mkdir -p "$artefacts/shots" "$artefacts/home/runtime"
chmod 700 "$artefacts/home/runtime"
log="$artefacts/camera-requests.jsonl"
state="$artefacts/camera-state.txt"
sound="$artefacts/preview-sound.raw"
card="$artefacts/card/DCIM/100GOPRO"
chapters="GOPR0001.MP4 GP010001.MP4 GP020001.MP4"

# A chapter of SIZE bytes: random at both ends, a hole in between.
chapter() {
  head -c 1048576 /dev/urandom >"$card/$1"
  truncate -s $(($2 - 65536)) "$card/$1"
  head -c 65536 /dev/urandom >>"$card/$1"
}
mkdir -p "$card"
chapter GOPR0001.MP4 $((48 * 1048576 + 17))
chapter GP010001.MP4 $((48 * 1048576 + 4099))
chapter GP020001.MP4 $((5 * 1048576 + 1))

road_id="$$-$(basename "$artefacts")"
. "$here/roadsound.sh"
start_listening

"$netns_run" --camera "$sim --generation hero3 --model hero3-black --address 10.5.5.9 --media $artefacts/card --log $log --state $state" -- \
  env HOME="$artefacts/home" XDG_CONFIG_HOME="$artefacts/home/.config" XDG_DATA_HOME="$artefacts/home/.local/share" \
      XDG_CACHE_HOME="$artefacts/home/.cache" XDG_RUNTIME_DIR="$artefacts/home/runtime" \
      QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software ${PULSE_SERVER:+PULSE_SERVER="$PULSE_SERVER" PULSE_PROP="lumivanta.road=$road_id"} \
      LUMIVANTA_AUTOMATION="$here/road.qml" LUMIVANTA_AUTOMATION_SHOTS="$artefacts/shots" \
      timeout "$road_seconds" "$app" --road-time-scale="$LUMIVANTA_TEST_TIME_SCALE" --road-model="$model" --road-section="$section" --road-setting="$setting" --road-choice="$choice" \
        --road-chapters="$(echo $chapters | tr ' ' ,)" \
        >"$artefacts/app.log" 2>&1
status=$?
stop_listening
if [ "$status" -eq 77 ]; then
  echo "SKIP: no private network namespace can be made here"
  exit 77
fi
cat "$artefacts/app.log"
[ "$status" -eq 0 ] || { echo "FAIL: the application ended with $status"; exit 1; }

fail() { echo "FAIL: $*"; exit 1; }
reported() { grep -q "road: $1\$" "$artefacts/app.log" || fail "the application did not report '$1'"; }
asked() { grep -qF "\"target\":\"$1\"" "$log" || fail "the camera was never asked for $1"; }
asked_times() { [ "$(grep -cF "\"target\":\"$1\"" "$log")" -eq "$2" ] || fail "the camera was not asked $2 times for $1"; }
camera_has() { grep -qx "$1" "$state" || fail "the camera's state has no $1: $(tr '\n' ' ' <"$state")"; }

grep -q "road: camera .* state 3 listed 1" "$artefacts/app.log" || fail "the camera is not listed and connected"
asked /bacpac/sd
asked /bacpac/cv
asked "/bacpac/PW?t=goprohero&p=%01"
asked "/bacpac/se?t=goprohero"
asked "/camera/sx?t=goprohero"
asked "/camera/cv?t=goprohero"
# The password went out only as the camera's own requests carry it.
grep -F '"status":403' "$log" | grep -vqF '"target":"/bacpac/PW?t=&p=%01"' && fail "a request was refused for its password"

# Mode, photo and recording.
[ "$(grep -c 'road: camera mode Video$' "$artefacts/app.log")" -eq 2 ] || fail "the application did not show video mode before and after photo mode"
reported "camera mode Photo"
reported "camera took a photo, photos [1-9][0-9]*"
reported "camera recording"
reported "camera stopped recording, videos [1-9][0-9]*"
asked "/camera/CM?t=goprohero&p=%01"
asked "/camera/CM?t=goprohero&p=%00"
asked_times "/bacpac/SH?t=goprohero&p=%01" 2
asked "/bacpac/SH?t=goprohero&p=%00"
camera_has mode=0
camera_has recording=0
grep -qx 'photos=[1-9][0-9]*' "$state" || fail "the camera took no photo"
grep -qx 'videos=[1-9][0-9]*' "$state" || fail "the camera recorded no video"

# The setting: the byte 10 in hexadecimal.
reported "camera setting $setting $choice"
asked "/camera/TI?t=goprohero&p=%0A"
camera_has setting.TI=10

# The HLS preview painted frames, twice; the preview was switched on for the
# page and its reset and off again each time.
reported "preview shows frames, colours [0-9]*"
reported "preview shows frames again, colours [0-9]*"
reported "camera live preview false"
asked_times "/camera/PV?t=goprohero&p=%02" 2
asked_times "/camera/PV?t=goprohero&p=%00" 2
grep -qF '"target":"/live/amba.m3u8"' "$log" || fail "the preview's playlist was never read"

reported "camera disconnected"
grep -qE "road: camera connected again, modes ([0-9]+) before \1\$" "$artefacts/app.log" ||
  fail "the camera's modes changed in number on connecting again"
reported "settings page again, $setting fields 1"

# Every chapter came whole from the camera's media port and landed, byte for
# byte, where the photo library keeps videos; nothing half-written is left.
for name in $chapters; do
  size=$(stat -c %s "$card/$name")
  reported "downloaded $name $size bytes"
  asked "/videos/DCIM/100GOPRO/$name"
  grep -F "\"target\":\"/videos/DCIM/100GOPRO/$name\"" "$log" | grep -qF '"server":"media"' ||
    fail "$name was not asked for on the media port"
  copy=$(find "$artefacts/home" -name "$name" -type f)
  [ "$(echo "$copy" | grep -c .)" -eq 1 ] || fail "not one downloaded $name in the application's folders: $copy"
  cmp -s "$copy" "$card/$name" || fail "the downloaded $copy differs from the camera's $name"
done
leftover=$(find "$artefacts/home" \( -name '*.part' -o -name '.incoming-*' \) -print)
[ -z "$leftover" ] || fail "half-written files are left: $leftover"

if [ -z "$listen" ]; then
  echo "SKIP (sound): no sound server answers at PULSE_SERVER, or no parec/pactl; the preview's sound is not checked"
else
  [ "$(stat -c %s "$sound" 2>/dev/null || echo 0)" -ge 48000 ] || fail "the preview played no sound"
fi

for shot in 01-main-page 02-wizard-model 03-wizard-instructions 04-wizard-wifi 07-wizard-name 08-function-grid \
            10-camera-controls 11-mode-list 12-recording 13-settings-page 14-settings-choices 15-settings-changed \
            17-live-preview 18-live-preview-restarted 19-main-page-disconnected 20-settings-page-again \
            21-media-chapters 22-chapters-downloaded; do
  [ -s "$artefacts/shots/$shot.png" ] || fail "no picture $shot"
done
echo "PASS"
