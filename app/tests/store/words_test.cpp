// Finish words under the caller's key, award kinds always under `kind`.
#include "store/words.hpp"

#include <gtest/gtest.h>

namespace tp {
namespace TP_TEST_SCOPE {

TEST(Words, finishes_and_award_kinds_are_written_as_their_words) {
    json::Value v = json::Object{};
    write_finish_field(v, "finish", Finish::None);
    write_finish_field(v, "best_finish", Finish::Champion);
    write_finish_field(v, "best", Finish::Cws);
    write_award_kind_field(v, AwardKind::PlayerOfYear);
    write_award_kind_field(v, AwardKind::SilverSlugger);
    EXPECT_EQ(json::write(v), R"({"finish":"none","best_finish":"champion","best":"cws",)"
                              R"("kind":"player_of_year","kind":"silver_slugger"})");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
