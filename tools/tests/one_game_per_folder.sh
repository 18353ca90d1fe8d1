#!/bin/sh
# One running game per data folder: while a runner holds a save open, a
# second runner, a bridge and (when given, on a virtual display) a window on
# the same data folder each say that the game is already running and exit,
# and not one file of the folder changes.
# Usage: one_game_per_folder.sh <run-commands> <tovrane-bridge> [<tovrane-pellmaw>]
set -u
RUN="$1"
BRIDGE="$2"
WINDOW="${3:-}"
DATA=$(mktemp -d)
first=""
xvfb=""
cleanup() {
    [ -n "$first" ] && kill "$first" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$DATA"
}
trap cleanup EXIT
export XDG_DATA_HOME="$DATA/xdg"
FOLDER="$XDG_DATA_HOME/com.quennel.tovranepellmaw"
failed=0
# Bounds on waits scale by the test script's time factor (4 when unset).
TRIES=$(awk -v f="${TP_TEST_TIME_FACTOR:-4}" 'BEGIN { printf "%d", 100 * f }')

fail() {
    echo "$1"
    failed=1
}

# Every entry of the data folder with its size and last change.
snapshot() { (cd "$FOLDER" && find . -printf '%p %y %s %T@\n' | sort); }

# waits up to ten seconds times the factor for <file> to hold <count> lines
wait_lines() {
    tries=0
    while [ "$(wc -l < "$1")" -lt "$2" ] && [ $tries -lt "$TRIES" ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
}

# The first game: a runner with a save open, waiting for more lines.
mkfifo "$DATA/feed"
: > "$DATA/first.out"
"$RUN" < "$DATA/feed" > "$DATA/first.out" 2>&1 &
first=$!
exec 4> "$DATA/feed"
echo '{"cmd":"create_save","args":{"name":"Held","universe":null,"rules":null}}' >&4
wait_lines "$DATA/first.out" 1
grep -q '"save_id":"held"' "$DATA/first.out" || fail "the first runner made no save: $(cut -c1-200 "$DATA/first.out")"
before=$(snapshot)

# expect_refusal <what> <exit status> <error stream> <standard output>
expect_refusal() {
    [ "$2" -ne 0 ] || fail "$1: exited with 0"
    case "$(cat "$3")" in
    *"Tovrane Pellmaw is already running with the data folder $FOLDER; close it first."*) ;;
    *) fail "$1: said $(cut -c1-300 "$3")" ;;
    esac
    [ "$(wc -l < "$3")" -eq 1 ] || fail "$1: said more than one line"
    [ ! -s "$4" ] || fail "$1: answered $(cut -c1-200 "$4")"
    [ "$(snapshot)" = "$before" ] || fail "$1: the data folder changed"
}

# A second runner, asked to delete the save being played.
# The others never get the feed's end: the first runner must see it close.
echo '{"cmd":"delete_save","args":{"id":"held"}}' | "$RUN" > "$DATA/second.out" 2> "$DATA/second.err" 4>&-
expect_refusal "a second runner" $? "$DATA/second.err" "$DATA/second.out"

# A bridge; it must not get as far as serving.
timeout "$((TRIES / 10))" "$BRIDGE" > "$DATA/bridge.out" 2> "$DATA/bridge.err" 4>&-
status=$?
[ $status -ne 124 ] || fail "the bridge kept running"
expect_refusal "a bridge" $status "$DATA/bridge.err" "$DATA/bridge.out"

# A window: it says so on its error stream and in a dialog, which waits for
# the player; the test ends it once the line is there.
if [ -n "$WINDOW" ]; then
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$DATA/display" 2>/dev/null 4>&- &
    xvfb=$!
    # The display's number is written once the server takes connections.
    for _ in $(seq "$TRIES"); do [ -s "$DATA/display" ] && break; sleep 0.1; done
    [ -s "$DATA/display" ] || fail "the virtual display didn't start"
    : > "$DATA/window.err"
    DISPLAY=":$(cat "$DATA/display")" WAYLAND_DISPLAY= "$WINDOW" > "$DATA/window.out" 2> "$DATA/window.err" 4>&- &
    window=$!
    wait_lines "$DATA/window.err" 1
    if kill -0 $window 2>/dev/null; then
        kill $window
        wait $window 2>/dev/null
        status=1
    else
        wait $window
        status=$?
    fi
    # GTK may add warnings of its own on a bare virtual display.
    grep 'already running' "$DATA/window.err" > "$DATA/window.said"
    expect_refusal "a window" $status "$DATA/window.said" "$DATA/window.out"
fi

# The first game never noticed: its save is still open and still answers.
echo '{"cmd":"game_state"}' >&4
wait_lines "$DATA/first.out" 2
sed -n 2p "$DATA/first.out" | grep -q '"save_id":"held"' ||
    fail "the first runner lost its save: $(sed -n 2p "$DATA/first.out" | cut -c1-200)"
exec 4>&-
wait $first
first=""
# Once it has ended, the next run has the folder.
echo '{"cmd":"list_saves"}' | "$RUN" 2>&1 | grep -q '^{"ok":\[{"id":"held"' ||
    fail "the folder stayed locked after the first runner ended"

if [ $failed -ne 0 ]; then
    echo "FAILED"
    exit 1
fi
echo "every second copy left the data folder as it was"
