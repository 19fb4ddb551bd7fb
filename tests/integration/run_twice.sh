#!/bin/sh
# run_twice.sh NAME TARNEL ARGS...: plays the same run twice; both must succeed and print the same, byte for
# byte (standard output and the log together), each from an empty save folder.
name="$1"; shift
for run in 1 2; do
  rm -rf "save-$name"  # each run starts from no saved game and no settings
  "$@" --save-dir "save-$name" > "$name-$run.txt" 2>&1 || { cat "$name-$run.txt"; exit 1; }
done
if ! cmp -s "$name-1.txt" "$name-2.txt"; then
  echo "two runs of one seed differ:"
  diff "$name-1.txt" "$name-2.txt" | head -40
  exit 1
fi
