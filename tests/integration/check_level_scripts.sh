#!/bin/sh
# check_level_scripts.sh SOURCE_DIR: the level scenes (and their own text lines) are written by the
# scripts in tools/levels. Runs every script on a copy of the data and fails when a file it writes
# differs from the one in the tree, so an edit made to a scene by hand is not lost at the next rerun.
src="$1"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools" && cp -r "$src/tools/levels" "$work/tools/" && cp -r "$src/data" "$work/" || exit 1
for script in "$work"/tools/levels/*.py; do
  grep -q '^write(' "$script" || continue  # a module of helpers, not a level
  python3 "$script" > "$work/out.txt" 2>&1 || { echo "$(basename "$script") failed:"; cat "$work/out.txt"; exit 1; }
done
if ! diff -r -q "$src/data" "$work/data" > "$work/changed.txt"; then
  echo "these files differ from what tools/levels writes (edit the script and run it again):"
  cat "$work/changed.txt"
  diff -r "$src/data" "$work/data" | head -40
  exit 1
fi
