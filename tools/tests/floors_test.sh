#!/bin/sh
# The floor check on a scratch copy of the source tree: clean as it is, and
# refusing each kind of planted include with a line that names file and rule.
# The tree is copied once and read twice: as it is, then with every include
# planted at once, each in a file of its own or with a text of its own. Each
# must be refused on a line of its own, and nothing else may be refused.
#   sh tools/tests/floors_test.sh <checkout>
set -u
SRC=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=0

mkdir -p "$WORK/tree/app" "$WORK/tree/engine" "$WORK/tree/scripts"
cp -r "$SRC/app/src" "$WORK/tree/app/src"
cp -r "$SRC/engine/src" "$WORK/tree/engine/src"
cp "$SRC/scripts/check-floors" "$WORK/tree/scripts/"

check() {
    bash "$WORK/tree/scripts/check-floors" "$WORK/tree" 2>&1
}

if ! out=$(check); then
    echo "FAIL the tree as it is: $out"
    failed=1
fi

. "$(dirname "$0")/planted_checks.sh"

plant() {  # file include
    printf '#include "%s"\n' "$2" >> "$WORK/tree/$1"
}

plant app/src/store/game_row.cpp year/advance.hpp
expect "an include upward" "app/src/store/game_row.cpp includes year/advance.hpp \(store/ on floor 3 stands below year/"

plant app/src/world/league.cpp universes/universes.hpp
expect "an include across one floor" "app/src/world/league.cpp includes universes/universes.hpp \(world/ and universes/ share floor 4"

plant app/src/lib/json.cpp commands.hpp
expect "the command table from the core" "lib/json.cpp includes commands.hpp"

mkdir "$WORK/tree/app/src/attic"
expect "a folder without a floor" "app/src/attic has no floor"

plant engine/src/sim/game.cpp engine/world/tiers.hpp
expect "an engine include upward" "engine/src/sim/game.cpp includes engine/world/tiers.hpp"

plant engine/src/rng.hpp lib/db.hpp
expect "the engine reaching the back end" "engine/src/rng.hpp includes lib/db.hpp \(the engine includes only itself"

printf '#include <season/schedule.hpp>\n' >> "$WORK/tree/app/src/store/game_row.cpp"
expect "an include upward in angle brackets" "app/src/store/game_row.cpp includes season/schedule.hpp \(store/ on floor 3"

plant app/src/store/game_row.cpp ../year/advance.hpp
expect "a relative include" "app/src/store/game_row.cpp includes ../year/advance.hpp \(name it from the root"

plant app/src/world/league.cpp ./universes/universes.hpp
expect "a relative include from the root" "includes ./universes/universes.hpp \(name it from the root"

# In another file than the quoted one, whose refusal reads the same.
printf '#include <lib/db.hpp>\n' >> "$WORK/tree/engine/src/types.cpp"
expect "the engine reaching the back end in angle brackets" "engine/src/types.cpp includes lib/db.hpp \(the engine includes only itself"

judge_plants "refused besides the plants"

exit $failed
