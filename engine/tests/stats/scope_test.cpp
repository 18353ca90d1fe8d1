/*
 * Checks the value that names a statistics scope: the nation, a conference or a program. A scope
 * is built by its named function, read back as a word and a saved id, and compared by kind first
 * and id second.
 */
#include "engine/stats/scope.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tp {
namespace TP_TEST_SCOPE {

TEST(Scope, words_and_saved_ids) {
    struct Case {
        Scope scope;
        std::string_view word;
        std::int64_t saved_id;
    };
    // The nation has no id of its own and saves 0, while a negative conference id passes through
    // unchanged.
    const Case cases[] = {
        {Scope::national(), "national", 0},
        {Scope::conference(12), "conference", 12},
        {Scope::conference(-1), "conference", -1},
        {Scope::program(7), "program", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scope_word(c.scope), c.word);
        EXPECT_EQ(scope_id(c.scope), c.saved_id);
    }
}

TEST(Scope, equal_by_kind_and_id_and_sorted_nation_conferences_programs) {
    EXPECT_EQ(Scope::program(7), Scope::program(7));
    EXPECT_NE(Scope::program(7), Scope::conference(7));
    EXPECT_NE(Scope::program(7), Scope::program(8));

    // Program 1 must come after conference 9, which would fail if ids were compared before kinds.
    std::vector<Scope> scopes = {Scope::program(2), Scope::conference(9), Scope::program(1),
                                 Scope::national(), Scope::conference(3)};
    std::ranges::sort(scopes);
    const std::vector<Scope> expected = {Scope::national(), Scope::conference(3),
                                         Scope::conference(9), Scope::program(1),
                                         Scope::program(2)};
    EXPECT_EQ(scopes, expected);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
