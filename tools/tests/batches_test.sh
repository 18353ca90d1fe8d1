#!/bin/sh
# The batch check on a scratch copy of the source tree: clean as it is, and
# refusing each kind of planted clash with a line that names the files.
# The tree is copied once and read twice: as it is, then with every clash
# and every harmless name planted at once. Each clash must be refused on a
# line of its own that names the lines it was planted on, and nothing else
# may be refused, so no plant hides behind another.
#   sh tools/tests/batches_test.sh <checkout>
set -u
SRC=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=0

mkdir -p "$WORK/tree/app" "$WORK/tree/engine" "$WORK/tree/scripts"
cp -r "$SRC/app/src" "$WORK/tree/app/src"
cp -r "$SRC/app/tests" "$WORK/tree/app/tests"
cp -r "$SRC/engine/src" "$WORK/tree/engine/src"
cp -r "$SRC/bench" "$WORK/tree/bench"
cp "$SRC/scripts/check-batches" "$WORK/tree/scripts/"

check() {
    python3 "$WORK/tree/scripts/check-batches" "$WORK/tree" 2>&1
}

if ! out=$(check); then
    echo "FAIL the tree as it is: $out"
    failed=1
fi

# plant <file> <text>: appends the text; `at` is the line it starts on
plant() {
    at=$(($(wc -l <"$WORK/tree/$1") + 1))
    printf '%s\n' "$2" >>"$WORK/tree/$1"
}

. "$(dirname "$0")/planted_checks.sh"

plant app/src/store/game_row.cpp 'namespace tp { namespace {
// A comment.
int planted_helper(int x) { return x; }
}  // namespace
}  // namespace tp'
a=$((at + 2))
plant app/src/world/league.cpp 'namespace tp {
static double planted_helper(double x) { return x; }
}'
expect "one helper in two files" \
    "'planted_helper' .*app/src/store/game_row.cpp:$a, app/src/world/league.cpp:$((at + 1))[;,]"

plant app/src/store/game_row.cpp 'namespace tp { constexpr std::string_view kPlanted = "a"; }'
a=$at
plant app/src/season/standings.cpp 'namespace tp { namespace { struct Other {}; enum PlantedKind { kPlanted }; } }'
expect "a constant and an enumerator" "'kPlanted' .*standings.cpp:$at, .*game_row.cpp:$a[;,]"

plant app/src/world/league.cpp 'namespace tp { namespace { struct GameRow {}; } }'
expect "a name a header declares" "app/src/world/league.cpp:$at: 'GameRow' .*declared by app/src/store/game_row.hpp"

plant app/src/world/league.cpp 'namespace tp { using namespace std::chrono; }'
expect "a using-directive in a named namespace" "app/src/world/league.cpp:$at: 'using namespace std :: chrono'"

plant app/src/world/league.cpp 'namespace { using namespace std::chrono; }'
expect "a using-directive in the anonymous namespace" "app/src/world/league.cpp:$at: 'using namespace std :: chrono'"

plant app/tests/lib/json_test.cpp 'using namespace std::chrono;'
expect "a using-directive at a test file's file scope" "app/tests/lib/json_test.cpp:$at: 'using namespace"

plant app/src/store/game_row.cpp '#define TP_PLANTED 1'
a=$at
plant app/src/world/league.cpp '#define TP_PLANTED 2'
expect "a macro left defined twice" "macro 'TP_PLANTED' .*game_row.cpp:$a, .*league.cpp:$at[;,]"

# What stays inside a file's function, class or own test scope is no clash:
# planted beside the clashes, it must add no refusal of its own.
for f in app/src/store/game_row.cpp app/src/world/league.cpp; do
    plant $f 'namespace tp {
struct PlantedHolder { static constexpr int kInside = 1; int inside() const; };
int PlantedHolder::inside() const { using namespace std::chrono; constexpr int kLocal = 2; return kLocal; }
}  // namespace tp
#define TP_PLANTED_LOCAL 1
#undef TP_PLANTED_LOCAL'
done
plant app/src/store/game_row.cpp 'namespace tp { int planted_public(); }'
plant app/src/world/league.cpp 'namespace tp { namespace { int planted_private() { return 1; } } }'
for f in app/tests/lib/json_test.cpp app/tests/lib/db_test.cpp; do
    plant $f 'namespace TP_TEST_SCOPE { using namespace std::chrono; int planted_test_helper() { return 1; } }'
done

judge_plants "names kept inside a function, a class or a test scope, or a plant refused twice"

exit $failed
