#!/usr/bin/env bash
# The test command as a busy machine runs it: a fresh clone of this
# checkout's commit (what is committed, nothing else) in a temporary folder
# runs scripts/test while busy loops, at normal priority, keep every core it
# may use occupied; the wall time of each run is printed. With a count it
# runs that many times in a row, each on a fresh clone, and stops at the first
# failure. A command after the count replaces scripts/test (for a short trial).
#   --cores N  the command and its busy loops are held to N cores (the first N
#              this shell may use), so a machine of N cores is what the tests
#              see: nproc, and every -j taken from it, answers N.
#   --load K   K busy loops a core instead of one.
# Usage: tools/test_under_load.sh [--cores N] [--load K] [runs] [command...]
# Example: tools/test_under_load.sh --cores 2 --load 2 3
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
usage() {
  echo "usage: tools/test_under_load.sh [--cores N] [--load K] [runs] [command...]" >&2
  exit 2
}
is_count() { case "$1" in '' | *[!0-9]* | 0*) return 1 ;; esac; }

want_cores=""
load=1
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) [ $# -ge 2 ] && is_count "$2" || usage; want_cores=$2; shift 2 ;;
    --load) [ $# -ge 2 ] && is_count "$2" || usage; load=$2; shift 2 ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
  esac
done
runs="${1:-1}"
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- scripts/test
case "$runs" in '' | *[!0-9]*) usage ;; esac

# The cores this shell may run on, one a line, from a list such as "0-3,6".
allowed=()
IFS=, read -ra parts <<<"$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)"
for part in "${parts[@]}"; do
  if [[ $part == *-* ]]; then
    allowed+=($(seq "${part%-*}" "${part#*-}"))
  else
    allowed+=("$part")
  fi
done
pin=()
if [ -n "$want_cores" ]; then
  if [ "$want_cores" -gt "${#allowed[@]}" ]; then
    echo "tools/test_under_load.sh: $want_cores cores asked for, ${#allowed[@]} to be had" >&2
    exit 2
  fi
  command -v taskset >/dev/null || { echo "tools/test_under_load.sh: --cores needs taskset" >&2; exit 2; }
  allowed=("${allowed[@]:0:$want_cores}")
  list=$(IFS=,; echo "${allowed[*]}")
  pin=(taskset -c "$list")
fi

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

# Each loop held to its own core when the cores are chosen, so every one of
# them carries the same load; otherwise as the scheduler spreads them.
for core in "${allowed[@]}"; do
  for _ in $(seq "$load"); do
    if [ ${#pin[@]} -gt 0 ]; then
      taskset -c "$core" sh -c 'while :; do :; done' &
    else
      sh -c 'while :; do :; done' &
    fi
    busy+=("$!")
  done
done
echo "# ${#busy[@]} busy loops on ${#allowed[@]} cores$([ ${#pin[@]} -gt 0 ] && echo " (${pin[2]}, the command held to them)"); testing $commit"

for run in $(seq "$runs"); do
  clone="$work/run-$run"
  git clone --quiet --no-hardlinks "$repo" "$clone"
  git -C "$clone" checkout --quiet --detach "$commit"
  start=$(date +%s)
  status=0
  (cd "$clone" && "${pin[@]}" "$@") || status=$?
  took=$(($(date +%s) - start))
  printf '# run %d of %d: %s after %dm%02ds of wall time\n' "$run" "$runs" \
    "$([ "$status" -eq 0 ] && echo passed || echo "FAILED ($status)")" $((took / 60)) $((took % 60))
  if [ "$status" -ne 0 ]; then
    keep="$clone"
    exit "$status"
  fi
  rm -rf "$clone"
done
