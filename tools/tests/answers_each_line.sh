#!/bin/sh
# The runner answers every line of its script, in order, one line each, and
# then exits cleanly: the answers alone do not show a crash at the end.
# Usage: answers_each_line.sh <run-commands>
set -u
RUN="$1"
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
export XDG_DATA_HOME="$DATA"

printf '%s\n' '{"cmd": "Roster"}' '{"cmd": "log_error", "args": {"message": "x"}}' > "$DATA/script"
printf '%s\n' '{"err":"Command Roster not found"}' '{"ok":null}' > "$DATA/want"
"$RUN" < "$DATA/script" > "$DATA/got" 2> "$DATA/errors"
status=$?
failed=0
if [ "$status" -ne 0 ]; then
    echo "the runner exited with status $status"
    cat "$DATA/errors"
    failed=1
fi
if ! cmp -s "$DATA/want" "$DATA/got"; then
    echo "expected:"
    cat "$DATA/want"
    echo "got:"
    cat "$DATA/got"
    failed=1
fi
if ! grep -q '\] ui: x$' "$DATA/com.quennel.tovranepellmaw/logs/app.log"; then
    echo "log_error left no line in the log"
    failed=1
fi
exit $failed
