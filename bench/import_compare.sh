#!/usr/bin/env bash
# Races plottex-import on a comma export with a header (point, northing, easting, elevation,
# code) against the awk one-liner a user writes for the same job,
#   awk -F, 'NR>1{print $3","$2","$4}'
# and plottex-import on the plain x,y,z file that results against plottex converting that file
# (a 2-D polyline, which reads two numbers a line, and 3-D nodes, which read all three), whole
# processes pinned to one core; prints the ratios and the peak memory of plottex-import
# for 1 MB and 1 GB exports (every cpu; --core N takes cores N to N + 3 for the cpu runs). A GPS
# track (latitude, longitude, elevation) projected with --to utm is raced too, once in decimal
# degrees and once with the same points in degrees, minutes and seconds with hemisphere letters
# (47°22'15.20"N), the slow way of the reading. Then plottex-import on 1, 2 and 4 cpus on the
# export, the plain file and the export projected with --to (its ratios to one cpu), plottex's
# 2-D polyline on 4 cpus, and what a user would use instead: ogr2ogr (Debian's gdal-bin,
# installed when missing) on the export and on the projected export, and cs2cs on the
# projection. Builds what it needs from this checkout first.
#
#   bench/import_compare.sh [--lines N] [--runs N] [--core N] [--dir DIR] [--quick]
#                           [--before PLOTTEX_IMPORT] [--config BUILD_TYPE]
#   bench/import_compare.sh --check PLOTTEX_IMPORT   (the one-liner writes the same bytes)
#
# --quick skips the 1 GB memory check; --before races another build of plottex-import on the
# export and on the plain file in the same run, for a paired comparison (build it with the same
# --config, RelWithDebInfo by default). The generated files stay in DIR
# (default: a folder in the system's temporary directory) for the next run.
set -euo pipefail

# plottex shows its screens only on a console: run detached from any, as a batch job does.
if [[ -z ${PLOTTEX_BENCH_DETACHED:-} ]] && (: </dev/tty) 2>/dev/null; then
  PLOTTEX_BENCH_DETACHED=1 exec setsid -w "$0" "$@" </dev/null
fi

one_liner='NR>1{print $3","$2","$4}'
# A reproducible export: mawk's generator with a fixed seed, three decimals a number.
generate() {  # lines
  mawk -v lines="$1" 'BEGIN {
    srand(21); print "Point,Northing,Easting,Elevation,Code"
    for (i = 1; i <= lines; ++i)
      printf "%d,%.3f,%.3f,%.3f,%s\n", i, 5600000 + rand() * 20000, 500000 + rand() * 20000,
             300 + rand() * 200, rand() < 0.5 ? "MH" : "TREE"
  }'
}

# The same track in decimal degrees (form dd) or in degrees, minutes and seconds (form dms).
generate_track() {  # lines, form
  mawk -v lines="$1" -v form="$2" 'BEGIN {
    srand(22); print "lat,lon,ele"
    for (i = 1; i <= lines; ++i) {
      lat = 47 + rand() * 0.5; lon = 8 + rand() * 0.5; ele = 400 + rand() * 100
      if (form == "dd") { printf "%.7f,%.7f,%.1f\n", lat, lon, ele; continue }
      s = int(lat * 360000 + 0.5); t = int(lon * 360000 + 0.5)  # hundredths of a second
      printf "%d\302\260%02d\047%05.2f\"N,%d\302\260%02d\047%05.2f\"E,%.1f\n", int(s / 360000), int(s % 360000 / 6000), s % 6000 / 100, int(t / 360000), int(t % 360000 / 6000), t % 6000 / 100, ele
    }
  }'
}

if [[ ${1:-} == --check ]]; then
  import=$(realpath "$2")
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work"
  generate 20000 >EXPORT.CSV
  "$import" -q EXPORT.CSV
  mawk -F, "$one_liner" EXPORT.CSV >AWK.XYZ
  cmp EXPORT.xyz AWK.XYZ && echo "the one-liner writes the same bytes as plottex-import"
  exit
fi

repo=$(cd "$(dirname "$0")/.." && pwd)
lines=10000000
runs=5
core=1
work="${TMPDIR:-/tmp}/plottex_import_bench"
quick=0
before=""
config=RelWithDebInfo
while (($#)); do
  case "$1" in
    --lines) lines=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --core) core=$2; shift 2 ;;
    --dir) work=$2; shift 2 ;;
    --quick) quick=1; shift ;;
    --before) before=$(realpath "$2"); shift 2 ;;
    --config) config=$2; shift 2 ;;
    *) sed -n '2,22p' "$0"; exit 2 ;;
  esac
done
for tool in hyperfine /usr/bin/time mawk taskset cmake; do
  command -v "$tool" >/dev/null || { echo "import_compare.sh needs $tool (Debian: apt-get install hyperfine time mawk util-linux cmake)"; exit 2; }
done

build="$repo/build-bench"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE="$config" -DPLOTTEX_TESTS=OFF >/dev/null
cmake --build "$build" --target plottex plottex-import -j"$(nproc)" >/dev/null
import="$build/plottex-import"
plottex="$build/plottex"
mkdir -p "$work"
cd "$work"

made() {  # name, lines[, form]: the export (a track of the form), made once per size
  [[ -f $1 && -f .$1.$2 ]] && return
  rm -f ".$1".*
  if (($# == 3)); then generate_track "$2" "$3" >"$1"; else generate "$2" >"$1"; fi
  touch ".$1.$2"
}
made EXPORT.CSV "$lines"
track_lines=$((lines / 10))  # PROJ's projection is most of a track's time
made TRACK_DD.CSV "$track_lines" dd
made TRACK_DMS.CSV "$track_lines" dms
bytes=$(stat -c %s EXPORT.CSV)

pin="taskset -c $core"
clean='rm -f EXPORT.xyz AWK.XYZ PLAIN.xyz PLAIN.SCR TRACK_DD.xyz TRACK_DMS.xyz'
# The build before, when given, runs next to this one's run on the same file, so that a machine
# whose speed drifts moves both alike.
commands=("$pin $import -q EXPORT.CSV")
[[ -z $before ]] || commands+=("$pin $before -q EXPORT.CSV")
commands+=("$pin sh one_liner.sh" "$pin $import -q PLAIN.TXT")
[[ -z $before ]] || commands+=("$pin $before -q PLAIN.TXT")
commands+=("$pin $plottex PLAIN.TXT" "$pin $plottex -3 -n PLAIN.TXT")
commands+=("$pin $import -q --to utm TRACK_DD.CSV" "$pin $import -q --to utm TRACK_DMS.CSV")
[[ -z $before ]] || commands+=("$pin $before -q --to utm TRACK_DD.CSV")
$clean
$import -q EXPORT.CSV
mawk -F, "$one_liner" EXPORT.CSV >AWK.XYZ
cmp -s EXPORT.xyz AWK.XYZ || { echo "the one-liner and plottex-import differ"; exit 1; }
cp EXPORT.xyz PLAIN.TXT  # the plain x,y,z file, kept apart from the race's own output

median() {  # csv, command index (0-based): the median seconds
  awk -F, -v row=$(($2 + 2)) 'NR == row { print $4 }' "$1"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "== $lines lines, $bytes bytes, one core" >&2
printf "mawk -F, '%s' EXPORT.CSV >AWK.XYZ\n" "$one_liner" >one_liner.sh
hyperfine -N --style basic --warmup 1 --runs "$runs" --prepare "$clean" \
  --export-csv import.csv "${commands[@]}" >&2
# The medians in the order of the commands.
medians=()
for ((i = 0; i < ${#commands[@]}; ++i)); do medians+=("$(median import.csv "$i")"); done
t_import=${medians[0]}
b=0  # the build before's rows shift the ones after them
[[ -z $before ]] || { t_before_export=${medians[1]}; b=1; }
t_awk=${medians[1 + b]}
t_plain=${medians[2 + b]}
[[ -z $before ]] || { t_before=${medians[3 + b]}; b=2; }
t_plottex=${medians[3 + b]}
t_plottex3=${medians[4 + b]}
t_dd=${medians[5 + b]}
t_dms=${medians[6 + b]}
[[ -z $before ]] || t_before_dd=${medians[7 + b]}

peak() {  # file: the peak resident memory of importing it, in MiB
  rm -f PEAK.xyz
  /usr/bin/time -f %M "$import" -q -o PEAK.xyz "$1" 2>&1 >/dev/null | awk '{ printf "%.1f", $1 / 1024 }'
  rm -f PEAK.xyz
}
head -c 1000000 EXPORT.CSV | sed '$d' >SMALL.CSV
m_small=$(peak SMALL.CSV)
m_big=""
if ((!quick)); then
  made BIG.CSV 23500000
  m_big=$(peak BIG.CSV)
fi

printf '\n%s, %s\n' "$(date -u '+%Y-%m-%d %H:%M UTC')" "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
printf '| what | time | ratio |\n|---|---|---|\n'
printf '| plottex-import, the export | %.3f s | 1 |\n' "$t_import"
printf '| the awk one-liner, the export | %.3f s | plottex-import %s x as fast |\n' "$t_awk" "$(ratio "$t_awk" "$t_import")"
printf '| plottex-import, the plain x,y,z file | %.3f s | |\n' "$t_plain"
printf '| plottex, the plain file, 2-D polyline | %.3f s | plottex-import takes %s x its time |\n' "$t_plottex" "$(ratio "$t_plain" "$t_plottex")"
printf '| plottex -3 -n, the plain file, 3-D nodes | %.3f s | plottex-import takes %s x its time |\n' "$t_plottex3" "$(ratio "$t_plain" "$t_plottex3")"
if [[ -n $before ]]; then
  printf '| the build before, the export | %.3f s | plottex-import takes %s x its time |\n' "$t_before_export" "$(ratio "$t_import" "$t_before_export")"
  printf '| the build before, the plain file | %.3f s | plottex-import takes %s x its time |\n' "$t_before" "$(ratio "$t_plain" "$t_before")"
fi
printf '| plottex-import --to utm, a track of %s lines in decimal degrees | %.3f s | 1 |\n' "$track_lines" "$t_dd"
printf '| the same track in degrees, minutes and seconds | %.3f s | %s x the time of decimal degrees |\n' "$t_dms" "$(ratio "$t_dms" "$t_dd")"
[[ -z $before ]] || printf '| the build before, the track in decimal degrees | %.3f s | plottex-import takes %s x its time |\n' "$t_before_dd" "$(ratio "$t_dd" "$t_before_dd")"
printf '\npeak resident memory of plottex-import, every cpu: %s MiB for 1 MB' "$m_small"
[[ -n $m_big ]] && printf ', %s MiB for 1 GB' "$m_big"
printf '\n'

# On every cpu: the same three inputs on 1, 2 and 4 cpus, in one run.
from=EPSG:25832
to=EPSG:25833
cpus=("$core" "$core-$((core + 1))" "$core-$((core + 3))")
commands=()
for set in "${cpus[@]}"; do
  commands+=("taskset -c $set $import -q EXPORT.CSV" "taskset -c $set $import -q PLAIN.TXT"
             "taskset -c $set $import -q --from $from --to $to EXPORT.CSV")
done
commands+=("taskset -c ${cpus[2]} $plottex PLAIN.TXT")
hyperfine -N --style basic --warmup 1 --runs "$runs" --prepare "$clean" \
  --export-csv cpus.csv "${commands[@]}" >&2
medians=()
for ((i = 0; i < ${#commands[@]}; ++i)); do medians+=("$(median cpus.csv "$i")"); done
peak_on() {  # cpus, file: the peak resident memory of importing it on those cpus, in MiB
  rm -f PEAK.xyz
  /usr/bin/time -f %M taskset -c "$1" "$import" -q -o PEAK.xyz "$2" 2>&1 >/dev/null |
    awk '{ printf "%.1f", $1 / 1024 }'
  rm -f PEAK.xyz
}
printf '\n| plottex-import | 1 cpu | 2 cpus | 4 cpus |\n|---|---|---|---|\n'
names=("the export" "the plain x,y,z file" "the export, --to $to")
for ((k = 0; k < 3; ++k)); do
  one=${medians[k]}
  printf '| %s | %.3f s | %.3f s (%s) | %.3f s (%s) |\n' "${names[k]}" "$one" \
    "${medians[3 + k]}" "$(ratio "${medians[3 + k]}" "$one")" \
    "${medians[6 + k]}" "$(ratio "${medians[6 + k]}" "$one")"
done
printf '| plottex, the plain file, 2-D polyline | | | %.3f s (plottex-import %s x its time) |\n' \
  "${medians[9]}" "$(ratio "${medians[7]}" "${medians[9]}")"
printf '\npeak resident memory on 4 cpus: %s MiB for 1 MB' "$(peak_on "${cpus[2]}" SMALL.CSV)"
[[ -n $m_big ]] && printf ', %s MiB for 1 GB' "$(peak_on "${cpus[2]}" BIG.CSV)"
printf ', %s MiB projecting 1 MB\n' "$(
  rm -f PEAK.xyz
  /usr/bin/time -f %M taskset -c "${cpus[2]}" "$import" -q --from $from --to $to -o PEAK.xyz \
    SMALL.CSV 2>&1 >/dev/null | awk '{ printf "%.1f", $1 / 1024 }'
  rm -f PEAK.xyz)"

# What a user would use instead, on 200,000 points of the export, one cpu each.
if ! command -v ogr2ogr >/dev/null; then
  if [[ $(id -u) == 0 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y gdal-bin >/dev/null
  else
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y gdal-bin >/dev/null
  fi
fi
head -n 200001 EXPORT.CSV >SMALL_EXPORT.CSV
head -n 200000 PLAIN.TXT | tr ',' ' ' >SMALL_XY.TXT
ogr='ogr2ogr -f CSV -oo X_POSSIBLE_NAMES=Easting -oo Y_POSSIBLE_NAMES=Northing -lco GEOMETRY=AS_XY'
rivals=("$pin $import -q -o SMALL.xyz SMALL_EXPORT.CSV"
        "$pin $ogr OGR.CSV SMALL_EXPORT.CSV"
        "$pin $import -q --from $from --to $to -o SMALL.xyz SMALL_EXPORT.CSV"
        "$pin $ogr -s_srs $from -t_srs $to OGR.CSV SMALL_EXPORT.CSV"
        "$pin sh cs2cs.sh")
printf 'cs2cs -f %%.3f %s %s <SMALL_XY.TXT >CS2CS.TXT\n' "$from" "$to" >cs2cs.sh
hyperfine -N --style basic --warmup 1 --runs "$runs" --prepare 'rm -rf SMALL.xyz OGR.CSV CS2CS.TXT' \
  --export-csv rivals.csv "${rivals[@]}" >&2
medians=()
for ((i = 0; i < ${#rivals[@]}; ++i)); do medians+=("$(median rivals.csv "$i")"); done
printf '\n| 200,000 points, one cpu | time | ratio |\n|---|---|---|\n'
printf '| plottex-import, the export | %.3f s | |\n' "${medians[0]}"
printf '| ogr2ogr CSV to CSV | %.3f s | plottex-import %s x as fast |\n' "${medians[1]}" "$(ratio "${medians[1]}" "${medians[0]}")"
printf '| plottex-import --to %s | %.3f s | |\n' "$to" "${medians[2]}"
printf '| ogr2ogr -t_srs %s | %.3f s | plottex-import %s x as fast |\n' "$to" "${medians[3]}" "$(ratio "${medians[3]}" "${medians[2]}")"
printf '| cs2cs, the points alone | %.3f s | plottex-import %s x as fast |\n' "${medians[4]}" "$(ratio "${medians[4]}" "${medians[2]}")"
rm -f SMALL.xyz OGR.CSV CS2CS.TXT SMALL_EXPORT.CSV SMALL_XY.TXT
