// The postseason from the end of the regular season to the final: pods by
// the standings, the national field, every stage in turn, hosting, the days
// games fall on, and saves left as they were by any failing statement.
#include "season/postseason.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/postseason/field.hpp"
#include "season/brackets.hpp"
#include "season/season_games.hpp"
#include "season/season_state.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "support/postseason_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::kSeasonYear;
using Ids = std::vector<std::int64_t>;

// Ten conferences of 12 down to 3 programs: two pods, one pod and none.
const std::vector<int> kLeague = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3};

Rules rules_of(std::uint64_t field, ConferenceTournaments tournaments, bool bids = true,
               bool hosting = true, std::uint8_t promotion = 0) {
    Rules r;
    r.field = field;
    r.conference_tournaments = tournaments;
    r.automatic_bids = bids;
    r.hosting_standards = hosting;
    r.promotion = promotion;
    return r;
}

SeasonGames finished_games(Db& db) {
    auto season = load_season_games(db, kSeasonYear);
    EXPECT_TRUE(season) << season.error().text();
    return season ? std::move(*season) : SeasonGames{};
}

void create(Db& db) {
    auto tx = Transaction::begin(db);
    ASSERT_TRUE(tx);
    auto r = create_postseason(tx->writes(), kSeasonYear);
    ASSERT_TRUE(r) << r.error().text();
    ASSERT_TRUE(tx->commit());
}

struct StoredGame {
    std::int32_t day = 0;
    std::int32_t slot = 0;
    std::int64_t home = 0;
    std::int64_t away = 0;
    std::optional<std::int64_t> home_runs;
};

struct StoredBracket {
    Bracket row;
    Ids teams;
    std::vector<StoredGame> games;
};

std::vector<StoredBracket> stored_brackets(Db& db) {
    std::vector<StoredBracket> out;
    auto brackets = load_brackets(db, kSeasonYear);
    if (!brackets) {
        ADD_FAILURE() << brackets.error().text();
        return out;
    }
    for (const Bracket& b : *brackets) {
        StoredBracket s{b, *bracket_team_ids(db, b.id), {}};
        using Row = std::tuple<std::int32_t, std::int32_t, std::int64_t, std::int64_t,
                               std::optional<std::int64_t>>;
        const auto rows = db.all<Row>(
            "SELECT day, slot, home_id, away_id, home_runs FROM games WHERE bracket_id = ?1 "
            "ORDER BY slot",
            b.id);
        if (!rows) {
            ADD_FAILURE() << rows.error().text();
            return out;
        }
        for (const auto& [day, slot, home, away, runs] : *rows)
            s.games.push_back({day, slot, home, away, runs});
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<const StoredBracket*> of_stage(const std::vector<StoredBracket>& all,
                                           std::string_view stage) {
    std::vector<const StoredBracket*> out;
    for (const StoredBracket& b : all)
        if (stage_text(b.row.stage) == stage) out.push_back(&b);
    std::stable_sort(out.begin(), out.end(),
                     [](auto* a, auto* b) { return a->row.number < b->row.number; });
    return out;
}

// Pointers into `all`, which must outlive them.
std::vector<const StoredBracket*> of_stage(std::vector<StoredBracket>&&, std::string_view) = delete;

bool has_stage(Db& db, std::string_view stage) {
    return *db.one<bool>("SELECT EXISTS (SELECT 1 FROM brackets WHERE stage = ?1)", stage);
}

std::int64_t conference_of(Db& db, std::int64_t program) {
    return *db.one<std::int64_t>("SELECT conference_id FROM programs WHERE id = ?1", program);
}

std::uint32_t day_offset(BracketFormat format, std::int32_t slot) {
    if (format != BracketFormat::DoubleElim) return static_cast<std::uint32_t>(slot - 1);
    constexpr std::uint32_t offsets[] = {0, 0, 0, 1, 1, 2, 3, 4};
    return offsets[slot];
}

std::size_t pod_brackets(ConferenceTournaments rule, int members) {
    if (rule == ConferenceTournaments::None || members < 4) return 0;
    if (rule == ConferenceTournaments::Standard && members >= 10) return 3;  // two pods and a final
    return 1;
}

// Everything a finished postseason must hold, whatever the results were.
void expect_complete(Db& db, const std::vector<int>& sizes, const Rules& rules) {
    SCOPED_TRACE(fmt::format("field {} {} bids {} hosting {}", rules.field,
                             conference_tournaments_text(rules.conference_tournaments),
                             rules.automatic_bids, rules.hosting_standards));
    const auto all = stored_brackets(db);
    EXPECT_EQ(*db.one<std::int64_t>(
                  "SELECT COUNT(*) FROM games WHERE year = ?1 AND home_runs IS NULL", kSeasonYear),
              0);

    // Every bracket decided by exactly the games its format plays, each on
    // its first day plus the slot's offset.
    for (const StoredBracket& b : all) {
        SCOPED_TRACE(fmt::format("{} bracket {}", stage_text(b.row.stage), b.row.number));
        ASSERT_TRUE(b.row.champion_id);
        EXPECT_NE(std::find(b.teams.begin(), b.teams.end(), *b.row.champion_id), b.teams.end());
        const std::size_t n = b.games.size();
        switch (b.row.format) {
            case BracketFormat::DoubleElim:
                EXPECT_TRUE(n == 6 || n == 7) << n;
                break;
            case BracketFormat::Series:
                EXPECT_TRUE(n == 2 || n == 3) << n;
                for (const StoredGame& g : b.games)
                    EXPECT_EQ(g.home, b.teams[0]);  // seed 1 at home throughout
                break;
            case BracketFormat::Single:
                EXPECT_EQ(n, 1u);
                break;
        }
        for (const StoredGame& g : b.games)
            EXPECT_EQ(g.day, b.row.first_day + std::int32_t(day_offset(b.row.format, g.slot)));
    }

    // Conference tournaments: pods of the conference's own programs, and a
    // championship of the two pod champions after both pods' last games.
    std::size_t conference_brackets = 0;
    for (std::size_t c = 0; c < sizes.size(); ++c)
        conference_brackets += pod_brackets(rules.conference_tournaments, sizes[c]);
    const auto conference = of_stage(all, "conference");
    EXPECT_EQ(conference.size(), conference_brackets);
    for (const StoredBracket* b : conference) {
        for (std::int64_t p : b->teams)
            EXPECT_EQ(conference_of(db, p), b->row.number / 10);
        if (b->row.number % 10 != 0) {
            EXPECT_EQ(b->row.first_day, 99);
            continue;
        }
        const auto pod = [&](std::int64_t k) {
            return *std::find_if(conference.begin(), conference.end(),
                                 [&](auto* x) { return x->row.number == b->row.number + k; });
        };
        EXPECT_EQ(b->teams, (Ids{*pod(1)->row.champion_id, *pod(2)->row.champion_id}));
        for (std::int64_t k : {1, 2})
            for (const StoredGame& g : pod(k)->games)
                EXPECT_LT(g.day, b->row.first_day);
    }

    // The national stages the field calls for, each made of the champions
    // of the one before and starting two days after the latest game before it.
    std::vector<std::pair<std::string, std::size_t>> stages;
    if (rules.field == 64) stages = {{"regional", 16}, {"super", 8}, {"cws", 2}};
    if (rules.field == 32) stages = {{"regional", 8}, {"cws", 2}};
    if (rules.field == 16) stages = {{"super", 8}, {"cws", 2}};
    if (rules.field == 8) stages = {{"cws", 2}};
    stages.emplace_back("final", 1);
    std::optional<std::multiset<std::int64_t>> previous_champions;
    std::int32_t latest_before = 0;
    for (const StoredBracket* b : conference)
        for (const StoredGame& g : b->games)
            latest_before = std::max(latest_before, g.day);
    latest_before = std::max(latest_before, test::kLastRegularDay);
    for (const auto& [stage, count] : stages) {
        SCOPED_TRACE(stage);
        const auto brackets = of_stage(all, stage);
        ASSERT_EQ(brackets.size(), count);
        std::multiset<std::int64_t> teams;
        std::multiset<std::int64_t> champions;
        std::int32_t latest = 0;
        for (const StoredBracket* b : brackets) {
            EXPECT_EQ(b->row.first_day, latest_before + 2);
            teams.insert(b->teams.begin(), b->teams.end());
            champions.insert(*b->row.champion_id);
            for (const StoredGame& g : b->games)
                latest = std::max(latest, g.day);
            // With the standard on, a program that fails it hosts only when
            // the next seed fails it too.
            if (rules.hosting_standards && (stage == "regional" || stage == "super") &&
                !*can_host(db, b->teams[0],
                           stage == "super" ? NationalRound::Super : NationalRound::Regional)) {
                EXPECT_FALSE(
                    *can_host(db, b->teams[1],
                              stage == "super" ? NationalRound::Super : NationalRound::Regional));
            }
        }
        if (previous_champions) {
            EXPECT_EQ(teams, *previous_champions);
        } else {
            // The field: `field` different programs, every conference in it
            // when bids are on and the field has room for them all.
            EXPECT_EQ(teams.size(), rules.field);
            EXPECT_EQ(std::set<std::int64_t>(teams.begin(), teams.end()).size(), rules.field);
            if (rules.automatic_bids && sizes.size() <= rules.field) {
                std::set<std::int64_t> conferences;
                for (std::int64_t p : teams)
                    conferences.insert(conference_of(db, p));
                EXPECT_EQ(conferences.size(), sizes.size());
                for (const StoredBracket* b : conference) {
                    const bool deciding =
                        b->row.number % 10 == 0 ||
                        pod_brackets(rules.conference_tournaments,
                                     sizes[std::size_t(b->row.number / 10 - 1)]) == 1;
                    if (deciding) {
                        EXPECT_TRUE(teams.count(*b->row.champion_id)) << b->row.number;
                    }
                }
            }
        }
        previous_champions = champions;
        latest_before = latest;
    }
    const auto final = of_stage(all, "final");
    const auto cws = of_stage(all, "cws");
    EXPECT_EQ(final[0]->teams, (Ids{*cws[0]->row.champion_id, *cws[1]->row.champion_id}));
}

TEST(Postseason, every_field_and_tournament_rule_plays_to_a_champion) {
    struct Case {
        Rules rules;
        test::WinnerRule winners;
    };
    const auto away_in_finals = [](std::int64_t id, std::int64_t, std::int32_t slot) {
        return slot == 6 ? false : id % 5 != 0;  // the elimination side forces slot 7
    };
    std::vector<Case> cases;
    for (std::uint64_t field : {8, 16, 32, 64})
        for (auto t : {ConferenceTournaments::Standard, ConferenceTournaments::FourTeam,
                       ConferenceTournaments::None})
            cases.push_back({rules_of(field, t), test::mostly_home});
    cases.push_back({rules_of(64, ConferenceTournaments::Standard, false, false), away_in_finals});
    cases.push_back(
        {rules_of(32, ConferenceTournaments::FourTeam, false, true, 2), away_in_finals});
    cases.push_back({rules_of(16, ConferenceTournaments::Standard, true, false, 1),
                     [](std::int64_t, std::int64_t, std::int32_t) { return true; }});
    cases.push_back({rules_of(8, ConferenceTournaments::None, false, true),
                     [](std::int64_t, std::int64_t, std::int32_t) { return false; }});
    for (const Case& c : cases) {
        Db db = test::season_save(kLeague, c.rules);
        create(db);
        const auto champion = test::play_to_champion(db, c.winners);
        EXPECT_TRUE(champion) << c.rules.field;
        expect_complete(db, kLeague, c.rules);
    }
}

TEST(Postseason, no_tournaments_open_the_regionals_at_once) {
    Db db = test::season_save(kLeague, rules_of(64, ConferenceTournaments::None));
    create(db);
    const auto all = stored_brackets(db);
    ASSERT_EQ(all.size(), 16u);
    std::set<std::int64_t> field;
    for (const StoredBracket& b : all) {
        EXPECT_EQ(b.row.stage, Stage::Regional);
        EXPECT_EQ(b.row.first_day, 99);  // two days after day 97
        ASSERT_EQ(b.games.size(), 2u);
        for (const StoredGame& g : b.games) {
            EXPECT_EQ(g.day, 99);
            EXPECT_FALSE(g.home_runs);
        }
        field.insert(b.teams.begin(), b.teams.end());
    }
    EXPECT_EQ(field.size(), 64u);
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM games WHERE stage = 'regional'"), 32);
}

TEST(Postseason, pods_follow_the_conference_standings) {
    struct Case {
        ConferenceTournaments rule;
        int members;
        std::vector<std::vector<int>> pods;  // standing places, 1 = champion
    };
    const Case cases[] = {
        {ConferenceTournaments::Standard, 9, {{1, 2, 3, 4}}},
        {ConferenceTournaments::Standard, 10, {{1, 4, 5, 8}, {2, 3, 6, 7}}},
        {ConferenceTournaments::Standard, 4, {{1, 2, 3, 4}}},
        {ConferenceTournaments::Standard, 3, {}},
        {ConferenceTournaments::FourTeam, 12, {{1, 2, 3, 4}}},
        {ConferenceTournaments::None, 12, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} with {}", conference_tournaments_text(c.rule), c.members));
        // The conference under test is the first; the others fill a field of 8.
        Db db = test::season_save({c.members, 5, 5}, rules_of(8, c.rule));
        const SeasonGames season = finished_games(db);
        const auto standings = *conference_standings(db, season.records, compute_rpi(season.games));
        create(db);
        const auto all = stored_brackets(db);
        const auto conference = of_stage(all, "conference");
        std::vector<const StoredBracket*> ours;
        for (const StoredBracket* b : conference)
            if (b->row.number / 10 == 1) ours.push_back(b);
        ASSERT_EQ(ours.size(), c.pods.size());
        for (std::size_t k = 0; k < c.pods.size(); ++k) {
            EXPECT_EQ(ours[k]->row.number, 10 + std::int64_t(k) + 1);
            EXPECT_EQ(ours[k]->row.format, BracketFormat::DoubleElim);
            Ids expected;
            for (int place : c.pods[k])
                expected.push_back(standings[0].programs[std::size_t(place - 1)]);
            EXPECT_EQ(ours[k]->teams, expected);
            // Slots 1 and 2 are on day 99 with the better seeds at home.
            ASSERT_EQ(ours[k]->games.size(), 2u);
            EXPECT_EQ(ours[k]->games[0].day, 99);
            EXPECT_EQ(ours[k]->games[0].home, expected[0]);
            EXPECT_EQ(ours[k]->games[0].away, expected[3]);
            EXPECT_EQ(ours[k]->games[1].home, expected[1]);
        }
    }
}

TEST(Postseason, standings_order_by_conference_share_then_overall_then_rpi_then_id) {
    // Conference 1 = {1, 2}: 1 is 3-0 against a team that beat nobody, 2 is
    // 1-1 against a strong one, so 1 has the better record and 2 the better
    // RPI. Conference 4 = {8, 9}: 9 won their conference game but 8 has the
    // better overall record. Conference 3 = {6, 7} has no games at all.
    const auto save = [](std::uint8_t promotion) {
        Db db = test::season_save({2, 3, 2, 2},
                                  rules_of(8, ConferenceTournaments::None, true, true, promotion));
        test::exec_ok(db, R"sql(
DELETE FROM games;
INSERT INTO games (year, day, stage, conference, home_id, away_id, home_runs, away_runs) VALUES
  (2027, 1, 'regular', 0, 1, 3, 4, 1), (2027, 2, 'regular', 0, 1, 3, 4, 1),
  (2027, 3, 'regular', 0, 1, 3, 4, 1),
  (2027, 1, 'regular', 0, 4, 2, 4, 1), (2027, 2, 'regular', 0, 2, 4, 4, 1),
  (2027, 3, 'regular', 0, 4, 5, 4, 1), (2027, 4, 'regular', 0, 4, 5, 4, 1),
  (2027, 5, 'regular', 0, 4, 5, 4, 1),
  (2027, 1, 'regular', 1, 9, 8, 4, 1),
  (2027, 2, 'regular', 0, 8, 3, 4, 1), (2027, 3, 'regular', 0, 8, 3, 4, 1),
  (2027, 4, 'regular', 0, 8, 3, 4, 1),
  (2027, 2, 'regular', 0, 4, 9, 4, 1), (2027, 3, 'regular', 0, 4, 9, 4, 1),
  (2027, 4, 'regular', 0, 4, 9, 4, 1);
)sql");
        return db;
    };
    for (std::uint8_t promotion : {0, 1}) {
        SCOPED_TRACE(int(promotion));
        Db db = save(promotion);
        const SeasonGames season = finished_games(db);
        const RpiMap rpi = compute_rpi(season.games);
        ASSERT_LT(rpi.at(1), rpi.at(2));
        const auto standings = conference_standings(db, season.records, rpi);
        ASSERT_TRUE(standings) << standings.error().text();
        ASSERT_EQ(standings->size(), 4u);
        // Without promotion the overall record comes before the RPI.
        EXPECT_EQ((*standings)[0], (ConferenceStanding{1, promotion == 0 ? Ids{1, 2} : Ids{2, 1}}));
        EXPECT_EQ((*standings)[2], (ConferenceStanding{3, {6, 7}}));
        EXPECT_EQ((*standings)[3], (ConferenceStanding{4, {9, 8}}));
    }
}

TEST(Postseason, two_pod_championship_waits_for_the_later_pod) {
    // Pod 1 (bracket 11) ends in six games on day 102; pod 2 (bracket 12)
    // needs slot 7 on day 103. The championship follows on day 104.
    Db db = test::season_save({10, 5, 5}, rules_of(8, ConferenceTournaments::Standard));
    create(db);
    const auto winners = [](std::int64_t, std::int64_t number, std::int32_t slot) {
        return !(number == 12 && slot == 6) && !(number == 12 && slot == 7);
    };
    const auto championship = [&] {
        return *db.maybe<std::int64_t>("SELECT id FROM brackets WHERE number = 10");
    };
    for (int day = 99; day <= 102; ++day)
        ASSERT_TRUE(test::play_next_day(db, winners));
    EXPECT_FALSE(championship()) << "pod 2 is still open";
    ASSERT_TRUE(test::play_next_day(db, winners));  // day 103
    const auto all = stored_brackets(db);
    const auto conference = of_stage(all, "conference");
    ASSERT_EQ(conference.size(), 5u);  // with the one-pod tournaments of 21 and 31
    EXPECT_EQ(conference[1]->games.size(), 6u);
    ASSERT_EQ(conference[2]->games.size(), 7u);
    EXPECT_EQ(conference[2]->games.back().day, 103);
    const StoredBracket* final = conference[0];
    EXPECT_EQ(final->row.number, 10);
    EXPECT_EQ(final->row.format, BracketFormat::Single);
    EXPECT_EQ(final->row.first_day, 104);
    EXPECT_EQ(final->teams,
              (Ids{*conference[1]->row.champion_id, *conference[2]->row.champion_id}));
    ASSERT_EQ(final->games.size(), 1u);
    EXPECT_EQ(final->games[0].home, *conference[1]->row.champion_id);
    EXPECT_EQ(final->games[0].day, 104);
    // The field waits for that game.
    EXPECT_TRUE(of_stage(all, "cws").empty());
}

TEST(Postseason, without_bids_the_field_is_the_best_by_rpi) {
    Db db = test::season_save(kLeague, rules_of(16, ConferenceTournaments::Standard, false));
    create(db);
    // Play until the field is drawn, then compare it with the ratings of
    // that moment.
    for (int d = 0; d < 20 && !has_stage(db, "super"); ++d) {
        const SeasonGames before = finished_games(db);
        ASSERT_TRUE(test::play_next_day(db));
        const auto all = stored_brackets(db);
        const auto supers = of_stage(all, "super");
        if (supers.empty()) continue;
        // The day just played counts: read the games again.
        const SeasonGames now = finished_games(db);
        ASSERT_GT(now.games.size(), before.games.size());
        const Ids expected = select_field(Ids{}, compute_rpi(now.games), 16);
        Ids drawn;
        for (const StoredBracket* b : supers)
            drawn.insert(drawn.end(), b->teams.begin(), b->teams.end());
        std::sort(drawn.begin(), drawn.end());
        Ids sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(drawn, sorted);
        // Seeds 1 and 16 meet unless hosting moved them.
        EXPECT_TRUE(supers[0]->teams == (Ids{expected[0], expected[15]}) ||
                    supers[0]->teams == (Ids{expected[15], expected[0]}));
    }
    EXPECT_TRUE(has_stage(db, "super"));
}

TEST(Postseason, a_short_field_is_refused_without_writing) {
    // Ten of the 70 programs never played: with bids off only the other 60
    // can enter, too few for a field of 64.
    Db db = test::season_save({12, 12, 12, 12, 12, 10},
                              rules_of(64, ConferenceTournaments::None, false));
    test::exec_ok(db, "DELETE FROM games WHERE home_id > 60 OR away_id > 60");
    const auto before = test::dump_tables(db);
    {
        auto tx = Transaction::begin(db);
        const auto r = create_postseason(tx->writes(), kSeasonYear);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().text(), "the national field needs 64 programs but only 60 can enter");
    }
    EXPECT_EQ(test::dump_tables(db), before);
}

TEST(Postseason, calls_with_nothing_to_do_write_nothing) {
    // Outside the postseason phase.
    Db regular =
        test::season_save(kLeague, rules_of(64, ConferenceTournaments::None), "regular_season");
    const auto before = test::dump_tables(regular);
    ASSERT_TRUE(test::in_transaction(regular, advance_postseason, *load_game_row(regular)));
    EXPECT_EQ(test::dump_tables(regular), before);

    // After the final, and a second creation of the same year.
    Db db = test::season_save(kLeague, rules_of(8, ConferenceTournaments::FourTeam));
    create(db);
    const auto after_create = stored_brackets(db).size();
    create(db);
    EXPECT_EQ(stored_brackets(db).size(), after_create);
    ASSERT_TRUE(test::play_to_champion(db));
    const auto done = test::dump_tables(db);
    ASSERT_TRUE(test::in_transaction(db, advance_postseason, *load_game_row(db)));
    create(db);
    EXPECT_EQ(test::dump_tables(db), done);
}

TEST(Postseason, a_damaged_bracket_is_reported_not_trusted) {
    Db db = test::season_save({5, 5}, rules_of(8, ConferenceTournaments::FourTeam));
    create(db);
    test::exec_ok(db, "DELETE FROM bracket_teams WHERE seed = 4 AND bracket_id = 1");
    test::exec_ok(db, "UPDATE games SET home_runs = 1, away_runs = 0 WHERE stage <> 'regular'");
    const auto r = test::in_transaction(db, advance_postseason, *load_game_row(db));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(),
              "save file is damaged: bracket 1 does not match its teams and games");
}

// ---- Failures ---------------------------------------------------------------

// Runs `step` in a transaction, handed its writes, with its nth statement failing, for every n
// until it succeeds, and checks that each failure left the save unchanged; then runs it on `db`.
template <class Step>
void fail_each_statement(Db& db, Step step) {
    const auto before = test::dump_tables(db);
    const auto run = [&](Db& d) { return test::in_transaction(d, step); };
    test::sweep_faults(db, run, "postseason step",
                       {.failed = [](Db&, const Error& e, std::uint64_t nth) {
                           EXPECT_EQ(e.kind, ErrorKind::Database) << nth;
                       }});
    ASSERT_TRUE(run(db));
    EXPECT_NE(test::dump_tables(db), before);
}

TEST(Postseason, a_failing_statement_leaves_the_created_postseason_unwritten) {
    for (auto rule : {ConferenceTournaments::Standard, ConferenceTournaments::None}) {
        Db db = test::season_save(kLeague, rules_of(64, rule));
        fail_each_statement(db, [&](Tx& w) { return create_postseason(w, kSeasonYear); });
    }
}

TEST(Postseason, a_failing_statement_leaves_the_brackets_where_they_were) {
    // The day that decides the last conference: champions, the field, the
    // super regionals and their first games all in one call.
    Db db = test::season_save({10, 6, 4, 3}, rules_of(16, ConferenceTournaments::Standard));
    create(db);
    for (int d = 0; d < 20 && !has_stage(db, "super"); ++d) {
        Db copy = *db.backup_to_memory();
        ASSERT_TRUE(test::play_next_day(copy));
        if (!has_stage(copy, "super")) {
            ASSERT_TRUE(test::play_next_day(db));
            continue;
        }
        // Write the day's scores, then fail the bracket progress.
        auto tx = Transaction::begin(db);
        // The same scores as the fixture's day player.
        test::exec_ok(db,
                      "UPDATE games SET home_runs = CASE WHEN id % 3 <> 0 THEN 5 ELSE 1 END, "
                      "away_runs = CASE WHEN id % 3 <> 0 THEN 4 ELSE 3 END "
                      "WHERE home_runs IS NULL AND day = (SELECT MIN(day) FROM games WHERE "
                      "home_runs IS NULL)");
        ASSERT_TRUE(tx->commit());
        const GameRow row = *load_game_row(db);
        fail_each_statement(db, [&](Tx& w) { return advance_postseason(w, row); });
        EXPECT_TRUE(has_stage(db, "super"));
        return;
    }
    FAIL() << "the super regionals never opened";
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
