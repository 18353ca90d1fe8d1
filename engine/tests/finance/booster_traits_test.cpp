/*
 * Checks how a booster's wish, background and capacity are made, and how wishes pass to keys and
 * back. The random parts run on crafted generators: one fixes the first output to steer a choice,
 * the other repeats a single output so that the normal draw is known exactly. Generators are
 * passed by reference and move on with use, so a test that needs a known draw builds its own. The
 * rest compares whole strings, which makes wording and punctuation part of what is kept.
 */
#include "engine/finance/booster_traits.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/crafted_rng.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using testing::rng_with_outputs;

// A generator whose first uniform is u (on the 24-bit grid).
Rng first_uniform(double u) {
    // Scaling by 2^32 turns u into the raw 32-bit output, so 0.5 becomes 0x80000000. u has to be
    // at least 0 and below 1, since converting 2^32 itself to 32 bits is undefined. The second
    // output is fixed at the middle of the range for draws that follow.
    return rng_with_outputs(static_cast<std::uint32_t>(u * 4294967296.0), 0x80000000u);
}

// With nothing below level 5 there is no facility left to wish for, which forces the path past the
// build wish.
constexpr std::array<FacilityLevel, 5> kAllTop = {{{FacilityKind::Stadium, 5},
                                                   {FacilityKind::Clubhouse, 5},
                                                   {FacilityKind::Indoor, 5},
                                                   {FacilityKind::DevCenter, 5},
                                                   {FacilityKind::Field, 5}}};

TEST(BoosterTraits, wishes_by_the_first_uniform_and_prestige) {
    struct Case {
        double u;
        std::int64_t prestige;
        std::span<const FacilityLevel> facilities;
        std::string key;
    };
    const std::array<FacilityLevel, 2> one_low = {
        {{FacilityKind::Stadium, 5}, {FacilityKind::Field, 2}}};
    // The uniform picks the band and prestige settles the rest: at 0.6 the wish turns from
    // postseason to cws at prestige 55. The win targets fit 28 plus a quarter of prestige, held at
    // 45: prestige 40 gives 38, 68 gives 45, and 99 stays at 45.
    const Case cases[] = {
        // Below 0.4 with only one facility short of the top, it is the one drawn.
        {0.1, 60, one_low, "project:field"},
        // Every facility at the top, or none at all: the same uniform goes on.
        {0.1, 60, kAllTop, "conference_title"},
        {0.39, 60, {}, "conference_title"},
        {0.5, 60, one_low, "conference_title"},
        {0.6, 54, one_low, "postseason"},
        {0.6, 55, one_low, "cws"},
        {0.8, 0, one_low, "wins:28"},
        {0.8, 40, one_low, "wins:38"},
        {0.8, 68, one_low, "wins:45"},
        {0.8, 99, one_low, "wins:45"},
    };
    for (const Case& c : cases) {
        // Choosing a wish advances the generator, so a new one per row keeps u the first uniform.
        Rng rng = first_uniform(c.u);
        EXPECT_EQ(wish_key(choose_wish(c.prestige, c.facilities, rng)), c.key)
            << c.u << " " << c.prestige;
    }
}

TEST(BoosterTraits, a_build_wish_takes_a_second_uniform_only_when_one_is_drawn) {
    Rng top = first_uniform(0.1);
    // The copy is taken before the call and then advanced by one output. Equal states afterwards
    // prove that exactly one was used; one draw more would shift whatever the same generator
    // decides next.
    const Rng before = top;
    choose_wish(60, kAllTop, top);
    Rng expected = before;
    rng_next(expected);
    EXPECT_EQ(top, expected);
}

TEST(BoosterTraits, backgrounds_name_the_state) {
    const auto lines = booster_backgrounds("Iowa");
    EXPECT_EQ(lines[0], "Owns six car dealerships across Iowa");
    EXPECT_EQ(lines[15], "Heir to a Iowa furniture fortune");
    EXPECT_EQ(lines[29], "Cardiologist and former walk-on");
}

// A generator stuck on one state, so every output is `v`.
Rng steady(std::uint32_t v) {
    // The generator steps by state x multiplier + increment. Choosing the increment as state -
    // state x multiplier makes that step return the same state; the unsigned 64-bit arithmetic
    // wraps, so this holds for whatever state gives v.
    const std::uint64_t state = testing::state_with_output(v);
    return Rng{state, state - state * kRngMultiplier};
}

TEST(BoosterTraits, capacity_grows_with_prestige_in_thousands) {
    // Every uniform 0.5: the normal draw is exactly 0 and the scale 1.
    Rng zero = steady(0x80000000u);
    // The capacities below rest on this zero, so it is checked first: a changed normal draw then
    // fails here and not just as an odd sum.
    EXPECT_EQ(rng_normal(zero), 0.0);
    // With a zero draw the sums fit 8,000 plus 1,500 a point of prestige, rounded to the thousand:
    // 99 gives 156,500, which goes up to 157,000.
    for (auto [prestige, capacity] :
         {std::pair{50, 83'000}, std::pair{0, 8'000}, std::pair{99, 157'000}}) {
        Rng rng = steady(0x80000000u);
        EXPECT_EQ(booster_capacity(prestige, rng), capacity) << prestige;
    }
    // The lowest normal draw at prestige 0 still gives a whole, non-negative sum.
    Rng low = steady(0);
    EXPECT_EQ(booster_capacity(0, low), 0);
}

TEST(BoosterTraits, parse_wish_reads_keys_exactly) {
    struct Case {
        std::string_view text;
        std::optional<Wish> wish;
    };
    // A count is digits with an optional plus sign and has to fit 32 unsigned bits: 4294967295 is
    // the largest, one more is refused and does not wrap. The twenty-digit row would overflow 64
    // bits too. Spaces, trailing text and other capitals make the whole key invalid.
    const Case cases[] = {
        {"wins:0", WishWins{0}},
        {"wins:+7", WishWins{7}},
        {"wins:4294967295", WishWins{4294967295u}},
        {"wins:007", WishWins{7}},
        {"wins:", std::nullopt},
        {"wins:+", std::nullopt},
        {"wins:-3", std::nullopt},
        {"wins:4294967296", std::nullopt},
        {"wins:99999999999999999999", std::nullopt},
        {"wins: 7", std::nullopt},
        {"wins:7:1", std::nullopt},
        {"Wins:7", std::nullopt},
        {"project:dev_center", WishBuild{FacilityKind::DevCenter}},
        {"project:arena", std::nullopt},
        {"project:Stadium", std::nullopt},
        {"project:", std::nullopt},
        {"cws", WishCws{}},
        {"CWS", std::nullopt},
        {"postseason", WishPostseason{}},
        {"conference_title", WishConferenceTitle{}},
        {"conference_title:", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_wish(c.text), c.wish) << c.text;
}

TEST(BoosterTraits, wish_keys_round_trip_and_texts) {
    struct Case {
        Wish wish;
        std::string_view key;
        std::string_view text;
    };
    const Case cases[] = {
        {WishBuild{FacilityKind::Indoor}, "project:indoor", "Build: Indoor Practice Facility"},
        {WishConferenceTitle{}, "conference_title", "Win the conference"},
        {WishPostseason{}, "postseason", "Make the NCAA tournament"},
        {WishCws{}, "cws", "Reach Omaha"},
        {WishWins{38}, "wins:38", "Win 38 games"},
    };
    // The key is parsed back and compared as a wish, so the writer and the reader can't drift
    // apart unnoticed.
    for (const Case& c : cases) {
        EXPECT_EQ(wish_key(c.wish), c.key);
        EXPECT_EQ(parse_wish(c.key), c.wish) << c.key;
        EXPECT_EQ(wish_text(c.wish), c.text);
    }
    // Reading accepts more spellings than writing produces. Text to wish to text may therefore
    // change, as the plus sign does here, and keys should be compared in their written form.
    EXPECT_EQ(wish_key(*parse_wish("wins:+7")), "wins:7");
}

// The naming replaces the tournament and the series place in the texts; wins and facilities read
// the same with it.
TEST(BoosterTraits, the_saves_naming_names_the_postseason_wishes) {
    Naming naming;
    naming.playoff = "Grand Tournament";
    naming.series_trip = "the Series";
    EXPECT_EQ(wish_text(WishPostseason{}, naming), "Make the Grand Tournament");
    EXPECT_EQ(wish_text(WishCws{}, naming), "Reach the Series");
    EXPECT_EQ(wish_text(WishWins{40}, naming), "Win 40 games");
    EXPECT_EQ(wish_text(WishBuild{FacilityKind::Field}, naming), "Build: Field and Lighting");
}

AlumniAward award(AwardKind kind, bool national, std::int64_t year, std::uint8_t team = 0,
                  std::string abbrev = "ESC") {
    // A national award gets an empty abbreviation whatever the caller passes, so the default
    // conference can't slip into a national title. Team 0 stands for awards given without teams.
    return {national ? "" : abbrev, year, national, kind, team};
}

TEST(BoosterTraits, award_titles_by_kind_and_scope) {
    using A = AwardKind;
    // Title and scope don't combine the same way for each kind. All-American drops both the scope
    // and the team number, a national Gold Glove has no prefix, and All-Conference puts the
    // abbreviation into the word itself.
    const std::pair<AlumniAward, std::string_view> cases[] = {
        {award(A::PlayerOfYear, true, 2030), "National Player of the Year"},
        {award(A::PitcherOfYear, false, 2030), "ESC Pitcher of the Year"},
        {award(A::FreshmanOfYear, true, 2030), "National Freshman of the Year"},
        {award(A::AllAmerican, true, 2030, 2), "All-American"},
        {award(A::AllAmerican, false, 2030, 1), "All-American"},
        {award(A::AllConference, false, 2030, 1), "All-ESC"},
        {award(A::GoldGlove, true, 2030), "Gold Glove"},
        {award(A::SilverSlugger, false, 2030), "ESC Silver Slugger"},
    };
    for (const auto& [a, title] : cases)
        EXPECT_EQ(award_title(a), title);
}

TEST(BoosterTraits, alumni_backgrounds_name_the_best_award) {
    using A = AwardKind;
    struct Case {
        const char* name;
        Position position;
        std::int64_t first, last;
        std::vector<AlumniAward> awards;
        std::string_view background;
    };
    // Awards are grouped by title, then the groups compared by points, by count and by place in
    // the list. Place means list order, not year: the 2031 Gold Glove beats the 2030 Silver
    // Slugger because it is met first. A lone award shows its year, a repeated one its count, and
    // four awards of the same year still count as four. The closing year is cut to two digits
    // within one century, so 2100 to 2105 ends in 05 with its zero kept.
    const Case cases[] = {
        {"one season, no awards", Position::RP, 2031, 2031, {}, "Reliever, 2031."},
        {"one century", Position::Short, 2031, 2034, {}, "Shortstop, 2031\u201334."},
        {"a year below ten", Position::C, 2100, 2105, {}, "Catcher, 2100\u201305."},
        {"across a century", Position::SP, 2098, 2101, {}, "Starting pitcher, 2098\u20132101."},
        {"national over conference",
         Position::C,
         2029,
         2029,
         {award(A::PlayerOfYear, false, 2029), award(A::PlayerOfYear, true, 2029)},
         "Catcher, 2029. 2029 National Player of the Year."},
        {"teams count together with the best team's points",
         Position::Short,
         2031,
         2034,
         {award(A::AllAmerican, true, 2032, 3), award(A::AllAmerican, true, 2034, 1)},
         "Shortstop, 2031\u201334. Two-time All-American."},
        // Equal points (4): the larger group wins.
        {"a tie on points goes to the count",
         Position::First,
         2030,
         2033,
         {award(A::PlayerOfYear, false, 2031), award(A::FreshmanOfYear, true, 2030),
          award(A::AllAmerican, false, 2032, 2), award(A::AllAmerican, false, 2033, 2)},
         "First baseman, 2030\u201333. Two-time All-American."},
        // Equal points and counts: the title met first.
        {"a full tie goes to the first met",
         Position::Center,
         2030,
         2032,
         {award(A::GoldGlove, false, 2031), award(A::SilverSlugger, false, 2030)},
         "Center fielder, 2030\u201332. 2031 ESC Gold Glove."},
        {"conferences are different titles",
         Position::DH,
         2030,
         2033,
         {award(A::AllConference, false, 2030, 1, "ESC"),
          award(A::AllConference, false, 2031, 1, "PAC"),
          award(A::AllConference, false, 2032, 1, "PAC")},
         "Designated hitter, 2030\u201333. Two-time All-PAC."},
        {"counts in words up to four", Position::Third, 2030, 2033,
         std::vector<AlumniAward>(4, award(A::GoldGlove, true, 2030)),
         "Third baseman, 2030\u201333. Four-time Gold Glove."},
        {"then in figures", Position::Left, 2030, 2035,
         std::vector<AlumniAward>(6, award(A::AllConference, false, 2030)),
         "Left fielder, 2030\u201335. 6-time All-ESC."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(alumni_background(c.position, c.first, c.last, c.awards), c.background) << c.name;
}

TEST(BoosterTraits, alumni_capacity_lifts_by_score) {
    // A normal draw of exactly 0 at prestige 50: an ordinary booster gives 83,000.
    struct Case {
        double score;
        std::int64_t capacity;
    };
    // The score is held between 0 and 1 and lifts the sum by up to half. At 0.45 that is 83,000 x
    // 1.225 = 101,675, rounded to 102,000; at 1.0 it is 124,500, rounded up to 125,000.
    for (const Case& c : {Case{-1.0, 83'000}, Case{0.0, 83'000}, Case{0.45, 102'000},
                          Case{1.0, 125'000}, Case{3.0, 125'000}}) {
        Rng rng = steady(0x80000000u);
        EXPECT_EQ(alumni_capacity(50, c.score, rng), c.capacity) << c.score;
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
