// The recorded signature of the built-in world (tools/world_signature.hpp;
// the world and save benchmarks print its players' line), table by table.
// Any change of a generation or finance tuning value moves at least one
// table, and the failure names it. When a change is meant to move one,
// record the new value here in the same commit and say why in its message.
#include "world_signature.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

TEST(Golden, the_built_in_world_table_by_table) {
    Db db = test::world_save(0x5eed2027);
    const std::map<std::string_view, std::uint64_t> recorded = {
        {"conferences", 0xa8ce65dc17a46593}, {"programs", 0x064591191c74d88e},
        {"coaches", 0x483321213af2c91d},     {"players", 0x7d6df6e90fd9d1de},
        {"facilities", 0xa75caeff7410bc8d},  {"boosters", 0x8fb55d0d88d4797e},
    };
    for (const signature::TableHash& t : signature::world_signature(db)) {
        ASSERT_TRUE(recorded.contains(t.table)) << t.table;
        EXPECT_EQ(fmt::format("{:016x}", t.hash), fmt::format("{:016x}", recorded.at(t.table)))
            << "the " << t.table << " of the built-in world moved";
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
