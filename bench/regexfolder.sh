#!/usr/bin/env bash
# A regular-expression folder search over the 10,000-file tree of foldersearch.sh, in one run
# beside `LC_ALL=C grep -r -E` (the pattern's Shift_JIS bytes) and `rg -j2` (two threads, as many
# as orvane-text uses here): wall and CPU time, and the lines each reports.
# usage: bench/regexfolder.sh ORVANE_TEXT [FILES MB]   (default 10000 files, 1024 MB)
set -euo pipefail
tool=${1:?orvane-text}
files=${2:-10000}
mb=${3:-1024}
tree=/tmp/orvane-bench-tree-$files-$mb
here=$(dirname "$0")
if [ ! -f "$tree/.done" ]; then
  rm -rf "$tree"
  python3 "$here/foldersearch_tree.py" "$tree" "$files" "$mb" > "$tree.expected"
  touch "$tree/.done"
fi
cat "$tree.expected"
du -sh --apparent-size "$tree" | cut -f1 | sed 's/^/tree size: /'
find "$tree" -type f -name '*.txt' -exec cat {} + > /dev/null  # warm the cache
have_rg=1
command -v rg >/dev/null || { have_rg=0; echo "ripgrep (rg) is not installed: its column is skipped"; }

timing=$(mktemp /tmp/orvane-regexfolder.XXXXXX)
trap 'rm -f "$timing"' EXIT
run() {  # NAME COMMAND...: the time and the count of lines printed
  local count
  count=$(/usr/bin/time -o "$timing" -f "%e s wall, %U s user, %S s sys" "${@:2}" 2>/dev/null | wc -l || true)
  printf '  %-24s %8s lines  %s\n' "$1" "$count" "$(tail -1 "$timing")"
}
# (a literal every hit holds, no literal at all, a common match, a kanji whose second byte is "\")
for p in '#define LIMIT 9[0-9]{4}' '[0-9]{5}[)][x]' 'key_[0-9]+ = value_[0-9]+$' '表needle'; do
  echo "== $p"
  sj=$(printf '%s' "$p" | iconv -f UTF-8 -t CP932)
  run "orvane-text grep -E" "$tool" grep -E "$p" "$tree"
  run "LC_ALL=C grep -r -E" env LC_ALL=C grep -r -E -- "$sj" "$tree"
  [ $have_rg -eq 0 ] || run "rg -j2 (UTF-8 only)" rg -j2 --crlf --no-heading -n -- "$p" "$tree"
  [ $have_rg -eq 0 ] || run "rg -j2 -E shift_jis" rg -j2 --crlf -E shift_jis --no-heading -n -- "$p" "$tree"
done
