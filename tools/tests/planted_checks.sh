# Shared by the tests that plant faults in a scratch copy of the source tree
# and run a check over it once: each plant names what its refusal must match,
# and the run is judged as a whole. Sourced after WORK, failed and check().

# expect <name> <pattern the refusal must match>, read once every plant is in
: >"$WORK/expected"
expect() {
    printf '%s\t%s\n' "$1" "$2" >>"$WORK/expected"
}

# judge_plants <what may not be refused besides the plants>: the check must
# fail, refuse every plant, and refuse nothing else.
judge_plants() {
    if out=$(check); then
        echo "FAIL the planted tree: the check passed"
        failed=1
    fi
    printf '%s\n' "$out" >"$WORK/refused"
    while IFS='	' read -r name pattern; do
        if ! grep -Eq "$pattern" "$WORK/refused"; then
            echo "FAIL $name: not refused as expected; got: $out"
            failed=1
        fi
    done <"$WORK/expected"
    cut -f2 "$WORK/expected" >"$WORK/patterns"
    if grep -Ev -f "$WORK/patterns" "$WORK/refused" >"$WORK/others"; then
        echo "FAIL $1:"
        cat "$WORK/others"
        failed=1
    fi
}
