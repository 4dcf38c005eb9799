#!/usr/bin/env bash
# The code explorer's outline beside ctags -x: the same generated 100,000-line C++, Java, Perl and
# HTML files, outlined by the benchmark program (the scan alone, and with the panel's tree) and
# by ctags (the best of RUNS runs each). The benchmark's CPU column is the process's CPU time
# (the scan runs on a thread of its own); /usr/bin/time gives ctags' (1/100 s resolution).
#   bench/outline.sh [--runs N] [--build DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=3
BUILD=build
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS=$2; shift 2 ;;
    --build) BUILD=$2; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--build DIR]" >&2; exit 2 ;;
  esac
done
BENCH=$BUILD/bench/orvane_bench
[ -x "$BENCH" ] || { echo "no $BENCH: build it first (cmake --build $BUILD --target orvane_bench)" >&2; exit 1; }
DIR=$(mktemp -d /tmp/orvane-outline.XXXXXX)
trap 'rm -rf "$DIR"' EXIT

# The benchmark writes the files it outlines into DIR (UTF-8, LF), so ctags reads the same ones.
ORVANE_OUTLINE_DIR=$DIR QT_QPA_PLATFORM=offscreen "$BENCH" --benchmark_filter='BM_Outline' \
  --benchmark_repetitions="$RUNS" --benchmark_report_aggregates_only=true 2>&1 | grep -E '^BM_.*_(median) ' || true

if ! command -v ctags >/dev/null || ! ctags --version 2>/dev/null | grep -q 'Universal Ctags'; then
  echo "skipped ctags: Universal Ctags is not installed (Debian package universal-ctags)"
  exit 0
fi
# ctags: wall and CPU (user + system) time of its best run by wall time.
printf '%-22s %9s %9s %8s %7s\n' program wall_ms cpu_ms entries lines
for ext in cpp java pl html; do
  file=$DIR/outline.$ext
  best="" bestcpu=""
  for _ in $(seq "$RUNS"); do
    /usr/bin/time -f '%e %U %S' -o "$DIR/time" ctags -x "$file" >"$DIR/tags.$ext"
    read -r wall user sys <"$DIR/time"
    t=$(echo "$wall * 1000" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; bestcpu=$(echo "($user + $sys) * 1000" | bc -l); fi
  done
  printf 'ctags -x outline.%-5s %9.0f %9.0f %8d %7d\n' "$ext" "$best" "$bestcpu" "$(wc -l <"$DIR/tags.$ext")" "$(wc -l <"$file")"
done
