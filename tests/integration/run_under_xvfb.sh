#!/bin/sh
# run_under_xvfb.sh OUTPUT COMMAND...: runs a windowed command on a private X server (Mesa's software
# rasteriser) and expects it to write OUTPUT. Exit 77 (skipped) only where no X server can start; a
# failing command fails the test.
output="$1"; shift
command -v xvfb-run >/dev/null || exit 77
rm -f "$output"
for attempt in 1 2 3; do
  log=$(xvfb-run -a -s '-screen 0 1280x720x24' "$@" 2>&1); code=$?
  printf '%s\n' "$log" | grep -v '^ALSA lib\|^AL lib'
  # Parallel tests may race for the same server number; another try gets another one.
  if printf '%s\n' "$log" | grep -q 'Xvfb failed to start\|Server is already active'; then
    sleep 1
    continue
  fi
  [ "$code" -eq 0 ] || exit 1
  [ -f "$output" ] || { echo "no $output written"; exit 1; }
  exit 0
done
echo "no X server could start"
exit 77
