#!/usr/bin/env bash
# ./game.sh [ARGS...]      install what is missing, build, start the game (ARGS go to tarnel)
# ./game.sh test [ARGS]    the same set-up, then the whole test suite (ARGS go to ctest)
# ./game.sh bench          build and run the benchmarks, then one table of their goals (and JSON)
# ./game.sh bench --check  the same, failing when a ratio goal is missed (absolute times are shown only)
# PRESET=debug|asan ./game.sh test   picks another build
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"

"$root/tools/setup-deps.sh"

preset="${PRESET:-release}"
build="$root/build/$preset"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"  # JOBS=N caps the build on a shared machine

configure() {
  if [[ ! -f "$build/CMakeCache.txt" ]]; then
    echo "Configuring the $preset build in $build ..." >&2
    cmake --preset "$preset" >/dev/null
  fi
}

case "${1:-}" in
  test)
    shift
    configure
    # The release build makes the benchmarks too (not run), so none of them falls behind the code it
    # measures; the sanitizer and debug builds leave them out, as nothing of theirs is timed.
    targets=(all)
    [[ "$preset" == release ]] && targets+=(benchmarks)
    cmake --build "$build" -j "$jobs" --target "${targets[@]}"
    exec ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
    ;;
  bench)
    shift
    check=0
    if [[ "${1:-}" == "--check" ]]; then check=1; shift; fi
    configure
    cmake --build "$build" -j "$jobs" --target benchmarks
    # Every program prints its goals as "goal<TAB>..." lines; they are gathered into one table and JSON.
    goals="$build/bench-goals.tsv"
    : > "$goals"
    for b in "$build"/bench/bench_*; do
      [[ -x "$b" ]] || continue
      echo "== $(basename "$b")"
      # A goal line may follow the console reporter's colour codes on the same line: cut them off. The
      # copy to stderr appends, so output sent to a file is not cut short by the copy reopening it.
      "$b" "$@" | tee -a /dev/stderr | grep -o $'goal\t.*' >> "$goals" || true
    done 2>&1
    echo
    printf '%-64s %-12s %-14s %-14s %-7s %s\n' measure goal figure peer ratio met
    awk -F'\t' '{printf "%-64s %-12s %-14s %-14s %-7s %s\n", $2, $3, $4, $5, $6, $7}' "$goals"
    awk -F'\t' 'BEGIN {print "["} {printf "%s  {\"measure\": \"%s\", \"goal\": \"%s\", \"figure\": \"%s\", \"peer\": \"%s\", \"ratio\": \"%s\", \"met\": %s, \"kind\": \"%s\"}", (NR > 1 ? ",\n" : ""), $2, $3, $4, $5, $6, ($7 == "met" ? "true" : "false"), $8} END {print "\n]"}' "$goals" > "$build/bench-goals.json"
    echo "(also in $build/bench-goals.json)"
    if (( check )); then
      missed="$(awk -F'\t' '$8 == "ratio" && $7 != "met"' "$goals" | wc -l)"
      if (( missed > 0 )); then
        echo "bench --check: $missed ratio goal(s) missed" >&2
        exit 1
      fi
      echo "bench --check: every ratio goal met"
    fi
    ;;
  *)
    configure
    # The build's own chatter must not mix with the game's output, which a --script run prints for its
    # caller: the build speaks on stderr. On a terminal it shows its progress (the first build takes
    # minutes); otherwise only a failure is shown.
    if [[ -t 2 ]]; then
      if [[ ! -x "$build/app/tarnel" ]]; then
        echo "Building the game for the first time ($jobs jobs); this takes a few minutes ..." >&2
      fi
      cmake --build "$build" -j "$jobs" --target tarnel >&2
      echo "Starting the game ..." >&2
    elif ! log="$(cmake --build "$build" -j "$jobs" --target tarnel 2>&1)"; then
      printf '%s\n' "$log" >&2
      exit 1
    fi
    exec "$build/app/tarnel" "$@"
    ;;
esac
