#!/bin/sh
# The floor check on scratch copies of the source tree: clean as it is, and
# refusing each kind of planted include with a line that names file and rule.
#   sh tools/tests/floors_test.sh <checkout>
set -u
SRC=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=0

fresh() {
    rm -rf "$WORK/tree"
    mkdir -p "$WORK/tree/app" "$WORK/tree/engine" "$WORK/tree/scripts"
    cp -r "$SRC/app/src" "$WORK/tree/app/src"
    cp -r "$SRC/engine/src" "$WORK/tree/engine/src"
    cp "$SRC/scripts/check-floors" "$WORK/tree/scripts/"
}

# expect <name> <pattern the refusal must match>; the tree is already planted
expect() {
    if out=$(bash "$WORK/tree/scripts/check-floors" "$WORK/tree" 2>&1); then
        echo "FAIL $1: the check passed"
        failed=1
    elif ! printf '%s\n' "$out" | grep -Eq "$2"; then
        echo "FAIL $1: got: $out"
        failed=1
    fi
}

plant() {  # file include
    printf '#include "%s"\n' "$2" >> "$WORK/tree/$1"
}

fresh
if ! out=$(bash "$WORK/tree/scripts/check-floors" "$WORK/tree" 2>&1); then
    echo "FAIL the tree as it is: $out"
    failed=1
fi

fresh; plant app/src/store/game_row.cpp year/advance.hpp
expect "an include upward" "app/src/store/game_row.cpp includes year/advance.hpp \(store/ on floor 3 stands below year/"

fresh; plant app/src/world/league.cpp universes/universes.hpp
expect "an include across one floor" "world/ and universes/ share floor 4"

fresh; plant app/src/lib/json.cpp commands.hpp
expect "the command table from the core" "lib/json.cpp includes commands.hpp"

fresh; mkdir "$WORK/tree/app/src/attic"
expect "a folder without a floor" "app/src/attic has no floor"

fresh; plant engine/src/sim/game.cpp engine/world/tiers.hpp
expect "an engine include upward" "engine/src/sim/game.cpp includes engine/world/tiers.hpp"

fresh; plant engine/src/rng.hpp lib/db.hpp
expect "the engine reaching the back end" "the engine includes only itself"

fresh; printf '#include <season/schedule.hpp>\n' >> "$WORK/tree/app/src/store/game_row.cpp"
expect "an include upward in angle brackets" "app/src/store/game_row.cpp includes season/schedule.hpp \(store/ on floor 3"

fresh; plant app/src/store/game_row.cpp ../year/advance.hpp
expect "a relative include" "app/src/store/game_row.cpp includes ../year/advance.hpp \(name it from the root"

fresh; plant app/src/world/league.cpp ./universes/universes.hpp
expect "a relative include from the root" "includes ./universes/universes.hpp \(name it from the root"

fresh; printf '#include <lib/db.hpp>\n' >> "$WORK/tree/engine/src/rng.hpp"
expect "the engine reaching the back end in angle brackets" "engine/src/rng.hpp includes lib/db.hpp \(the engine includes only itself"

exit $failed
