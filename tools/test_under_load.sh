#!/usr/bin/env bash
# The test command as a busy machine runs it: a fresh clone of this
# checkout's commit (what is committed, nothing else) in a temporary folder
# runs scripts/test while one busy loop a core, at normal priority, keeps
# every core occupied; the wall time of each run is printed. With a count it
# runs that many times in a row, each on a fresh clone, and stops at the first
# failure. A command after the count replaces scripts/test (for a short trial).
# Usage: tools/test_under_load.sh [runs] [command...]
# Example: tools/test_under_load.sh 3
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-1}"
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- scripts/test
case "$runs" in
  '' | *[!0-9]*) echo "usage: tools/test_under_load.sh [runs] [command...]"; exit 2 ;;
esac
commit="$(git -C "$repo" rev-parse HEAD)"
work="$(mktemp -d)"
busy=()
keep=""
cleanup() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  # A failed run's clone stays for a look at what failed.
  if [ -n "$keep" ]; then echo "# the failed run's clone: $keep"; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

cores="$(nproc)"
for _ in $(seq "$cores"); do
  sh -c 'while :; do :; done' &
  busy+=("$!")
done
echo "# $cores busy loops running; testing $commit"

for run in $(seq "$runs"); do
  clone="$work/run-$run"
  git clone --quiet --no-hardlinks "$repo" "$clone"
  git -C "$clone" checkout --quiet --detach "$commit"
  start=$(date +%s)
  status=0
  (cd "$clone" && "$@") || status=$?
  took=$(($(date +%s) - start))
  printf '# run %d of %d: %s after %dm%02ds of wall time\n' "$run" "$runs" \
    "$([ "$status" -eq 0 ] && echo passed || echo "FAILED ($status)")" $((took / 60)) $((took % 60))
  if [ "$status" -ne 0 ]; then
    keep="$clone"
    exit "$status"
  fi
  rm -rf "$clone"
done
