# Picks the leaks of our own code out of a LeakSanitizer report.
#   awk -v roots="SOURCE_DIR/:BUILD_DIR/" -f leaks.awk REPORT
# Prints each leak of ours in full, then "leaks: OURS OTHERS".
#
# The rule: a lost block is ours when the code that allocated it is ours.
# Walking its stack from the allocator outwards, the sanitizer's own frames
# (malloc, operator new, interceptors) are passed, and so are frames in
# /usr/include: Qt's and the standard library's templates and inline code
# compiled into our programs on our behalf (QSharedPointer::create,
# std::make_shared, QList<T>::append). The first frame after those decides:
# in our sources or build folder, the block is ours; in a library of Qt,
# FFmpeg, PulseAudio or the system, that library allocated it and lost it.
# Frames further out do not count: nearly every allocation has main() or a
# test function of ours far down, also Qt's own static registries, so they
# say nothing about who lost the block. Frames beyond the first library
# frame are also unreliable, as the libraries have no frame pointers.
# Indirect leaks count too: a reference cycle of ours is nothing but
# indirect leaks. A leak of ours also loses the blocks Qt allocated for it
# (its QObject private data), which this rule rightly leaves to it.
# A stack with no deciding frame (cut short) counts as ours, to be looked at.
# The source path of a frame may name another copy of this tree: ccache hands
# out objects compiled in another work tree or clone, whose debug information
# keeps the folder they were built in (BUILD/../src/x.cpp). Such a path is
# ours when the part after its first "/../" is a file of this tree, and so is
# a file that CMake's automoc generated (nothing of Debian's is built so).
BEGIN {
  n = split(roots, root, ":")
}
function in_our_tree(where,   file, at, rel, line, found) {
  file = where
  sub(/(:[0-9]+)+$/, "", file)
  if (file ~ /_autogen\//) return 1
  at = index(file, "/../")
  if (at == 0 || root[1] == "") return 0
  rel = substr(file, at + 4)
  found = (getline line < (root[1] rel)) >= 0
  close(root[1] rel)
  return found
}
function flush() {
  if (block == "") return
  if (verdict == "" || verdict == "ours") { ours++; printf "%s\n", block }
  else others++
  block = ""; verdict = ""
}
function under_roots(where,   i) {
  for (i = 1; i <= n; i++)
    if (root[i] != "" && substr(where, 1, length(root[i])) == root[i]) return 1
  return 0
}
/^(Direct|Indirect) leak of / { flush(); block = $0; verdict = ""; next }
block != "" && /^ *#[0-9]+ / {
  block = block "\n" $0
  if (verdict != "") next
  sub(/ \(BuildId: [0-9a-f]*\)$/, "")
  # Code that was unloaded before the report (a driver or plugin that was
  # opened and closed again, as Mesa's GL driver is): none of ours is.
  if ($0 ~ /\(<unknown module>\)$/) { verdict = "theirs"; next }
  where = $NF
  function_name = ""
  for (i = 4; i < NF; i++) function_name = function_name (i > 4 ? " " : "") $i
  if ($3 != "in") function_name = ""
  if (function_name ~ /^(__interceptor_|__asan_|__sanitizer_|__lsan_)/ ||
      function_name ~ /^(malloc|calloc|realloc|reallocarray|memalign|posix_memalign|aligned_alloc|valloc|pvalloc|strdup|strndup|operator new)/)
    next
  if (where ~ /^\/usr\/include\//) next
  if (where ~ /^\(/) {
    module = substr(where, 2); sub(/\+0x[0-9a-f]*\)$/, "", module); sub(/\)$/, "", module)
    verdict = under_roots(module) ? "ours" : "theirs"
  } else
    # A relative source path comes only from our own build.
    verdict = (under_roots(where) || where !~ /^\// || in_our_tree(where)) ? "ours" : "theirs"
  next
}
block != "" && /^$/ { next }
block != "" && !/^ *#/ { flush() }
END {
  flush()
  printf "leaks: %d %d\n", ours + 0, others + 0
}
