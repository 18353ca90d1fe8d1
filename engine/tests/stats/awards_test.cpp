// Award selection on small candidate lists built directly: who qualifies, the
// award position, the ranking order, the teams and their slots, the position
// awards and the order the whole year comes out in.
#include "engine/stats/awards.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::int64_t kEast = 1;
constexpr std::int64_t kWest = 2;

// A hitter whose value grows with his hits; his fielding line is at his
// position with the given outs.
AwardCandidate hitter(std::int64_t id, Position position, std::uint32_t pa, std::uint32_t h,
                      std::int64_t conference = kEast, std::uint32_t outs = 0) {
    AwardCandidate c;
    c.player_id = id;
    c.program_id = 100 + conference;
    c.conference_id = conference;
    c.position = position;
    c.batting.pa = pa;
    c.batting.ab = pa;
    c.batting.h = h;
    // The same plate appearances go on the fielding line, since positional value is weighted by
    // plate appearances at the position played.
    c.fielding.push_back(FieldingInput{{}, pa, outs, position});
    return c;
}

// A pitcher whose value falls with the runs he allows.
AwardCandidate pitcher(std::int64_t id, Position position, std::uint32_t outs, std::uint32_t r,
                       std::int64_t conference = kEast) {
    AwardCandidate c;
    c.player_id = id;
    c.program_id = 100 + conference;
    c.conference_id = conference;
    c.position = position;
    c.pitching.g = 10;
    // Starts follow the listed position, 10 of 10 for a starter and none for anyone else, so the
    // role is the same whether read from the position or from the share of starts.
    c.pitching.gs = position == Position::SP ? 10 : 0;
    c.pitching.outs = outs;
    c.pitching.r = r;
    c.pitching.er = r;
    return c;
}

// The entries point at the candidates instead of holding them, so the candidate list must outlive
// the ranked list.
std::vector<std::int64_t> ranked_ids(const RankedList& list) {
    std::vector<std::int64_t> out;
    for (const RankedEntry& e : list)
        out.push_back(e.candidate->player_id);
    return out;
}

// "kind conference team slot player" per award, national as "-".
std::vector<std::string> texts(const std::vector<Award>& awards) {
    std::vector<std::string> out;
    for (const Award& a : awards)
        out.push_back(fmt::format("{} {} {} {} {}", award_kind_text(a.kind),
                                  a.conference_id ? std::to_string(*a.conference_id) : "-", a.team,
                                  award_slot_text(a.slot).value_or("-"), a.player_id));
    return out;
}

std::vector<std::string> texts(const std::vector<Finalist>& finalists) {
    std::vector<std::string> out;
    for (const Finalist& f : finalists)
        out.push_back(fmt::format("{} {} {} {}", award_kind_text(f.kind),
                                  f.conference_id ? std::to_string(*f.conference_id) : "-", f.rank,
                                  f.player_id));
    return out;
}

// Each pair sits on the two sides of a minimum: 100 plate appearances for a hitter, 120 outs for a
// starter, 45 for a reliever. Meeting the minimum exactly qualifies.
TEST(Awards, qualification_thresholds_on_both_sides) {
    const std::vector<AwardCandidate> candidates = {
        hitter(1, Position::C, 100, 30),   hitter(2, Position::C, 99, 30),
        pitcher(3, Position::SP, 120, 10), pitcher(4, Position::SP, 119, 10),
        pitcher(5, Position::RP, 45, 3),   pitcher(6, Position::RP, 44, 3),
    };
    std::vector<std::int64_t> ids = ranked_ids(rank_by_war(candidates));
    // The order by value is beside the point here, so the ids are sorted to leave just the
    // question of who got in.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 3, 5}));
}

// A pitcher's role comes from his share of starts, whatever he is listed as: 4 of 10 relieves, 5
// of 10 starts. With no games, zero starts would also pass a test for at least half, so that case
// has to be settled separately as relief. A hitter goes by games played, and his listed position
// is the fallback when there are none.
TEST(Awards, award_position) {
    struct Row {
        const char* name;
        Position listed;
        std::uint32_t games, starts;
        std::vector<PositionGames> played;
        Position expected;
    };
    // In the tie of 30 games each, Short is both the listed position and the first line given, yet
    // Second wins. So neither the listing nor the input order breaks a tie.
    const Row rows[] = {
        {"a starter with fewer than half his games as starts relieves",
         Position::SP,
         10,
         4,
         {},
         Position::RP},
        {"half his games as starts make a starter", Position::SP, 10, 5, {}, Position::SP},
        {"a listed reliever who started most games starts", Position::RP, 6, 4, {}, Position::SP},
        {"a pitcher without games relieves", Position::SP, 0, 0, {}, Position::RP},
        {"a pitcher's fielding does not matter",
         Position::RP,
         4,
         0,
         {{Position::Left, 30}},
         Position::RP},
        {"a hitter plays where he played most",
         Position::Short,
         0,
         0,
         {{Position::Short, 20}, {Position::Third, 31}},
         Position::Third},
        {"equal games go to the earlier position",
         Position::Short,
         0,
         0,
         {{Position::Short, 30}, {Position::Second, 30}},
         Position::Second},
        {"no line at his program: his listed position", Position::Short, 0, 0, {}, Position::Short},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(award_position(row.listed, row.games, row.starts, row.played), row.expected);
    }
}

TEST(Awards, ranking_order_ties_to_the_lower_id_and_negative_zero_below_zero) {
    AwardCandidate a, b, c, d;
    a.player_id = 9;
    b.player_id = 4;
    c.player_id = 7;
    d.player_id = 2;
    // An ordinary comparison treats 0.0 and -0.0 as equal, which would put id 7 ahead of id 9. The
    // expected order 4, 2, 9, 7 needs an ordering that ranks -0.0 below 0.0 before it looks at
    // ids.
    RankedList list = {{&a, 0.0}, {&b, 1.5}, {&c, -0.0}, {&d, 0.0}};
    rank_entries(list);
    EXPECT_EQ(ranked_ids(list), (std::vector<std::int64_t>{4, 2, 9, 7}));

    // Equal lines: equal WAR, so the lower id leads whatever the input order.
    const std::vector<AwardCandidate> twins = {hitter(8, Position::C, 200, 60),
                                               hitter(3, Position::C, 200, 60)};
    EXPECT_EQ(ranked_ids(rank_by_war(twins)), (std::vector<std::int64_t>{3, 8}));
}

TEST(Awards, all_american_teams_share_one_used_list) {
    // Five catchers and nobody else: each team takes the best two left, at C
    // and as its DH, and the third team the last one.
    const std::vector<AwardCandidate> candidates = {
        hitter(1, Position::C, 200, 80), hitter(2, Position::C, 200, 70),
        hitter(3, Position::C, 200, 60), hitter(4, Position::C, 200, 50),
        hitter(5, Position::C, 200, 40)};
    std::vector<Award> awards;
    // pick_team skips the ids in this list and adds the players it picks. Passing the same list to
    // all three calls is what keeps a player off a second team; a fresh list per call would name
    // players 1 and 2 each time.
    std::vector<std::int64_t> used;
    const RankedList ranked = rank_by_war(candidates);
    for (std::uint8_t team = 1; team <= 3; ++team)
        pick_team(ranked, AwardKind::AllAmerican, std::nullopt, team, used, awards);
    // A team takes its position slots before the DH, so the best catcher goes to C and the next
    // best to DH. With one catcher left, the third team has no DH row: an unfilled slot is left
    // out.
    EXPECT_EQ(texts(awards),
              (std::vector<std::string>{"all_american - 1 C 1", "all_american - 1 DH 2",
                                        "all_american - 2 C 3", "all_american - 2 DH 4",
                                        "all_american - 3 C 5"}));
}

// Player 2 loses the shortstop slot to player 1 but is still the best hitter left, so the team DH
// goes to him ahead of player 3, who is listed there. Left and centre both fill OF slots, and
// these come out in ranking order.
TEST(Awards, team_dh_takes_any_hitter_but_the_silver_slugger_dh_only_a_dh) {
    const std::vector<AwardCandidate> candidates = {
        hitter(1, Position::Short, 300, 120), hitter(2, Position::Short, 300, 110),
        hitter(3, Position::DH, 300, 60), hitter(4, Position::Left, 300, 50),
        hitter(5, Position::Center, 300, 40)};
    std::vector<Award> team;
    std::vector<std::int64_t> used;
    pick_team(rank_by_war(candidates), AwardKind::AllConference, kEast, 1, used, team);
    EXPECT_EQ(texts(team),
              (std::vector<std::string>{"all_conference 1 1 SS 1", "all_conference 1 1 OF 4",
                                        "all_conference 1 1 OF 5", "all_conference 1 1 DH 2"}));

    std::vector<std::string> sluggers;
    // The space and dash after the kind select the national awards, because a conference award
    // prints its id in that place. The same players would otherwise appear again for their
    // conference.
    for (const std::string& t : texts(select_awards(candidates)))
        if (t.starts_with("silver_slugger -")) sluggers.push_back(t);
    EXPECT_EQ(sluggers,
              (std::vector<std::string>{"silver_slugger - 1 SS 1", "silver_slugger - 1 OF 4",
                                        "silver_slugger - 1 OF 5", "silver_slugger - 1 DH 3"}));
}

// Fifty plate appearances are below the hitters' minimum of 100, so no silver slugger can mix into
// the result and the gold gloves stand alone.
TEST(Awards, gold_glove_counts_outs_only_at_the_award_position) {
    // Player 1 has 539 outs in centre and 200 in left: no gold glove. Player 2
    // has 540 in centre; his strong line in left does not add to his value.
    AwardCandidate short_of = hitter(1, Position::Center, 50, 10, kEast, 539);
    // His 539 and 200 outs would pass 540 if added together, and 30 fielding runs in centre would
    // then beat both rivals. His absence shows that outs at another position do not help him
    // qualify.
    short_of.fielding.push_back(FieldingInput{{0, 9.0, 9.0, 0, 0}, 20, 200, Position::Left});
    short_of.fielding.front().runs.fld = 30.0;
    AwardCandidate enough = hitter(2, Position::Center, 50, 10, kEast, 540);
    enough.fielding.front().runs.fld = 1.0;
    // With left field counted he would have 51 runs against player 3's 5 and take the national
    // award. He wins just his own conference, on the 1 run from centre.
    enough.fielding.push_back(FieldingInput{{0, 50.0, 50.0, 0, 0}, 20, 200, Position::Left});
    AwardCandidate better = hitter(3, Position::Center, 50, 10, kWest, 600);
    better.fielding.front().runs.fld = 5.0;

    const std::vector<AwardCandidate> candidates = {short_of, enough, better};
    EXPECT_EQ(texts(select_awards(candidates)),
              (std::vector<std::string>{"gold_glove - 1 CF 3", "gold_glove 1 1 CF 2",
                                        "gold_glove 2 1 CF 3"}));
}

TEST(Awards, a_conference_that_misses_every_threshold_gets_only_position_awards) {
    // The West's catcher has 99 plate appearances and a full season behind
    // the plate; its pitchers fall just short.
    const std::vector<AwardCandidate> candidates = {
        hitter(1, Position::C, 200, 60, kEast, 600), pitcher(2, Position::SP, 150, 10, kEast),
        hitter(3, Position::C, 99, 30, kWest, 600), pitcher(4, Position::SP, 119, 5, kWest),
        pitcher(5, Position::RP, 44, 1, kWest)};
    std::vector<std::string> west;
    // National awards have an empty conference, which never equals an id, so this keeps the West's
    // own rows and drops the rest.
    for (const Award& a : season_awards(candidates))
        if (a.conference_id == kWest) west.push_back(texts({a}).front());
    // The gold glove asks for outs in the field and not for plate appearances, so 600 outs are
    // enough for a catcher who misses the batting minimum by one.
    EXPECT_EQ(west, (std::vector<std::string>{"gold_glove 2 1 C 3"}));
    for (const Finalist& f : season_finalists(candidates))
        EXPECT_NE(f.conference_id, std::optional<std::int64_t>(kWest));
    // The conferences are taken from the ranked list, so one without a qualified player does not
    // appear there at all. Its gold glove has to come from a separate pass over the unranked
    // candidates.
    EXPECT_EQ(distinct_conferences(rank_by_war(candidates)), (std::vector<std::int64_t>{kEast}));
}

// The national block comes first, then each conference by ascending id, and after these the
// position awards in the same order of scopes. A scope without a candidate for an award has no
// row, as with the East's freshman.
TEST(Awards, a_year_comes_out_in_stored_order) {
    AwardCandidate freshman = hitter(3, Position::First, 200, 70, kWest, 600);
    freshman.freshman = true;
    const std::vector<AwardCandidate> candidates = {
        hitter(1, Position::C, 200, 90, kEast, 600), pitcher(2, Position::SP, 150, 1, kEast),
        freshman, pitcher(4, Position::RP, 60, 1, kWest)};
    // Awards do not exclude one another: player 3 is both player and freshman of the year in the
    // West. The first team uses up the four players, so teams 2 and 3 leave no rows, and nobody
    // remains for a DH.
    EXPECT_EQ(texts(season_awards(candidates)),
              (std::vector<std::string>{
                  "player_of_year - 1 - 1",  "pitcher_of_year - 1 - 2",  "freshman_of_year - 1 - 3",
                  "all_american - 1 C 1",    "all_american - 1 1B 3",    "all_american - 1 SP 2",
                  "all_american - 1 RP 4",   "player_of_year 1 1 - 1",   "pitcher_of_year 1 1 - 2",
                  "all_conference 1 1 C 1",  "all_conference 1 1 SP 2",  "player_of_year 2 1 - 3",
                  "pitcher_of_year 2 1 - 4", "freshman_of_year 2 1 - 3", "all_conference 2 1 1B 3",
                  "all_conference 2 1 RP 4", "gold_glove - 1 C 1",       "gold_glove - 1 1B 3",
                  "silver_slugger - 1 C 1",  "silver_slugger - 1 1B 3",  "gold_glove 1 1 C 1",
                  "silver_slugger 1 1 C 1",  "gold_glove 2 1 1B 3",      "silver_slugger 2 1 1B 3",
              }));
    // Each scope's winner is rank 1 of its finalists.
    EXPECT_EQ(texts(season_finalists(candidates)),
              (std::vector<std::string>{"player_of_year - 1 1", "player_of_year - 2 3",
                                        "pitcher_of_year - 1 2", "pitcher_of_year - 2 4",
                                        "freshman_of_year - 1 3", "player_of_year 1 1 1",
                                        "pitcher_of_year 1 1 2", "player_of_year 2 1 3",
                                        "pitcher_of_year 2 1 4", "freshman_of_year 2 1 3"}));
}

TEST(Awards, finalists_stop_at_n_per_kind) {
    std::vector<AwardCandidate> candidates;
    for (std::int64_t id = 1; id <= 7; ++id)
        candidates.push_back(hitter(id, Position::Left, 200, static_cast<std::uint32_t>(90 - id)));
    // Hits run from 89 for id 1 down to 83 for id 7, so rank and id coincide. The limit of 5 drops
    // ids 6 and 7, and with no pitchers or freshmen the other two kinds add nothing.
    std::vector<Finalist> finalists;
    pick_finalists(rank_by_war(candidates), std::nullopt, 5, finalists);
    EXPECT_EQ(texts(finalists),
              (std::vector<std::string>{"player_of_year - 1 1", "player_of_year - 2 2",
                                        "player_of_year - 3 3", "player_of_year - 4 4",
                                        "player_of_year - 5 5"}));
}

// Parsing must match the stored text exactly: another case, a trailing space or an empty text
// yields no kind instead of a near match.
TEST(Awards, kind_texts_parse_exactly) {
    EXPECT_EQ(parse_award_kind("gold_glove"), AwardKind::GoldGlove);
    EXPECT_EQ(parse_award_kind("freshman_of_year"), AwardKind::FreshmanOfYear);
    EXPECT_EQ(parse_award_kind("Gold_Glove"), std::nullopt);
    EXPECT_EQ(parse_award_kind("gold_glove "), std::nullopt);
    EXPECT_EQ(parse_award_kind(""), std::nullopt);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
