#!/usr/bin/env bash
# Runs the program with the fault named and passes when it failed with the sanitizer's report:
# directly, as every test program runs, or started by a screen test, whose programs write their
# reports into the private home where the end of the screen test looks for them.
# Usage: finding.sh <faults program> <fault> <report pattern> [screen]
set -uo pipefail
program="$1" fault="$2" pattern="$3" how="${4:-direct}"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT

if [ "$how" = screen ]; then
  # A screen test whose own checks all pass; only the finding of the program it started fails it.
  bash -c 'source "$1"; start_private_x_server sanitizer; "$2" "$3" >/dev/null 2>&1; exit 0' \
    screen "$(dirname "${BASH_SOURCE[0]}")/../screens/xserver.sh" "$program" "$fault" >"$out" 2>&1
else
  "$program" "$fault" >"$out" 2>&1
fi
status=$?

[ "$status" -ne 77 ] || { cat "$out"; exit 77; }
[ "$status" -ne 0 ] || { echo "the fault did not fail its test"; cat "$out"; exit 1; }
grep -q -- "$pattern" "$out" || { echo "failed (status $status) without a report like: $pattern"; cat "$out"; exit 1; }
echo "failed with status $status and the report"
