#!/usr/bin/env bash
# A crash of each kind leaves a backtrace in the run's log and tells the player where it is.
# Usage: crash_report_test.sh ZADIZU
set -uo pipefail
zadizu=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for kind in segv abort exception; do
    data="$work/$kind"
    mkdir -p "$data"
    echo "before the crash" >"$data/zadizu.log"
    "$zadizu" --crash "$kind" headless --data-dir "$data" 2>"$work/stderr"
    code=$?
    [ "$code" -ge 128 ] || { echo "$kind: exit $code, not a signal"; exit 1; }
    grep -q "the backtrace is in $data/zadizu.log" "$work/stderr" || { echo "$kind: player not told"; cat "$work/stderr"; exit 1; }
    head -1 "$data/zadizu.log" | grep -qx "before the crash" || { echo "$kind: log not kept"; exit 1; }
    grep -q "\[critical\] the game crashed" "$data/zadizu.log" || { echo "$kind: no report"; exit 1; }
    grep -q "in main" "$data/zadizu.log" || { echo "$kind: no symbolised backtrace"; cat "$data/zadizu.log"; exit 1; }
done
grep -q "crashed: SIGSEGV" "$work/segv/zadizu.log" && grep -q "crashed: SIGABRT" "$work/abort/zadizu.log" &&
    grep -q "nobody caught: a crash asked for" "$work/exception/zadizu.log"
