#!/usr/bin/env bash
# Races plottex against the awk peer (bench/peer.awk, what a user would write) and a plain copy
# of the same file on the same disk, whole processes pinned to one core, then plottex on 1, 2
# and 4 cpus, and prints the ratios, the peak memory and the machine. Builds what it needs from this checkout first.
#
#   bench/compare.sh [--lines N] [--runs N] [--core N] [--cpus LIST] [--before PROGRAM]
#                    [--dir DIR] [--quick] [--cpus-only]
#
# --quick skips the 1 GB memory check and the slow awk 3-D run. The generated files stay in
# DIR (default: a folder in the system's temporary directory) for the next run. --cpus names the
# four cpus of the 1, 2 and 4-cpu runs (default: core and the three after it); --before adds
# another build of plottex to those runs, in the same rounds, for a paired comparison;
# --cpus-only runs those alone.
set -euo pipefail

# The program shows its screens only on a console: run detached from any, as a batch job does.
if [[ -z ${PLOTTEX_BENCH_DETACHED:-} ]] && (: </dev/tty) 2>/dev/null; then
  PLOTTEX_BENCH_DETACHED=1 exec setsid -w "$0" "$@" </dev/null
fi

repo=$(cd "$(dirname "$0")/.." && pwd)
lines=10000000
runs=5
core=1
work="${TMPDIR:-/tmp}/plottex_bench"
quick=0
cpus_only=0
cpus=""
before=""
while (($#)); do
  case "$1" in
    --lines) lines=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --core) core=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --before) before=$(realpath "$2"); shift 2 ;;
    --dir) work=$2; shift 2 ;;
    --quick) quick=1; shift ;;
    --cpus-only) cpus_only=1; shift ;;
    *) sed -n '2,13p' "$0"; exit 2 ;;
  esac
done
for tool in hyperfine /usr/bin/time mawk taskset cmake; do
  command -v "$tool" >/dev/null || { echo "compare.sh needs $tool (Debian: apt-get install hyperfine time mawk util-linux cmake)"; exit 2; }
done

build="$repo/build-bench"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLOTTEX_TESTS=OFF >/dev/null
cmake --build "$build" --target plottex gen_points -j"$(nproc)" >/dev/null
plottex="$build/plottex"
peer="$repo/bench/peer.awk"
mkdir -p "$work"
cd "$work"

# Inputs, made once per size and seed: names without '-', which the program reads as '/'.
generate() {  # name, lines, extra generator options
  local name=$1 count=$2
  shift 2
  local stamp=".$name.$count.$*"
  [[ -f $name && -f $stamp ]] && return
  rm -f .$name.*
  "$build/bench/gen_points" --lines "$count" "$@" >"$name"
  touch "$stamp"
}
generate MIXED.TXT "$lines" --seed 1
generate MIXED3.TXT "$lines" --seed 2 --3d
generate PADDED.TXT "$lines" --seed 5 --padded
printf '1,2\n3.5 4.25\n"5","6"\n' >TINY.TXT
: >BLK.DWG
bytes=$(stat -c %s MIXED.TXT)
bytes3=$(stat -c %s MIXED3.TXT)

pin="taskset -c $core"
clean='rm -f MIXED.SCR MIXED3.SCR PADDED.SCR TINY.SCR COPY.TXT PEER.SCR'

secs() { awk -v s="$1" 'BEGIN { printf "%.3f s", s }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
rate() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.0f MB/s", n / s / 1e6 }'; }

if ((!cpus_only)); then
# The peer must write the very bytes plottex writes, or the race means nothing.
$clean
$plottex MIXED.TXT >/dev/null
mawk -f "$peer" MIXED.TXT >PEER.SCR
cmp -s MIXED.SCR PEER.SCR || { echo "the awk peer and plottex differ on MIXED.TXT"; exit 1; }

median() {  # csv, command index (0-based): the median seconds
  awk -F, -v row=$(($2 + 2)) 'NR == row { print $4 }' "$1"
}
race() {  # csv, commands...
  local csv=$1
  shift
  hyperfine -N --style basic --warmup 1 --runs "$runs" --prepare "$clean" --export-csv "$csv" "$@" >&2
}

echo "== 2-D polyline, $lines lines, $bytes bytes" >&2
race polyline.csv "$pin $plottex MIXED.TXT" "$pin sh -c 'mawk -f $peer MIXED.TXT >PEER.SCR'" \
  "$pin cp MIXED.TXT COPY.TXT"
t_plottex=$(median polyline.csv 0)
t_awk=$(median polyline.csv 1)
t_cp=$(median polyline.csv 2)

echo "== scale to fit" >&2
race fit.csv "$pin $plottex MIXED.TXT" "$pin $plottex -sax MIXED.TXT"
t_fit=$(ratio "$(median fit.csv 1)" "$(median fit.csv 0)")

echo "== 3-D blocks" >&2
if ((quick)); then
  race block.csv "$pin $plottex -3 -b blk MIXED3.TXT"
  t_block=$(median block.csv 0)
  t_awk3=""
else
  race block.csv "$pin $plottex -3 -b blk MIXED3.TXT" \
    "$pin sh -c 'mawk -f $peer -v three_d=1 -v block=BLK MIXED3.TXT >PEER.SCR'"
  t_block=$(median block.csv 0)
  t_awk3=$(median block.csv 1)
fi

fi

# The same conversions on 1, 2 and 4 cpus: inputs this big are converted by a worker a cpu.
# The three run in turn, round after round, so that a machine whose speed drifts (a shared one
# does) moves all three alike and their ratios hold.
[[ -n $cpus ]] || cpus="$core-$((core + 3))"
cpu_list=($(echo "$cpus" | tr ',' '\n' | awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); ++c) print c }'))
((${#cpu_list[@]} >= 4)) || { echo "--cpus needs four cpus: $cpus"; exit 2; }
cpus1="taskset -c ${cpu_list[0]}"
cpus2="taskset -c ${cpu_list[0]},${cpu_list[1]}"
cpus4="taskset -c ${cpu_list[0]},${cpu_list[1]},${cpu_list[2]},${cpu_list[3]}"
cpu_rows=()
interleaved() {  # file, commands...: the median seconds of each, a line each in file
  local file=$1 round i start
  shift
  local -a commands=("$@") times=()
  for ((round = 0; round <= runs; ++round)); do  # round 0 warms up
    for ((i = 0; i < ${#commands[@]}; ++i)); do
      $clean
      start=$EPOCHREALTIME
      ${commands[i]} >/dev/null
      ((round > 0)) && times[i]+="$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }') "
    done
  done
  : >"$file"
  for ((i = 0; i < ${#commands[@]}; ++i)); do
    echo "${times[i]}" | tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }' >>"$file"
  done
}
cpu_race() {  # label, goal on 4 cpus, plottex arguments...
  local label=$1 goal4=$2
  shift 2
  echo "== $label on 1, 2 and 4 cpus, in turn" >&2
  local -a commands=("$cpus1 $plottex $*" "$cpus2 $plottex $*" "$cpus4 $plottex $*")
  [[ -z $before ]] || commands+=("$cpus1 $before $*" "$cpus2 $before $*" "$cpus4 $before $*")
  interleaved cpus.txt "${commands[@]}"
  local t1 t2 t4
  t1=$(sed -n 1p cpus.txt)
  t2=$(sed -n 2p cpus.txt)
  t4=$(sed -n 3p cpus.txt)
  cpu_rows+=("$(printf '%-22s %s, %s, %s: 2 cpus %s (goal <= 0.60), 4 cpus %s (goal <= %s)' \
    "$label:" "$(secs "$t1")" "$(secs "$t2")" "$(secs "$t4")" "$(ratio "$t2" "$t1")" \
    "$(ratio "$t4" "$t1")" "$goal4")")
  if [[ -n $before ]]; then
    t1=$(sed -n 4p cpus.txt)
    t2=$(sed -n 5p cpus.txt)
    t4=$(sed -n 6p cpus.txt)
    cpu_rows+=("$(printf '%-22s %s, %s, %s: 2 cpus %s, 4 cpus %s' "  before:" "$(secs "$t1")" \
      "$(secs "$t2")" "$(secs "$t4")" "$(ratio "$t2" "$t1")" "$(ratio "$t4" "$t1")")")
  fi
}
cpu_race "2-D polyline" 0.40 MIXED.TXT
cpu_race "2-D polyline, padded" 0.40 PADDED.TXT
cpu_race "3-D nodes" 0.45 -3 -n MIXED3.TXT
cpu_race "3-D blocks" 0.45 -3 -b blk MIXED3.TXT
cpu_race "scale to fit" 0.45 -sax MIXED.TXT

# Many mid-size files: below the size where workers repay their start, each takes the loop, and
# the run must be no slower on 4 cpus than on one; a little above it, the workers must gain.
files_race() {  # label, folder, lines a file, files
  local label=$1 folder=$2 count=$3 files=$4 i
  mkdir -p "$folder"
  if [[ ! -f $folder/.made.$count.$files ]]; then
    rm -f "$folder"/*.TXT "$folder"/.made.*
    head -n "$count" MIXED.TXT >"$folder/F1.TXT"
    for ((i = 2; i <= files; ++i)); do cp "$folder/F1.TXT" "$folder/F$i.TXT"; done
    touch "$folder/.made.$count.$files"
  fi
  echo "== $label on 1 and 4 cpus, in turn" >&2
  (cd "$folder" && clean='rm -f *.SCR' && interleaved ../files.txt "$cpus1 $plottex *.TXT" \
    "$cpus4 $plottex *.TXT" && rm -f ./*.SCR)
  local t1 t4
  t1=$(sed -n 1p files.txt)
  t4=$(sed -n 2p files.txt)
  cpu_rows+=("$(printf '%-22s %s, 4 cpus %s: %s' "$label:" "$(secs "$t1")" "$(secs "$t4")" \
    "$(ratio "$t4" "$t1")")")
}
files_race "200 files of 270 KB" MIDSIZE 11600 200
files_race "40 files of 1.3 MB" ABOVE 56000 40

if ((cpus_only)); then
  echo "plottex $(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo '?'), $(date -u '+%Y-%m-%d %H:%M UTC'), medians of $runs rounds"
  echo "cpus (1, 2, 4 cpus: ${cpu_list[*]:0:4}; medians, ratios to one cpu):"
  printf '  %s\n' "${cpu_rows[@]}"
  $clean
  exit 0
fi

echo "== a tiny file, start to exit" >&2
hyperfine -N --style basic --warmup 20 --runs 300 --prepare 'rm -f TINY.SCR' \
  --export-csv tiny.csv "$pin $plottex TINY.TXT" "$pin /bin/true" >&2
t_tiny=$(ratio "$(median tiny.csv 0)" "$(median tiny.csv 1)")

peak() {  # taskset prefix (or nothing: every cpu), input: peak resident KiB of its conversion
  rm -f "${2%.TXT}.SCR"
  /usr/bin/time -f %M -o peak.txt $1 "$plottex" "$2" >/dev/null
  rm -f "${2%.TXT}.SCR"
  cat peak.txt
}
generate SMALL.TXT 45000 --seed 3
mem_small=$(peak "$pin" SMALL.TXT)
mem_small_all=$(peak "" SMALL.TXT)
mem_big="(skipped)"
mem_big_all="(skipped)"
if ((!quick)); then
  generate LARGE.TXT 45000000 --seed 4  # about 1 GB
  mem_big="$(peak "$pin" LARGE.TXT) KiB for $(stat -c %s LARGE.TXT) bytes"
  mem_big_all="$(peak "" LARGE.TXT) KiB"
  rm -f LARGE.TXT .LARGE.TXT.*
fi
$clean

echo
echo "plottex figures, $(date -u '+%Y-%m-%d %H:%M UTC'), pinned to core $core"
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores," \
  "$(free -g | awk '/Mem:/ { print $2 }') GiB, $(uname -sr)"
echo "plottex $(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo '?'), medians of $runs runs"
echo "2-D polyline:   plottex $(secs "$t_plottex") ($(rate "$bytes" "$t_plottex")), awk" \
  "$(secs "$t_awk"), cp $(secs "$t_cp")"
echo "  vs awk:       $(ratio "$t_awk" "$t_plottex") x as fast     (goal >= 15)"
echo "  vs cp:        $(ratio "$t_cp" "$t_plottex") of its speed   (goal >= 0.5)"
if [[ -n $t_awk3 ]]; then
  echo "3-D blocks:     plottex $(secs "$t_block") ($(rate "$bytes3" "$t_block")), awk $(secs "$t_awk3"):" \
    "$(ratio "$t_awk3" "$t_block") x as fast (goal >= 10)"
else
  echo "3-D blocks:     plottex $(secs "$t_block") ($(rate "$bytes3" "$t_block")), awk skipped (--quick)"
fi
echo "scale to fit:   $t_fit x the time of the plain conversion (goal <= 2.2)"
echo "tiny file:      $t_tiny x the time of /bin/true (goal <= 3)"
echo "peak memory:    $mem_small KiB for $(stat -c %s SMALL.TXT) bytes; $mem_big (goal <= 8192 KiB, flat)"
echo "  every cpu:    $mem_small_all KiB and $mem_big_all ($(nproc) cpus; goal <= 8192 KiB, flat)"
echo "cpus (1, 2, 4 cpus: ${cpu_list[*]:0:4}; medians, ratios to one cpu):"
printf '  %s\n' "${cpu_rows[@]}"
