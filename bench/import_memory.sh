#!/usr/bin/env bash
# The peak resident memory of plottex-import (GNU time, whole processes) on the inputs that once
# made it grow with the input: one a row, with the exit status it ends with and the goal of
# 8 MiB. Each input is made by a generator and piped in, so that nothing large goes to the disk.
# Builds plottex-import from this checkout first, unless --program names another build.
#
#   bench/import_memory.sh [--program PLOTTEX_IMPORT] [--config BUILD_TYPE]
#
# A row is a line of the table below: a label, the shell function that writes the input on
# standard output, and plottex-import's options.
set -euo pipefail

# A line of a gigabyte of letters after a header: a bad line.
gigabyte_line() { echo "E,N"; head -c 1000000000 /dev/zero | tr '\0' x; echo; }
nul_bytes() { head -c 10000000 /dev/zero; }
lines_of() { awk -v text="$1" -v count="$2" 'BEGIN { for (i = 0; i < count; ++i) print text }'; }
empty_lines_first() { lines_of "" 5000000; echo "E,N"; echo "1,2"; }
empty_lines_among() { echo "E,N"; echo "1,2"; lines_of "" 5000000; echo "3,4"; }
comment_lines_first() { lines_of "# GNSS session metadata" 80000; echo "E,N"; echo "1,2"; }
# An unclosed quote, then a hundred lines of 100 KB whose coordinates come first.
open_quote_long_lines() {
  echo "x,y,z"
  echo '1,"2,3'
  local note
  note=$(head -c 100000 /dev/zero | tr '\0' n)
  for ((i = 0; i < 100; ++i)); do echo "$i.5,$i.25,7,$note"; done
}

rows=(
  "a 1 GB line|gigabyte_line|"
  "10 MB of NUL bytes|nul_bytes|"
  "5 million empty lines before the data|empty_lines_first|"
  "5 million empty lines after the first point|empty_lines_among|"
  "80,000 comment lines before the data|comment_lines_first|"
  "an unclosed quote before 100 KB lines|open_quote_long_lines|--skip-bad"
)

repo=$(cd "$(dirname "$0")/.." && pwd)
program=""
config=RelWithDebInfo
while (($#)); do
  case "$1" in
    --program) program=$(realpath "$2"); shift 2 ;;
    --config) config=$2; shift 2 ;;
    *) sed -n '2,10p' "$0"; exit 2 ;;
  esac
done
command -v /usr/bin/time >/dev/null || { echo "import_memory.sh needs GNU time (Debian: apt-get install time)"; exit 2; }
if [[ -z $program ]]; then
  build="$repo/build-bench"
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE="$config" -DPLOTTEX_TESTS=OFF >/dev/null
  cmake --build "$build" --target plottex-import -j"$(nproc)" >/dev/null
  program="$build/plottex-import"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%s, %s\n' "$(date -u '+%Y-%m-%d %H:%M UTC')" "$program"
printf '| input | exit status | peak resident memory | goal <= 8 MiB |\n|---|---|---|---|\n'
for row in "${rows[@]}"; do
  IFS='|' read -r label generator options <<<"$row"
  set +e
  # shellcheck disable=SC2086 # the options are words
  "$generator" | (cd "$work" && exec /usr/bin/time -f %M -o "$work/peak" "$program" -q $options \
    -o OUT.xyz - >/dev/null 2>&1)
  status=${PIPESTATUS[1]}
  set -e
  rm -f "$work/OUT.xyz"
  kib=$(tail -n 1 "$work/peak")  # after "Command exited with non-zero status N"
  met=$(awk -v k="$kib" 'BEGIN { print (k <= 8192 ? "met" : "not met") }')
  printf '| %s | %s | %s MiB | %s |\n' "$label" "$status" "$(awk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }')" "$met"
done
