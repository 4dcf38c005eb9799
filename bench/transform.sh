#!/usr/bin/env bash
# The sort and trim commands beside the system's tools on the same texts, in one run: the
# benchmarks of bench_transform.cpp (1,000,000 Japanese lines sorted with the Japanese collation,
# a 100 MB document trimmed), then `LC_ALL=ja_JP.UTF-8 sort` on the same lines (as UTF-8, the
# encoding that locale reads) and `sed` stripping the blanks at both ends of every line of the
# same 100 MB file. The ja_JP.UTF-8 locale is generated when it is missing (localedef, as root);
# when that cannot be done the sort comparison is skipped with a message.
# Usage: bench/transform.sh BUILD_DIR [FOLDER]
set -euo pipefail
BUILD=${1:?build folder}
export ORVANE_BENCH_TRANSFORM_DIR=${2:-/tmp}
SORT_FILE=$ORVANE_BENCH_TRANSFORM_DIR/orvane-bench-sort-1m.txt
TRIM_FILE=$ORVANE_BENCH_TRANSFORM_DIR/orvane-bench-trim-100mb.txt
WORK=$(mktemp -d /tmp/orvane-transform.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# The benchmarks make the two files when they are missing.
"$BUILD/bench/orvane_bench" --benchmark_filter='BM_(Sort|Trim)' --benchmark_counters_tabular=true

has_ja_locale() { locale -a 2>/dev/null | grep -qiE '^ja_JP\.utf-?8$'; }
if ! has_ja_locale; then
  echo "ja_JP.UTF-8 is missing: generating it"
  if command -v localedef >/dev/null && [ -d /usr/share/i18n/locales ] && [ -f /usr/share/i18n/locales/ja_JP ]; then
    localedef -i ja_JP -f UTF-8 ja_JP.UTF-8 2>/dev/null || true
  elif [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq locales >/dev/null 2>&1 || true
    localedef -i ja_JP -f UTF-8 ja_JP.UTF-8 2>/dev/null || true
  fi
fi

echo "lines: $(wc -l < "$SORT_FILE") in $SORT_FILE; trim text: $(($(stat -c %s "$TRIM_FILE") / 1048576)) MB"
iconv -f CP932 -t UTF-8 "$SORT_FILE" > "$WORK/sort-utf8.txt"
if has_ja_locale; then
  for run in 1; do
    /usr/bin/time -f "LC_ALL=ja_JP.UTF-8 sort -f (1,000,000 lines): %e s wall, %U s user, peak %M KB" \
      env LC_ALL=ja_JP.UTF-8 sort -f -S 50% --parallel=1 "$WORK/sort-utf8.txt" -o "$WORK/sorted.txt"
  done
else
  echo "skipped: the ja_JP.UTF-8 locale is not available and could not be generated (run as root with the locales package)"
fi
for run in 1 2 3; do
  /usr/bin/time -f "LC_ALL=C sed (trim both ends, 100 MB): %e s wall, %U s user, peak %M KB" \
    env LC_ALL=C sed -e 's/^[[:blank:]]*//' -e 's/[[:blank:]]*$//' "$TRIM_FILE" > "$WORK/trimmed.txt"
done
