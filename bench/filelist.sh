#!/bin/sh
# The file list's listing of a folder of 20,000 files beside `ls -l` of the same folder.
# usage: bench/filelist.sh BUILD_DIR   (default build)
set -eu
build=${1:-build}
folder=/tmp/orvane-bench-filelist-20000
"$build/bench/orvane_bench" --benchmark_filter='ListFolder20000|FileListPanel20000' --benchmark_repetitions=1
ls -l "$folder" > /dev/null  # warm the cache
t() { /usr/bin/time -f "%e s wall, %U s user, %S s sys" "$@"; }
echo "== ls -l (one run)"
t sh -c "ls -l '$folder' > /dev/null" 2>&1
echo "== ls -l --color=always (as a terminal shows it, with its colours by type)"
t sh -c "ls -l --color=always '$folder' > /dev/null" 2>&1
