#!/usr/bin/env bash
# The whole-process peak memory (GNU time) and time of plottex-import --split-by on a comma
# export of 1 million points under 2,000 codes, each point's code drawn at random, so that
# every file takes a few lines at a time. Builds plottex-import from this checkout first.
#
#   bench/import_split_memory.sh [--points N] [--codes N] [--dir DIR] [--before PLOTTEX_IMPORT]
#
# --before runs another build of plottex-import on the same export, for a comparison. The
# export stays in DIR (default: a folder in the system's temporary directory) for the next run.
set -euo pipefail

points=1000000
codes=2000
dir="${TMPDIR:-/tmp}/plottex_split_bench"
before=
while [[ $# -gt 0 ]]; do
  case $1 in
    --points) points=$2; shift 2 ;;
    --codes) codes=$2; shift 2 ;;
    --dir) dir=$2; shift 2 ;;
    --before) before=$(realpath "$2"); shift 2 ;;
    *) echo "usage: $0 [--points N] [--codes N] [--dir DIR] [--before PLOTTEX_IMPORT]"; exit 2 ;;
  esac
done
for tool in /usr/bin/time mawk cmake; do
  command -v "$tool" >/dev/null || { echo "import_split_memory.sh needs $tool (Debian: apt-get install time mawk cmake)"; exit 2; }
done

repo=$(cd "$(dirname "$0")/.." && pwd)
build="$repo/build-bench"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLOTTEX_TESTS=OFF >/dev/null
cmake --build "$build" --target plottex-import -j"$(nproc)" >/dev/null

mkdir -p "$dir"
export_file="$dir/split_${points}_${codes}.csv"
if [[ ! -s $export_file ]]; then
  mawk -v points="$points" -v codes="$codes" 'BEGIN {
    srand(27); print "Point,Northing,Easting,Elevation,Code"
    for (i = 1; i <= points; ++i)
      printf "%d,%.3f,%.3f,%.3f,C%d\n", i, 5600000 + rand() * 20000, 500000 + rand() * 20000,
             300 + rand() * 200, int(rand() * codes)
  }' >"$export_file"
fi

# Peak resident memory and elapsed time of one run, in a folder of its own that is removed.
measure() {  # label program
  local out
  out=$(mktemp -d "$dir/out.XXXXXX")
  local status=0
  (cd "$out" && /usr/bin/time -f "%M %e" -o "$out.time" "$2" -q --split-by Code "$export_file") \
    || status=$?
  read -r kib seconds < <(tail -1 "$out.time")
  printf '| %s | %s files (status %s) | %s MiB | %s s |\n' "$1" "$(find "$out" -type f | wc -l)" \
    "$status" "$(mawk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }')" "$seconds"
  rm -rf "$out" "$out.time"
}

echo "| build | files written | peak resident memory (goal <= 8 MiB) | time |"
echo "|---|---|---|---|"
measure "this build" "$build/plottex-import"
[[ -n $before ]] && measure "the build before" "$before"
exit 0
