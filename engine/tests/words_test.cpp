// The check that ties a word table to its enum refuses the tables it exists
// to refuse, so a weakened check fails to build here before it lets a wrong
// table through elsewhere; and a word is read back to its one member.
#include "engine/words.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tp {
namespace {

enum class Light : std::uint8_t { Red, Amber, Green };
enum class LongLight : std::uint8_t { Red, Amber, Green, Blue };
enum class NumberedLight : std::uint8_t { Red = 1, Amber, Green };

constexpr std::array<std::string_view, 3> kLights = {"red", "amber", "green"};
constexpr std::array<std::string_view, 2> kShortLights = {"red", "amber"};
constexpr std::array<std::string_view, 3> kTwiceRed = {"red", "amber", "red"};
constexpr std::array<std::string_view, 3> kBlankAmber = {"red", "", "green"};

static_assert(words_fit<Light>(kLights));
static_assert(!words_fit<Light>(kShortLights), "a table one word short");
static_assert(!words_fit<LongLight>(kLights), "an enum one member long");
static_assert(!words_fit<NumberedLight>(kLights), "members that do not start at 0");
static_assert(!words_fit<Light>(kBlankAmber), "a word left empty");
static_assert(!words_fit<Light>(kTwiceRed), "a stored word twice");
static_assert(words_fit<Light>(kTwiceRed, Repeats::Allowed), "a shown word may repeat");

static_assert(member_of<Light>(kLights, "green") == Light::Green);

TEST(WordTables, a_word_reads_back_to_its_member_and_nothing_else_does) {
    const struct {
        std::string_view text;
        std::optional<Light> member;
    } cases[] = {
        {"red", Light::Red},    {"amber", Light::Amber}, {"green", Light::Green},
        {"Red", std::nullopt},  {"", std::nullopt},      {"green ", std::nullopt},
        {"blue", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(member_of<Light>(kLights, c.text), c.member) << '"' << c.text << '"';
}

}  // namespace
}  // namespace tp
