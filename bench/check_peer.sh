#!/usr/bin/env bash
# The awk peer of compare.sh must write exactly what plottex writes, or the race compares
# different work: checks both on generated files (2-D polylines, 3-D blocks).
#   check_peer.sh PLOTTEX GEN_POINTS
set -euo pipefail
plottex=$(realpath "$1")
gen=$(realpath "$2")
peer="$(cd "$(dirname "$0")" && pwd)/peer.awk"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$gen" --lines 60000 --seed 7 >MIXED.TXT
"$gen" --lines 60000 --seed 8 --3d >MIXED3.TXT
: >BLK.DWG
"$plottex" MIXED.TXT >/dev/null </dev/null
"$plottex" -3 -b blk MIXED3.TXT >/dev/null </dev/null
mawk -f "$peer" MIXED.TXT >PEER.SCR
mawk -f "$peer" -v three_d=1 -v block=BLK MIXED3.TXT >PEER3.SCR
status=0
cmp MIXED.SCR PEER.SCR || status=1
cmp MIXED3.SCR PEER3.SCR || status=1
# Every layout of the generator is in the file, so the check covers them all.
for pattern in '^[0-9-]*[.0-9]*,[0-9-]' '^[0-9-][.0-9]* [0-9-]' $'\t' '^"' "^'" $'\r$'; do
  grep -q -- "$pattern" MIXED.TXT || { echo "no line matches $pattern"; status=1; }
done
((status == 0)) && echo "the awk peer writes the same bytes as plottex"
exit $status
