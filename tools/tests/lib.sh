# What the runner scripts share, sourced by each: a scratch folder that goes
# away at exit, the data folder inside it, and "command => pattern" phases
# run through one runner process each.
# Needs RUN (the runner) set before it is sourced.

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# The data folder; a script may point it elsewhere between phases.
DATA="$WORK"
failed=0

# Rewrites an answer before it is matched; a script may replace it.
answer_filter() { cat; }

# Runs the "command => pattern" lines of standard input in one runner process
# on $DATA and checks each answer against its extended regular expression.
# The answers stay in $WORK/got for further checks.
phase() {
    export XDG_DATA_HOME="$DATA" HOME="$DATA"
    cat > "$WORK/phase"
    sed 's/ => .*//' "$WORK/phase" > "$WORK/cmds"
    sed 's/^.* => //' "$WORK/phase" > "$WORK/want"
    "$RUN" < "$WORK/cmds" > "$WORK/got"
    status=$?
    if [ "$status" -ne 0 ]; then
        echo "the runner exited with status $status"
        failed=1
    fi
    n=0
    while IFS= read -r want <&3; do
        n=$((n + 1))
        got=$(sed -n "${n}p" "$WORK/got" | answer_filter)
        if ! printf '%s\n' "$got" | grep -Eq -- "$want"; then
            echo "answer $n: expected /$want/"
            echo "     got: $(printf '%s' "$got" | cut -c1-400)"
            failed=1
        fi
    done 3< "$WORK/want"
}

# The nth answer of the last phase.
answer() { sed -n "$1p" "$WORK/got"; }

# Ends the script: its status says whether every check held.
finish() {
    if [ $failed -ne 0 ]; then
        echo "FAILED"
        exit 1
    fi
    echo "all answers as expected"
}
