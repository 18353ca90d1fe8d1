#!/bin/sh
# The batch check on scratch copies of the source tree: clean as it is, and
# refusing each kind of planted clash with a line that names the files.
#   sh tools/tests/batches_test.sh <checkout>
set -u
SRC=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=0

fresh() {
    rm -rf "$WORK/tree"
    mkdir -p "$WORK/tree/app" "$WORK/tree/engine" "$WORK/tree/scripts"
    cp -r "$SRC/app/src" "$WORK/tree/app/src"
    cp -r "$SRC/app/tests" "$WORK/tree/app/tests"
    cp -r "$SRC/engine/src" "$WORK/tree/engine/src"
    cp -r "$SRC/bench" "$WORK/tree/bench"
    cp "$SRC/scripts/check-batches" "$WORK/tree/scripts/"
}

check() {
    python3 "$WORK/tree/scripts/check-batches" "$WORK/tree" 2>&1
}

# expect <name> <pattern the refusal must match>; the tree is already planted
expect() {
    if out=$(check); then
        echo "FAIL $1: the check passed"
        failed=1
    elif ! printf '%s\n' "$out" | grep -Eq "$2"; then
        echo "FAIL $1: got: $out"
        failed=1
    fi
}

# passes <name>; the tree is already planted with something harmless
passes() {
    if ! out=$(check); then
        echo "FAIL $1: $out"
        failed=1
    fi
}

plant() {  # file text
    printf '%s\n' "$2" >> "$WORK/tree/$1"
}

fresh
passes "the tree as it is"

fresh
plant app/src/store/game_row.cpp 'namespace tp { namespace {
// A comment.
int planted_helper(int x) { return x; }
}  // namespace
}  // namespace tp'
plant app/src/world/league.cpp 'namespace tp {
static double planted_helper(double x) { return x; }
}'
expect "one helper in two files" "'planted_helper' .*app/src/store/game_row.cpp:[0-9]+, app/src/world/league.cpp:[0-9]+"

fresh
plant app/src/store/game_row.cpp 'namespace tp { constexpr std::string_view kPlanted = "a"; }'
plant app/src/season/standings.cpp 'namespace tp { namespace { struct Other {}; enum PlantedKind { kPlanted }; } }'
expect "a constant and an enumerator" "'kPlanted' .*standings.cpp:[0-9]+, .*game_row.cpp:[0-9]+"

fresh
plant app/src/world/league.cpp 'namespace tp { namespace { struct GameRow {}; } }'
expect "a name a header declares" "app/src/world/league.cpp:[0-9]+: 'GameRow' .*declared by app/src/store/game_row.hpp"

fresh
plant app/src/world/league.cpp 'namespace tp { using namespace std::chrono; }'
expect "a using-directive in a named namespace" "app/src/world/league.cpp:[0-9]+: 'using namespace std :: chrono'"

fresh
plant app/src/world/league.cpp 'namespace { using namespace std::chrono; }'
expect "a using-directive in the anonymous namespace" "app/src/world/league.cpp:[0-9]+: 'using namespace std :: chrono'"

fresh
plant app/tests/lib/json_test.cpp 'using namespace std::chrono;'
expect "a using-directive at a test file's file scope" "app/tests/lib/json_test.cpp:[0-9]+: 'using namespace"

fresh
plant app/src/store/game_row.cpp '#define TP_PLANTED 1'
plant app/src/world/league.cpp '#define TP_PLANTED 2'
expect "a macro left defined twice" "macro 'TP_PLANTED' .*game_row.cpp:[0-9]+, .*league.cpp:[0-9]+"

# What stays inside a file's function, class or own test scope is no clash.
fresh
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
passes "names kept inside a function, a class or a test scope"

exit $failed
