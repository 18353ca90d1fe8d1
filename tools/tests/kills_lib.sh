# What the kill scripts share, sourced by each: a scratch data folder, the
# save's copies, a fresh runner that opens the save after a kill, and one
# kill loop that compares the save, table by table, with the state before
# the call and with what an uninterrupted call leaves.
# Needs RUN (the runner), ID (the save's id) and KILLS set before it is sourced.

DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
export XDG_DATA_HOME="$DATA/home"
export HOME="$DATA/home"
SAVES="$XDG_DATA_HOME/com.quennel.tovranepellmaw/saves"
SAVE="$SAVES/$ID.sqlite"
OPEN="{\"cmd\":\"open_save\",\"args\":{\"id\":\"$ID\"}}"
CLOSE='{"cmd":"close_save"}'
failed=0

command -v sqlite3 > /dev/null || { echo "sqlite3 is needed"; exit 1; }

fail() {
    echo "$1"
    failed=1
}

# Runs the lines on standard input in one runner, answers on standard output.
run() { "$RUN" 2>> "$DATA/stderr"; }

# A consistent copy of the save, taken while no runner holds it.
keep() { sqlite3 "$SAVE" ".backup '$1'"; }

# Puts a kept copy back as the save, with no log or shared memory beside it.
restore() {
    rm -f "$SAVE" "$SAVE-wal" "$SAVE-shm"
    cp "$1" "$SAVE"
}

sql() { sqlite3 "$SAVE" "$1"; }
phase_of() { sql 'SELECT phase FROM game'; }

# Runs the lines given as arguments in one runner, which opens the save first
# and closes it last; the answers go to $DATA/answers.
drive() {
    printf '%s\n' "$OPEN" "$@" "$CLOSE" | run > "$DATA/answers"
}

# Like drive, but stops the script when an answer is a refusal.
must() {
    drive "$@"
    if grep -q '^{"err"' "$DATA/answers"; then
        echo "a step of the set-up was refused: $(grep -m1 '^{"err"' "$DATA/answers" | cut -c1-300)"
        echo "FAILED"
        exit 1
    fi
}

# The nth answer of the last drive (the open is the first).
answer() { sed -n "$1p" "$DATA/answers"; }

# The tables of the save file $1, one line each into file $2: the schema,
# then every table's name with a hash of its rows.
tables() {
    {
        printf 'schema %s\n' "$(sqlite3 "$1" 'SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name' | md5sum | cut -d' ' -f1)"
        sqlite3 "$1" "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name" > "$DATA/names"
        sed 's/^/.sha3sum /' "$DATA/names" | sqlite3 "$1" | cut -d'|' -f1 | paste -d' ' "$DATA/names" -
    } > "$2"
}

# The tables of digest file $1 whose rows differ in digest file $2, comma-separated.
differing() {
    LC_ALL=C sort "$1" > "$DATA/one.sorted"
    LC_ALL=C sort "$2" > "$DATA/two.sorted"
    LC_ALL=C join -a1 -a2 -e missing -o 0,1.2,2.2 "$DATA/one.sorted" "$DATA/two.sorted" |
        awk '$2 != $3 { printf "%s%s", sep, $1; sep = ", " }'
}

# After a kill: the save opens in a fresh runner and its file is sound.
check_sound() {
    opened=$(printf '%s\n' "$OPEN" "$CLOSE" | run | head -1)
    case "$opened" in
    *"\"save_id\":\"$ID\""*) ;;
    *) fail "$1: the save doesn't open: $(printf '%s' "$opened" | cut -c1-300)" ;;
    esac
    integrity=$(sqlite3 "$SAVE" 'PRAGMA integrity_check' 2>&1)
    [ "$integrity" = ok ] || fail "$1: integrity check: $(printf '%s' "$integrity" | head -5)"
}

# Seconds a runner takes for the lines in file $1, start-up included.
seconds() {
    start=$(date +%s.%N)
    run < "$1" > "$DATA/measured"
    end=$(date +%s.%N)
    echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }'
}

# One moment in the k-th of n slices between $2 and $3 seconds, so that even a
# few kills spread over the span.
moment() {
    awk -v k="$1" -v n="$KILLS" -v lo="$2" -v hi="$3" -v seed="$$$1$4" \
        'BEGIN { srand(seed); printf "%.3f", lo + (hi - lo) * (k + rand()) / n }'
}

# Starts a runner on file $1 and kills it after $2 seconds; $wal is then the
# size of the save's write-ahead log at the kill.
kill_after() {
    "$RUN" < "$1" > /dev/null 2>&1 &
    pid=$!
    sleep "$2"
    kill -KILL $pid 2>/dev/null
    wal=$(stat -c %s "$SAVE-wal" 2>/dev/null || echo 0)
    wait $pid 2>/dev/null
}

# Whether two save files hold the same bytes, but for the two counters of
# the header that only count writes (the change counter and the version
# valid for it): the same bytes are the same tables.
same_bytes() {
    cmp -s -n 24 "$1" "$2" && cmp -s -i 28 -n 64 "$1" "$2" && cmp -s -i 96 "$1" "$2"
}

# kill_call NAME SALT PATTERN LINE...
# The save as it is now is the start. The LINEs, after an open, are run once
# uninterrupted (the last answer must match the extended regular expression
# PATTERN, and the call must change the save), then $KILLS times from the
# start, killed at moments spread from just before the open ends to a little
# past the uninterrupted run. After each kill the save opens, its integrity
# check is ok and every table equals either the start's or the uninterrupted
# run's; a table that matches neither is named. The save is left as the
# uninterrupted run leaves it, kept in $DATA/after.sqlite; the start stays in
# $DATA/before.sqlite. Both count only after an open and a close, as every
# kill's outcome does.
kill_call() {
    name=$1
    salt=$2
    pattern=$3
    shift 3
    drive > /dev/null
    keep "$DATA/before.sqlite"
    printf '%s\n' "$OPEN" > "$DATA/open-only"
    printf '%s\n' "$OPEN" "$@" > "$DATA/call"
    opening=$(seconds "$DATA/open-only")
    restore "$DATA/before.sqlite"
    span=$(seconds "$DATA/call")
    if grep -q '^{"err"' "$DATA/measured" || ! tail -1 "$DATA/measured" | grep -Eq -- "$pattern"; then
        echo "$name: the uninterrupted call failed: $(grep -m1 '^{"err"' "$DATA/measured" || tail -1 "$DATA/measured" | cut -c1-300)"
        echo "FAILED"
        exit 1
    fi
    drive > /dev/null
    keep "$DATA/after.sqlite"
    if cmp -s "$DATA/before.sqlite" "$DATA/after.sqlite"; then
        fail "$name: the uninterrupted call changed nothing"
        return
    fi
    # The tables of the start and the end are only read when a kill leaves
    # a file whose bytes are neither's.
    rm -f "$DATA/before.tables" "$DATA/after.tables"
    # From a little before the open is done (but no later than half-way) to a
    # little past the end.
    hi=$(echo "$span" | awk '{ printf "%.3f", $1 * 1.1 }')
    lo=$(echo "$opening $hi" | awk '{ lo = $1 * 0.8; if (lo > $2 / 2) lo = $2 / 2; printf "%.3f", lo }')
    old=0
    new=0
    logged=0
    compared=0
    k=0
    while [ $k -lt "$KILLS" ]; do
        restore "$DATA/before.sqlite"
        delay=$(moment $k "$lo" "$hi" "$salt")
        kill_after "$DATA/call" "$delay"
        what="$name killed at ${delay}s"
        check_sound "$what"
        if same_bytes "$SAVE" "$DATA/before.sqlite"; then
            outcome=before
        elif same_bytes "$SAVE" "$DATA/after.sqlite"; then
            outcome=after
        else
            [ -f "$DATA/before.tables" ] || tables "$DATA/before.sqlite" "$DATA/before.tables"
            [ -f "$DATA/after.tables" ] || tables "$DATA/after.sqlite" "$DATA/after.tables"
            tables "$SAVE" "$DATA/now.tables"
            compared=$((compared + 1))
            outcome=neither
            cmp -s "$DATA/now.tables" "$DATA/before.tables" && outcome=before
            cmp -s "$DATA/now.tables" "$DATA/after.tables" && outcome=after
        fi
        if [ $outcome = before ]; then
            old=$((old + 1))
            [ "$wal" -gt 0 ] && logged=$((logged + 1))
        elif [ $outcome = after ]; then
            new=$((new + 1))
        else
            fail "$what: neither as before (differs in $(differing "$DATA/before.tables" "$DATA/now.tables")) nor as after (differs in $(differing "$DATA/after.tables" "$DATA/now.tables"))"
        fi
        k=$((k + 1))
    done
    echo "$name: $KILLS kills over ${lo}-${hi}s, $old left the save as before ($logged with writes in the log), $new as after; $compared compared table by table"
    restore "$DATA/after.sqlite"
}

# Ends the script: its status says whether every kill held.
finish_kills() {
    if [ $failed -ne 0 ]; then
        echo "FAILED"
        [ -s "$DATA/stderr" ] && tail -5 "$DATA/stderr"
        exit 1
    fi
    echo "every kill left the save before or after its call, never between"
}
