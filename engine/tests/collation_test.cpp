// Names ordered by their collation keys come out as the interface's
// collator orders them: each group below is one place in that order
// (equal names share it), taken from the collator itself.
#include "engine/collation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tp {
namespace TP_TEST_SCOPE {

TEST(Collation, keys_order_names_as_the_interface_collator_does) {
    const std::vector<std::vector<std::string>> groups = {
        {"Ada  Lee"},
        {"Ada (Lee)"},
        {"Ada Lee", "ada lee", "Ada Łee"},
        {"Ada Lee 10"},
        {"Ada Lee2"},
        {"Ada_Lee"},
        {"Æsir Hall", "Aesir Hall"},
        {"Ásbjörn Ødegaard", "Asbjorn Odegaard"},
        {"Crowley Ridge"},
        {"Crowley-Ridge"},
        {"Crowley's Ridge University"},
        {"Crowleys Ridge"},
        {"Łódź", "Lodz"},
        {"Mid Hudson"},
        {"Mid-Hudson College"},
        {"MidHudson"},
        {"Ñandú Team", "Nandu Team"},
        {"Show-Me University"},
        {"Straße", "Strasse"},
        {"Zed Ash"},
        {"Zoë Smith"},
        {"Zoe Smithers"},
        {"Þór Ash"},
        {"Ωmega"},
    };
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const std::string& name : groups[g]) {
            EXPECT_EQ(collation_key(name), collation_key(groups[g][0])) << name;
            if (g + 1 < groups.size()) {
                EXPECT_LT(collation_key(name), collation_key(groups[g + 1][0]))
                    << name << " before " << groups[g + 1][0];
            }
        }
    }
}

// The default collator: case and accents break the ties of the letters,
// accents first, lower case before upper.
TEST(Collation, full_strength_orders_case_and_accents_after_the_letters) {
    const std::vector<std::string> order = {
        "a b",         "a-b",         "ab",           "aB",          "Ab",          "AB",
        "Ab c",        "Abc",         "Mc Donald Al", "mcdonald al", "Mcdonald Al", "McDonald al",
        "McDonald Al", "MCDONALD AL", "Mcdonald Bo",  "O'Neil Al",   "Oneil Al",    "ONeil Al",
        "resume",      "Resume",      "resumé",       "résumé",      "Résumé",      "rèsume",
    };
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_LT(collation_key(order[i], Strength::Tertiary),
                  collation_key(order[i + 1], Strength::Tertiary))
            << order[i] << " before " << order[i + 1];
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
