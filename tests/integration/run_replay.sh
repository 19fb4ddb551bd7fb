#!/bin/sh
# run_replay.sh TARNEL DATA SCRIPT: plays SCRIPT headless with --record, then the recording with --replay in
# the same (emptied) save folder, and expects the console's dump at the end of both to be the same bytes.
set -u
tarnel="$1"; data="$2"; script="$3"
dir=replay-run; rm -rf "$dir"; mkdir -p "$dir"
common="--headless --data-dir $data --save-dir $dir/save"
"$tarnel" $common --scene Sandbox --seed 1 --clock 2026-01-01T12:00:00 --record "$dir/walk.replay" \
  --script "$script" > "$dir/recorded.txt" 2>&1 || { cat "$dir/recorded.txt"; echo "the recorded run failed"; exit 1; }
rm -rf "$dir/save"
echo dump | "$tarnel" $common --replay "$dir/walk.replay" --script - > "$dir/replayed.txt" 2>&1 ||
  { cat "$dir/replayed.txt"; echo "the replay failed"; exit 1; }
sed -n '/^{/,$p' "$dir/recorded.txt" > "$dir/recorded.json"
sed -n '/^{/,$p' "$dir/replayed.txt" > "$dir/replayed.json"
[ -s "$dir/recorded.json" ] || { echo "no dump in the recorded run"; exit 1; }
grep -q '^replayed 3600 frames' "$dir/replayed.txt" || { cat "$dir/replayed.txt" | head -3; echo "not a minute"; exit 1; }
cmp "$dir/recorded.json" "$dir/replayed.json" || { diff "$dir/recorded.json" "$dir/replayed.json" | head -20; exit 1; }
echo "the replay of $(grep -c . "$dir/walk.replay") lines ends in the same state"
