# Sourced by the roads. start_listening records the application's sound
# streams into $sound, each from the moment it appears until it ends, one
# after another until stop_listening: the preview is reset on a road, and a
# busy machine can find the first stream only when it is about to end. The
# streams are told from those of other roads on the same sound server by the
# property lumivanta.road=$road_id. $listen stays empty without a sound server.
listen=""
start_listening() {
  if [ -n "${PULSE_SERVER:-}" ] && command -v parec >/dev/null && command -v pactl >/dev/null && pactl info >/dev/null 2>&1; then
    : >"$sound"
    (
      recorded=""
      for _ in $(seq 900); do
        stream=$(pactl list sink-inputs 2>/dev/null | awk '/^Sink Input #/ { n = substr($3, 2) }
          /lumivanta.road = "'"$road_id"'"/ { print n; exit }')
        if [ -n "$stream" ] && [ "$stream" != "$recorded" ]; then
          recorded=$stream
          parec --monitor-stream="$stream" --format=s16le --rate=48000 --channels=1 >>"$sound"
        else
          sleep 0.1
        fi
      done
    ) &
    listen=$!
  fi
}
stop_listening() {
  if [ -n "$listen" ]; then
    # The listener and the recorder it waits for, if any.
    kill $(pgrep -P "$listen") "$listen" 2>/dev/null
    wait "$listen" 2>/dev/null
  fi
}
