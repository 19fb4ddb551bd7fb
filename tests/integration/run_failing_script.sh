#!/bin/sh
# run_failing_script.sh SCRIPT TARNEL ARGS...: every command of the script is a mistake. Each runs on
# its own and must end with exit code 1 (not 0, not a crash) and an error line.
script="$1"; shift
status=0
grep -v '^#\|^$' "$script" > commands.txt
while IFS= read -r command; do
  out=$(printf '%s\n' "$command" | "$@" --script - 2>&1); code=$?
  if [ "$code" -ne 1 ] || ! printf '%s\n' "$out" | grep -q '^\[error\]\|^EXPECT FAILED'; then
    printf 'NOT REPORTED (exit code %s): %s\n%s\n' "$code" "$command" "$out"
    status=1
  fi
done < commands.txt
exit $status
