#!/usr/bin/env bash
# The whole road with the real application: in the namespace harness the
# application (offscreen) adds the simulated camera at 10.5.5.9 with the
# wizard, connects, switches to photo mode and takes a photo, records a video,
# changes a setting on the generated settings page, watches the live preview
# before and after a reset of the stream, and disconnects and connects again. The pages are driven by
# road.qml; afterwards the application's report, the camera's request log and
# the camera's final state must agree. With PULSE_SERVER set (scripts/test
# starts a private sound server with a null sink) the preview's sound is
# recorded from the application's own stream and must hold the camera's tone.
# The camera starts with a card as real ones are (a burst whose photos differ
# in size, a RAW twin larger than its photo, videos with their companions),
# made by camera-sim-card beside CAMERA_SIM; a photo of the burst and, on a
# model that shoots RAW (HERO5, HERO6, HERO7 Black), the twin are downloaded
# and must hold the card's very bytes.
# The pictures of the pages stay in ARTEFACT_DIR/shots.
# Usage: road.sh NETNS_RUN CAMERA_SIM SELF_DESCRIPTION LUMIVANTA ARTEFACT_DIR
#                [MODEL SETTING CHOICE SETTING_ID VALUE [SIZE]]
# MODEL is the wizard's camera model (GoPro_Hero_5); on the settings page the
# list SETTING (Beeps) of the Setup section is set to CHOICE (Low), which the
# camera must receive as setting SETTING_ID (87) with VALUE (40). SIZE is the
# window's size for the whole road: smallest (its minimum) or large (a maximised laptop window).
set -u
netns_run=$1 sim=$2 description=$3 app=$4 artefacts=$5
model=${6:-GoPro_Hero_5} setting=${7:-Beeps} choice=${8:-Low} setting_id=${9:-87} setting_value=${10:-40}
size=${11:-smallest}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../time-scale"
# The whole run's bound and each step's wait grow with the machine's load.
road_seconds=$(awk -v s="${LUMIVANTA_ROAD_SECONDS:-200}" -v f="$LUMIVANTA_TEST_TIME_SCALE" 'BEGIN { printf "%d", s * f }')
rm -rf "$artefacts"
mkdir -p "$artefacts/shots" "$artefacts/home/runtime"
chmod 700 "$artefacts/home/runtime"
log="$artefacts/camera-requests.jsonl"
state="$artefacts/camera-state.txt"
sound="$artefacts/preview-sound.raw"
card="$artefacts/card"
"$(dirname "$sim")/camera-sim-card" --placeholder-videos "$card" || { echo "FAIL: no card for the camera"; exit 1; }

road_id="$$-$(basename "$artefacts")"
. "$here/roadsound.sh"
start_listening

"$netns_run" --camera "$sim --self-description $description --address 10.5.5.9 --media $card --log $log --state $state" -- \
  env HOME="$artefacts/home" XDG_CONFIG_HOME="$artefacts/home/.config" XDG_DATA_HOME="$artefacts/home/.local/share" \
      XDG_CACHE_HOME="$artefacts/home/.cache" XDG_RUNTIME_DIR="$artefacts/home/runtime" \
      QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software ${PULSE_SERVER:+PULSE_SERVER="$PULSE_SERVER" PULSE_PROP="lumivanta.road=$road_id"} \
      LUMIVANTA_AUTOMATION="$here/road.qml" LUMIVANTA_AUTOMATION_SHOTS="$artefacts/shots" \
      timeout "$road_seconds" "$app" --road-time-scale="$LUMIVANTA_TEST_TIME_SCALE" --road-model="$model" --road-setting="$setting" --road-choice="$choice" --road-size="$size" >"$artefacts/app.log" 2>&1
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
camera_has() { grep -qx "$1" "$state" || fail "the camera's state has no $1: $(tr '\n' ' ' <"$state")"; }

grep -q "road: camera .* state 3 listed 1" "$artefacts/app.log" || fail "the camera is not listed and connected"
window=$(sed -n 's/^.*road: window \([0-9]*x[0-9]*\) at \(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\) on a screen of \([0-9]*\)x\([0-9]*\)$/\1 \2 \3 \4 \5/p' \
  "$artefacts/app.log")
read -r window_size window_x window_y screen_width screen_height <<<"$window"
case "$size" in
  smallest) [ "$window_size" = 400x560 ] || fail "the window is $window_size, not 400x560" ;;
  large) [ "$window_size" = 1366x705 ] || fail "the window is $window_size, not 1366x705" ;;
esac
# A picture of the screen shows the whole window: it starts on the screen
# and ends inside it; one larger than the screen starts in its corner (the
# headless platform counts a frame of a few pixels around it).
window_width=${window_size%x*} window_height=${window_size#*x}
inside() { [ "$1" -ge 0 ] && { [ $(($1 + $2)) -le "$3" ] || { [ "$2" -gt "$3" ] && [ "$1" -le 8 ]; }; }; }
inside "$window_x" "$window_width" "$screen_width" && inside "$window_y" "$window_height" "$screen_height" ||
  fail "the window $window_size at $window_x,$window_y runs off the screen of ${screen_width}x$screen_height"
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
# Once for the photo, once for the video, twice for the exposure series and
# once for the script's recording.
[ "$(grep -cF '"target":"/gp/gpControl/command/shutter?p=1"' "$log")" -eq 5 ] || fail "the shutter was not pressed once for the photo, the video, each shot of the series and the script"
camera_has mode=0
camera_has recording=0
grep -qx 'photos=[1-9][0-9]*' "$state" || fail "the camera took no photo"
grep -qx 'videos=[1-9][0-9]*' "$state" || fail "the camera recorded no video"

# The setting changed on the generated settings page.
reported "camera setting $setting $choice"
asked "/gp/gpControl/setting/$setting_id/$setting_value"
camera_has "setting.$setting_id=$setting_value"

# The live preview painted frames, twice, and the stream was started and
# stopped for the page, its reset and its closing.
reported "preview shows frames, colours [0-9]*"
reported "preview shows frames again, colours [0-9]*"
reported "camera live preview false"
[ "$(grep -cF '"target":"/gp/gpControl/execute?p1=gpStream&c1=restart"' "$log")" -eq 2 ] || fail "the stream was not started twice"
[ "$(grep -cF '"target":"/gp/gpControl/execute?p1=gpStream&c1=stop"' "$log")" -eq 2 ] || fail "the stream was not stopped twice"

# Disconnected and connected again: the camera's modes and settings page are
# built anew, not doubled.
reported "camera disconnected"
grep -qE "road: camera connected again, modes ([0-9]+) before \1\$" "$artefacts/app.log" ||
  fail "the camera's modes changed in number on connecting again"
reported "settings page again, $setting fields 1"

# The exposure series and the script, each built on its page and run.
reported "hdr series took [2-9][0-9]* photos"
asked "/gp/gpControl/setting/26/2"
asked "/gp/gpControl/setting/26/6"
asked "/gp/gpControl/setting/22/5"
grep -q "road: script recorded a video and downloaded [1-9][0-9]* files$" "$artefacts/app.log" ||
  fail "the script did not record and download"
grep -qF '"target":"/gp/gpMediaList"' "$log" || fail "the script never read the camera's media list"

# The media road: a photo and a video downloaded into the photo library
# folders under their own names and sizes, nothing half-written left, and the
# photo deleted on the camera.
grep -q "road: media browser shows [1-9][0-9]* files with thumbnails$" "$artefacts/app.log" ||
  fail "the media browser did not show the card's files with thumbnails"
photo=$(sed -n '0,/road: downloaded /s/^.*road: downloaded \(.*\) \([0-9]*\) bytes$/\1 \2/p' "$artefacts/app.log")
video=$(sed -n 's/^.*road: downloaded \(.*\) \([0-9]*\) bytes$/\1 \2/p' "$artefacts/app.log" | sed -n 2p)
photo_name=${photo% *} photo_size=${photo##* } video_name=${video% *} video_size=${video##* }
[ -n "$photo" ] && [ -n "$video" ] && [ "$photo_size" -gt 0 ] && [ "$video_size" -gt 0 ] ||
  fail "the application did not report a downloaded photo and video"
library="$artefacts/home"
in_library() {
  [ -f "$1" ] || fail "$(basename "$1") is not in the photo library folder $(dirname "$1"): $(ls "$(dirname "$1")" 2>&1 | tr '\n' ' ')"
  [ "$(stat -c %s "$1")" -eq "$2" ] || fail "$1 holds $(stat -c %s "$1") bytes, not $2"
}
in_library "$library/Pictures/Ostravel/$photo_name" "$photo_size"
in_library "$library/Videos/Ostravel/$video_name" "$video_size"
grep -qE "^file\.[^/]+/$video_name=$video_size\$" "$state" || fail "the camera's state lists no $video_name of $video_size bytes"
# A photo of a burst and a RAW twin differ in size from what the media list
# gives for them; each arrived whole, and shows its own size once downloaded.
whole() {
  line=$(grep -m1 "road: fetched $1 " "$artefacts/app.log") || fail "the application did not download a $1"
  name=$(echo "$line" | sed 's/^.*road: fetched '"$1"' \([^ ]*\) shown as .*$/\1/')
  echo "$line" | grep -qF "shown as $name (" || fail "the downloaded $1 $name shows no size of its own: $line"
  copies=$(find "$artefacts/home" -type f -name "$name")
  [ -n "$copies" ] || fail "the downloaded $1 $name is nowhere under $artefacts/home"
  for copy in $copies; do
    cmp -s "$copy" "$card/DCIM/100GOPRO/$name" || fail "$copy does not hold the camera's bytes of $name"
  done
}
whole "burst photo"
case "$model" in
  GoPro_Hero_5|GoPro_Hero_6|GoPro_Hero_7) whole "raw twin" ;;
esac
leftover=$(find "$artefacts/home" \( -name '*.part' -o -name '.incoming-*' \) -print)
[ -z "$leftover" ] || fail "half-written files are left: $leftover"
reported "deleted $photo_name on the camera, [0-9]* files left"
grep -qF "\"target\":\"/gp/gpControl/command/storage/delete?p=" "$log" || fail "the camera was never asked to delete a file"
grep -qF "/$photo_name\"" "$log" || fail "the camera was never asked for $photo_name"
! grep -q "^file\.[^/]*/$photo_name=" "$state" || fail "the camera still lists the deleted $photo_name"
grep -q "road: local media page lists [0-9]* files$" "$artefacts/app.log" || fail "the local media page did not open"

if [ -z "$listen" ]; then
  echo "SKIP (sound): no sound server answers at PULSE_SERVER, or no parec/pactl; the preview's sound is not checked"
else
  # At least half a second of sound whose loudness lies in the camera's tone.
  [ "$(stat -c %s "$sound" 2>/dev/null || echo 0)" -ge 48000 ] || fail "the preview played no sound"
  volume() {
    ffmpeg -nostdin -hide_banner -f s16le -ar 48000 -ac 1 -i "$sound" -af "$1volumedetect" -f null - 2>&1 |
      sed -n 's/.*mean_volume: \(-\{0,1\}[0-9.]*\) dB.*/\1/p'
  }
  all=$(volume "") tone=$(volume "bandpass=f=880:width_type=q:w=8,")
  echo "preview sound: mean $all dB, at 880 Hz $tone dB"
  awk -v all="$all" -v tone="$tone" 'BEGIN { exit !(all != "" && tone != "" && all > -50 && tone > all - 6) }' ||
    fail "the preview's sound is silent or not the camera's tone (mean $all dB, at 880 Hz $tone dB)"
fi

for shot in 01-main-page 02-wizard-model 03-wizard-instructions 04-wizard-wifi 06-wizard-pairing 08-function-grid \
            10-camera-controls 11-mode-list 12-recording 13-settings-page 14-settings-choices 15-settings-changed \
            17-live-preview 18-live-preview-restarted 19-main-page-disconnected 20-settings-page-again \
            21-hdr-page-empty 22-hdr-shot-form 23-hdr-series 24-hdr-running 25-script-editor-empty \
            26-script-editor 27-script-running 28-script-done 29-media-browser 30-media-ticked 31-download-page \
            32-media-menu 33-delete-question 34-media-after-delete 35-local-media; do
  [ -s "$artefacts/shots/$shot.png" ] || fail "no picture $shot"
done
echo "PASS"
