// Season story facts over small histories built here: empty years, the first
// season, titles and runs broken by a missing season, the preseason No. 1,
// long shots, gaps at their thresholds, the three-per-list cut, the best
// record and the climb in prestige.
#include "engine/history/story_facts.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tp {
namespace TP_TEST_SCOPE {

// Joins the call operators of the lambdas into one overload set, so that std::visit picks the
// lambda by the type of the fact. A new kind of fact without a lambda of its own stops the build.
// Deducing F from the braces without a deduction guide takes C++20.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

// Turns a fact into one line of text, so that the tables below can state whole results as strings.
// The wording is private to these tests, but each expected string depends on it.
std::string text_of(const StoryFact& fact) {
    return std::visit(
        Overloaded{
            [](const story::NationalChampion& c) {
                // Prints 0 for a champion without an earlier title, so "prev 0" in the tables
                // means none and not a year.
                return fmt::format("champion {} prev {} titles {} straight {} five {}",
                                   c.program_id, c.previous_title ? *c.previous_title : 0, c.titles,
                                   c.straight, c.titles_in_five);
            },
            [](const story::WireToWire& w) { return fmt::format("wire {}", w.program_id); },
            [](const story::PreseasonTopFalls& f) {
                return fmt::format("falls {} {}", f.program_id, finish_text(f.finish));
            },
            [](const story::LongShot& l) {
                return fmt::format("long shot {} {} {}", l.program_id, l.rpi_rank,
                                   finish_text(l.finish));
            },
            [](const story::ChampionshipReturn& r) {
                return fmt::format("return {} {}", r.program_id, r.seasons);
            },
            [](const story::DroughtOver& d) {
                return fmt::format("drought {} {}", d.program_id, d.seasons);
            },
            [](const story::ConferenceRun& r) {
                return fmt::format("conference run {} {}", r.program_id, r.straight);
            },
            [](const story::StreakOver& s) {
                return fmt::format("streak over {} {}", s.program_id, s.trips);
            },
            [](const story::BestRecord& b) {
                return fmt::format("best {} {}-{}", b.program_id, b.w, b.l);
            },
            [](const story::OnTheRise& r) {
                return fmt::format("rise {} {} {}", r.program_id, r.prestige_before,
                                   r.prestige_after);
            },
        },
        fact);
}

// A plain season: 0-0, not first in the conference, no ranks, no climb.
HistorySeason season(std::int64_t program, std::int32_t year, Finish finish = Finish::None) {
    HistorySeason s;
    s.program_id = program;
    // Equal values before and after keep the climb in prestige out of tests that are about
    // something else.
    s.prestige_before = 50;
    s.prestige_after = 50;
    s.year = year;
    // Any rank but 1 would do here; a 1 would start a conference run.
    s.conf_rank = 2;
    s.finish = finish;
    return s;
}

// Keeps the order of season_story_facts, so the tables also pin which kind of fact comes first and
// the order inside each list.
std::vector<std::string> facts_of(const std::vector<HistorySeason>& seasons, std::int32_t year) {
    std::vector<std::string> out;
    for (const StoryFact& f : season_story_facts(seasons, year))
        out.push_back(text_of(f));
    return out;
}

// Seasons of one program with the given finishes from `first` on, one a year.
std::vector<HistorySeason> run(std::int64_t program, std::int32_t first,
                               const std::vector<Finish>& finishes) {
    std::vector<HistorySeason> out;
    // The position in the list sets the year: the third finish of a run from 2027 belongs to 2029.
    for (std::size_t i = 0; i < finishes.size(); ++i)
        out.push_back(season(program, first + static_cast<std::int32_t>(i), finishes[i]));
    return out;
}

// Takes the left side by value and appends to that copy, so a shared history such as `start` can
// begin many rows and stay unchanged. Joined runs of one program may leave years out, which is how
// the missing seasons are made.
std::vector<HistorySeason> operator+(std::vector<HistorySeason> a,
                                     const std::vector<HistorySeason>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One letter a season lets a history read as a timeline: {T, R, T, T} from 2027 is a title in
// 2027, 2029 and 2030 with a regional in 2028.
constexpr Finish N = Finish::None;
constexpr Finish C = Finish::Conference;
constexpr Finish R = Finish::Regional;
constexpr Finish S = Finish::Super;
constexpr Finish W = Finish::Cws;
constexpr Finish F = Finish::Finals;
constexpr Finish T = Finish::Champion;

// The list in `expected` is complete: a fact too many fails a row just as a missing one does, and
// an empty list says that nothing may be reported.
struct Row {
    const char* name;
    std::vector<HistorySeason> seasons;
    std::int32_t year;
    std::vector<std::string> expected;
};

void check(const Row& row) {
    EXPECT_EQ(facts_of(row.seasons, row.year), row.expected) << row.name;
}

TEST(StoryFacts, empty_years_and_the_first_season) {
    // In the first season each gap would reach back to before the history, so program 1 gets its
    // title but no drought or return. The last row keeps 2028 in the input to show that seasons
    // after the asked year are left out.
    const Row rows[] = {
        {"no seasons at all", {}, 2027, {}},
        {"a year without a closed season", run(1, 2027, {T, T}), 2030, {}},
        {"the first season: a first title, no gaps, no runs",
         run(1, 2027, {T}) + run(2, 2027, {N}),
         2027,
         {"champion 1 prev 0 titles 1 straight 1 five 1"}},
        {"a later season does not change an earlier year's facts",
         run(1, 2027, {T, T}),
         2027,
         {"champion 1 prev 0 titles 1 straight 1 five 1"}},
    };
    for (const Row& row : rows)
        check(row);
}

TEST(StoryFacts, titles_straights_and_titles_in_five) {
    // In the last row the titles fall in 2027, 2032 and 2033. All three count as titles, the last
    // two are straight, and the five-year window from 2029 to 2033 leaves out 2027, so five is 2.
    // In the second row the unplayed 2028 cuts the run to 1, though no other finish stands between
    // the titles.
    const Row rows[] = {
        {"titles three and one years before",
         run(1, 2027, {T, R, T, T}),
         2030,
         {"champion 1 prev 2029 titles 3 straight 2 five 3"}},
        {"a missing season ends the run",
         run(1, 2027, {T}) + run(1, 2029, {T}),
         2029,
         {"champion 1 prev 2027 titles 2 straight 1 five 2"}},
        {"a third straight",
         run(1, 2027, {T, T, T}),
         2029,
         {"champion 1 prev 2028 titles 3 straight 3 five 3"}},
        {"titles in five count year - 4 to year",
         run(1, 2027, {T, R, R, R, R, T, T}),
         2033,
         {"champion 1 prev 2032 titles 3 straight 2 five 2"}},
    };
    for (const Row& row : rows)
        check(row);
}

TEST(StoryFacts, the_preseason_number_one_has_three_outcomes) {
    // Program 3 is ranked first and program 4 takes the title, unless 3 wins it itself, when 4
    // gets the finals. Each season so has exactly one champion, and the champion line shows up in
    // every row.
    auto top = [](Finish f) {
        HistorySeason s = season(3, 2027, f);
        s.preseason_rank = 1;
        return std::vector<HistorySeason>{s, season(4, 2027, f == T ? F : T)};
    };
    // The fall is reported for a finish at the regionals or below. From the super regional on,
    // short of the title, the ranking gives no fact at all.
    const Row rows[] = {
        {"wins it all", top(T), 2027, {"champion 3 prev 0 titles 1 straight 1 five 1", "wire 3"}},
        {"out in the regionals",
         top(R),
         2027,
         {"champion 4 prev 0 titles 1 straight 1 five 1", "falls 3 regional"}},
        {"misses the tournament",
         top(C),
         2027,
         {"champion 4 prev 0 titles 1 straight 1 five 1", "falls 3 conference"}},
        {"super regional: nothing", top(S), 2027, {"champion 4 prev 0 titles 1 straight 1 five 1"}},
        {"finals: nothing", top(F), 2027, {"champion 4 prev 0 titles 1 straight 1 five 1"}},
    };
    for (const Row& row : rows)
        check(row);
}

TEST(StoryFacts, long_shots_from_rank_26_the_deepest_first) {
    // season() sets no rpi_rank, so the unranked row below uses it directly, without this helper.
    auto ranked = [](std::int64_t program, std::uint32_t rank, Finish f) {
        HistorySeason s = season(program, 2027, f);
        s.rpi_rank = rank;
        return s;
    };
    // Two conditions must meet: a rank of 26 or worse and a finish at the cws or beyond. Rank
    // decides the order before finish does, so program 9 at 41 comes ahead of program 2, which got
    // further from 30.
    const Row rows[] = {
        {"rank 25 with a title is no long shot",
         {ranked(1, 25, T)},
         2027,
         {"champion 1 prev 0 titles 1 straight 1 five 1"}},
        {"rank 26 at the cws is", {ranked(1, 26, W)}, 2027, {"long shot 1 26 cws"}},
        {"a super regional from 80 is not", {ranked(1, 80, S)}, 2027, {}},
        {"unranked never counts", {season(1, 2027, W)}, 2027, {}},
        {"worst rank first, then the lower id",
         {ranked(5, 30, W), ranked(2, 30, F), ranked(9, 41, W)},
         2027,
         {"long shot 9 41 cws", "long shot 2 30 finals", "long shot 5 30 cws"}},
    };
    for (const Row& row : rows)
        check(row);
}

// A gap counts the seasons strictly between two trips: 2030 to 2041 is 2041 - 2030 - 1 = 10. With
// no earlier trip it counts from the first year of the whole history, 2037 - 2027 = 10, which is
// why `start` holds a season of another program. Droughts need 10, returns to the cws 8, and a
// broken streak 8 trips.
TEST(StoryFacts, gaps_at_and_below_each_threshold) {
    // History from 2027 (program 9 holds the first year).
    const auto start = run(9, 2027, {N});
    // In the row with both, programs 1 to 4 all have a gap of ten. The list is cut to 1, 2 and 3
    // before program 1 moves to the return, so program 4 does not take the free place. In the last
    // row four and five trips would make nine if the missing 2031 were passed over.
    const Row rows[] = {
        {"a first tournament ten seasons in", start + run(1, 2037, {R}), 2037, {"drought 1 10"}},
        {"nine seasons is no drought", start + run(1, 2036, {R}), 2036, {}},
        {"last tournament 2030, back in 2041",
         start + run(1, 2030, {R}) + run(1, 2041, {S}),
         2041,
         {"drought 1 10"}},
        {"back at the cws after eight seasons",
         start + run(1, 2027, {W, N, N, N, N, N, N, N, N, W}),
         2036,
         {"return 1 8"}},
        {"seven seasons is no return", run(1, 2027, {W, N, N, N, N, N, N, N, W}), 2035, {}},
        {"a return and a drought: the return only, and the drought list is not refilled",
         start + run(1, 2037, {W}) + run(2, 2037, {R}) + run(3, 2037, {R}) + run(4, 2037, {R}),
         2037,
         {"return 1 10", "drought 2 10", "drought 3 10"}},
        {"eight straight trips then a miss",
         run(1, 2027, {R, R, R, R, R, R, R, R, C}),
         2035,
         {"streak over 1 8"}},
        {"seven straight trips then a miss", run(1, 2027, {N, R, R, R, R, R, R, R, N}), 2035, {}},
        {"a missing season ends the streak",
         run(1, 2027, {R, R, R, R}) + run(1, 2032, {R, R, R, R, R}) + run(1, 2037, {N}),
         2037,
         {}},
    };
    for (const Row& row : rows)
        check(row);
}

TEST(StoryFacts, conference_runs_of_three_and_the_cut_at_three_by_program_id) {
    // Counts back so that the run ends in 2030 whatever its length: three years give 2028, 2029
    // and 2030.
    auto firsts = [](std::int64_t program, int years) {
        std::vector<HistorySeason> out;
        for (int i = 0; i < years; ++i) {
            HistorySeason s = season(program, 2030 - years + 1 + i);
            s.conf_rank = 1;
            out.push_back(s);
        }
        return out;
    };
    // The tied ids are given as 7, 4, 2, 5, so the expected order can come only from sorting, and
    // 7 is the one cut. Length goes before id, as 8 leads 7 in the last row.
    const Row rows[] = {
        {"two straight is nothing", firsts(1, 2), 2030, {}},
        {"three straight", firsts(1, 3), 2030, {"conference run 1 3"}},
        {"four tied on three: the lowest three ids",
         firsts(7, 3) + firsts(4, 3) + firsts(2, 3) + firsts(5, 3),
         2030,
         {"conference run 2 3", "conference run 4 3", "conference run 5 3"}},
        {"the longest first",
         firsts(7, 3) + firsts(8, 5),
         2030,
         {"conference run 8 5", "conference run 7 3"}},
    };
    for (const Row& row : rows)
        check(row);
}

TEST(StoryFacts, best_record_and_the_climb_in_prestige) {
    auto record = [](std::int64_t program, std::uint32_t w, std::uint32_t l) {
        HistorySeason s = season(program, 2027);
        s.w = w;
        s.l = l;
        return s;
    };
    auto climb = [](std::int64_t program, std::int64_t from, std::int64_t to) {
        HistorySeason s = season(program, 2027);
        s.prestige_before = from;
        s.prestige_after = to;
        return s;
    };
    // 48-12 and 40-10 are both a share of .800, so wins decide, and after them the id. A 0-0
    // season has no share to compare. Only the single largest climb is told: 8 points for both 3
    // and 4, which leaves the 5 points of program 1 unreported.
    const Row rows[] = {
        {"40-10 beats 39-10", {record(1, 39, 10), record(2, 40, 10)}, 2027, {"best 2 40-10"}},
        {"equal shares go to more wins",
         {record(1, 40, 10), record(2, 48, 12)},
         2027,
         {"best 2 48-12"}},
        {"an exact tie to the lower id",
         {record(3, 40, 10), record(2, 40, 10)},
         2027,
         {"best 2 40-10"}},
        {"0-0 is never the best", {record(1, 0, 0)}, 2027, {}},
        {"a climb of four is nothing", {climb(1, 50, 54)}, 2027, {}},
        {"a climb of five", {climb(1, 50, 55)}, 2027, {"rise 1 50 55"}},
        {"the largest climb, ties to the lower id",
         {climb(4, 40, 48), climb(3, 60, 68), climb(1, 50, 55)},
         2027,
         {"rise 3 60 68"}},
    };
    for (const Row& row : rows)
        check(row);
}

TEST(StoryFacts, sort_counts_desc_by_count_then_program_id) {
    // The ids are out of order within both counts, so a sort by count alone would not be enough to
    // reach the expected list.
    std::vector<std::pair<std::int64_t, std::uint32_t>> pairs = {
        {5, 2}, {3, 7}, {9, 2}, {1, 2}, {4, 7}};
    sort_counts_desc(pairs);
    const std::vector<std::pair<std::int64_t, std::uint32_t>> expected = {
        {3, 7}, {4, 7}, {1, 2}, {5, 2}, {9, 2}};
    EXPECT_EQ(pairs, expected);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
