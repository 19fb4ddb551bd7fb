#!/bin/sh
# run_fatal_report.sh TARNEL DATA: a recorded run stopped by a memory fault prints the log's last lines and
# the replay file's name to the terminal.
tarnel="$1"; data="$2"
rm -rf fatal && mkdir fatal
"$tarnel" --headless --scene Sandbox --frames 100000000 --data-dir "$data" --save-dir fatal/save \
  --record fatal/crash.replay 2> fatal/stderr.txt &
pid=$!
# The recording starts after the handlers are set; once its first frame is written, the fault comes.
for i in $(seq 1 200); do grep -q '^d 0' fatal/crash.replay 2>/dev/null && break; sleep 0.05; done
kill -SEGV $pid
wait $pid
cat fatal/stderr.txt
grep -q 'Tarnel stopped on a memory fault' fatal/stderr.txt &&
  grep -q 'The last lines of the log:' fatal/stderr.txt &&
  grep -q 'The whole log: .*fatal/save/tarnel.log' fatal/stderr.txt &&
  grep -q 'The replay of this run: fatal/crash.replay' fatal/stderr.txt
