# Picks the reports about our own code out of a ThreadSanitizer log.
#   awk -f ours.awk REPORT
# Prints each report of ours in full, then "reports: OURS OTHERS".
#
# The rule, as for leaks in tests/sanitize/leaks.awk: a report is ours when
# one of its racing accesses (or, for a lock-order inversion, one of its
# lock acquisitions) was made by our code. Walking such a stack from the
# access outwards, the sanitizer's own frames (its interceptors of malloc,
# free, memcpy, pthread_*) are passed, and so are the preload that forwards
# Qt's locking (libqtsync.so) and frames in /usr/include: Qt's and the
# standard library's templates and inline code compiled into our programs on
# our behalf. The first frame after those decides: in a file under src/,
# tools/ or tests/ (or the build's generated code) the access is ours; in a
# library of Qt, FFmpeg, PulseAudio or the system, that library made it.
# Frames further out say only who called the library: nearly every access
# of Qt's network or D-Bus thread has a call of ours far down its stack, and
# those libraries have no frame pointers, so the outer frames are unreliable
# too. Where the memory was allocated, and where a thread or a mutex was
# created, do not decide. A racing access whose stack has no deciding frame
# (cut short) counts as ours, to be looked at.
function flush() {
  if (text == "") return
  if (mine) { ours++; printf "%s", text }
  else others++
  text = ""
}
/^WARNING: ThreadSanitizer/ {
  flush(); text = "---- ThreadSanitizer report ----\n"; mine = 0; deciding = 0; decided = 1
}
text == "" { next }
{ text = text $0 "\n" }
/^SUMMARY: ThreadSanitizer/ { if (deciding && !decided) mine = 1; flush(); next }
/^  [A-Z]/ {
  if (deciding && !decided) mine = 1
  deciding = $0 !~ /^  (Thread T[0-9]+.* created by|Mutex M[0-9]+.* created at:|Location is|As if synchronized)/
  decided = 0
  next
}
deciding && !decided && /^ *#[0-9]+ / {
  if ($0 ~ /libsanitizer|libtsan\.so|libqtsync\.so|tests\/tsan\/qtsync\.cpp| \/usr\/include\//) next
  decided = 1
  if ($0 ~ /(^|[ \/])(src|tools|tests)\/[^ ]*:[0-9]+/ || $0 ~ /_autogen\/[^ ]*:[0-9]+/) mine = 1
}
END {
  if (deciding && !decided) mine = 1
  flush()
  print "reports: " ours + 0 " " others + 0
}
