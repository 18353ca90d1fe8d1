// The season preview's scouting sentences at each threshold, the ordinals
// they use, and the season-line texts of the roster sections.
#include "previews/preview_outlook.hpp"

#include <gtest/gtest.h>

#include "previews/preview_roster.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Tests the wording of the season preview by giving plain values to functions that need no save.
// The outlook tests start from quiet, whose inputs trigger just the poll sentence, and change one
// group of fields at a time, so a second sentence can come only from that change. Cases sit on
// both sides of each threshold.
TEST(PreviewOutlook, writes_ordinals_with_their_suffixes) {
    // Numbers ending in 11, 12 or 13 take "th" even above 100, while 101 and 143 follow their last
    // digit.
    const std::pair<std::int64_t, std::string_view> cases[] = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {11, "11th"},
        {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},   {23, "23rd"},
        {111, "111th"}, {112, "112th"}, {143, "143rd"}, {101, "101st"}, {100, "100th"}};
    for (const auto& [n, text] : cases)
        EXPECT_EQ(ordinal_text(n), text) << n;
}

OutlookInputs quiet() {
    OutlookInputs in;
    in.conf_poll_rank = 3;
    in.conference = "EA";
    // Ranks between 50 and 80 are neither good nor bad enough for the unit sentence.
    in.national = {50, 60, 70, 80};
    return in;
}

TEST(PreviewOutlook, the_smallest_outlook_is_the_poll_sentence) {
    const auto out = season_outlook(quiet());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], "Unranked in the preseason poll, picked 3rd in the EA.");
}

TEST(PreviewOutlook, the_poll_phrase_names_ranks_of_25_or_better) {
    const std::tuple<std::optional<std::uint32_t>, std::uint32_t, std::string_view> cases[] = {
        {25, 1, "No. 25 in the preseason poll, picked 1st in the EA."},
        {26, 3, "Unranked in the preseason poll, picked 3rd in the EA."},
        {1, 12, "No. 1 in the preseason poll, picked 12th in the EA."},
        {std::nullopt, 22, "Unranked in the preseason poll, picked 22nd in the EA."},
    };
    // A poll rank of 26 reads just like no rank at all, though the conference place is still
    // given.
    for (const auto& [rank, conf, text] : cases) {
        OutlookInputs in = quiet();
        in.poll_rank = rank;
        in.conf_poll_rank = conf;
        EXPECT_EQ(season_outlook(in)[0], text);
    }
}

TEST(PreviewOutlook, names_the_best_and_worst_units_by_their_thresholds) {
    // The ranks stand for lineup, defense, rotation and bullpen in that order. A best rank of 25
    // or better is named, and the worst is added to it from 101 on; without a good unit the worst
    // needs 201. Ties for best go to the earlier unit, so 25 and 25 name the defense, and ties for
    // worst to the later one, so 250 and 250 name the rotation.
    const std::pair<std::array<std::uint32_t, 4>, std::optional<std::string_view>> cases[] = {
        {{10, 40, 150, 150}, "The lineup ranks 10th nationally; the bullpen, 150th."},
        {{25, 101, 30, 40}, "The lineup ranks 25th nationally; the defense, 101st."},
        {{30, 25, 25, 100}, "The defense ranks 25th nationally."},
        {{30, 60, 90, 201}, "The bullpen ranks 201st nationally."},
        {{30, 60, 90, 200}, std::nullopt},
        {{26, 250, 250, 90}, "The rotation ranks 250th nationally."},
    };
    for (const auto& [ranks, text] : cases) {
        OutlookInputs in = quiet();
        in.national = ranks;
        const auto out = season_outlook(in);
        if (text) {
            ASSERT_EQ(out.size(), 2u) << *text;
            EXPECT_EQ(out[1], *text);
        } else {
            EXPECT_EQ(out.size(), 1u);
        }
    }
}

TEST(PreviewOutlook, the_war_sentence_rounds_and_names_a_big_loss) {
    // The share is rounded to a whole percent, 0.746 to 75 and 0.744 to 74. A departed player is
    // named from 1.5 WAR on, shown to one decimal, so 3.26 reads 3.3.
    const std::tuple<double, std::optional<double>, std::string_view> cases[] = {
        {0.746, std::nullopt, "75% of last season's WAR returns."},
        {0.744, std::nullopt, "74% of last season's WAR returns."},
        {0.5, 1.4, "50% of last season's WAR returns."},
        {0.5, 1.5, "50% of last season's WAR returns. Al Gone (1.5) does not."},
        {0.0, 3.26, "0% of last season's WAR returns. Al Gone (3.3) does not."},
        {1.0, std::nullopt, "100% of last season's WAR returns."},
    };
    for (const auto& [share, war, text] : cases) {
        OutlookInputs in = quiet();
        in.war_returning = share;
        if (war) {
            in.top_departure = "Al Gone";
            in.top_departure_war = *war;
        }
        const auto out = season_outlook(in);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[1], text);
    }
}

TEST(PreviewOutlook, a_breakout_needs_more_than_five_points) {
    OutlookInputs in = quiet();
    in.top_breakout = "Bo Rise";
    in.breakout_before = 48;
    in.breakout_after = 54;
    auto out = season_outlook(in);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1], "Bo Rise gained 6 points this offseason, to 54.");
    // A gain of 53 - 48 = 5 is not enough.
    in.breakout_after = 53;
    EXPECT_EQ(season_outlook(in).size(), 1u);
}

TEST(PreviewOutlook, four_ranked_series_make_the_schedule_sentence) {
    OutlookInputs in = quiet();
    in.ranked_series = 3;
    EXPECT_EQ(season_outlook(in).size(), 1u);
    in.ranked_series = 4;
    const auto out = season_outlook(in);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1], "4 series against ranked teams.");
}

TEST(PreviewOutlook, all_five_sentences_come_in_order) {
    OutlookInputs in = quiet();
    in.poll_rank = 7;
    // The worst unit is 60th, so the second sentence stops after the lineup.
    in.national = {3, 40, 50, 60};
    in.war_returning = 0.6;
    in.top_breakout = "Bo Rise";
    in.breakout_before = 40;
    in.breakout_after = 50;
    in.ranked_series = 5;
    const std::vector<std::string> want = {
        "No. 7 in the preseason poll, picked 3rd in the EA.", "The lineup ranks 3rd nationally.",
        "60% of last season's WAR returns.", "Bo Rise gained 10 points this offseason, to 50.",
        "5 series against ranked teams."};
    EXPECT_EQ(season_outlook(in), want);
}

TEST(PreviewLines, hitter_and_pitcher_lines_at_their_thresholds) {
    BattingTotals none;
    EXPECT_EQ(hitter_season_text(none), ".000 · 0 HR · 0 RBI");
    BattingTotals good;
    // 86 / 300 is 0.2867, written as .287 without the leading zero; a perfect average keeps its 1.
    good.ab = 300;
    good.h = 86;
    good.hr = 12;
    good.rbi = 40;
    EXPECT_EQ(hitter_season_text(good), ".287 · 12 HR · 40 RBI");
    BattingTotals perfect;
    perfect.ab = 2;
    perfect.h = 2;
    EXPECT_EQ(hitter_season_text(perfect), "1.000 · 0 HR · 0 RBI");

    PitchingTotals closer;
    // 47 outs are 15 innings and 2 outs, written 15.2, and the ERA is 5 * 27 / 47 = 2.87. With 5
    // saves the line ends in saves, with 4 still in strikeouts.
    closer.outs = 47;
    closer.er = 5;
    closer.so = 20;
    closer.sv = 4;
    EXPECT_EQ(pitcher_season_text(closer), "2.87 ERA · 15.2 IP · 20 SO");
    closer.sv = 5;
    EXPECT_EQ(pitcher_season_text(closer), "2.87 ERA · 15.2 IP · 5 SV");
    PitchingTotals no_out;
    // Earned runs without an out would divide by zero, so the ERA reads 0.00.
    no_out.er = 3;
    EXPECT_EQ(pitcher_season_text(no_out), "0.00 ERA · 0.0 IP · 0 SO");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
