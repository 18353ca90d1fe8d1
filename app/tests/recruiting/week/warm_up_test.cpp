// The warm-up that gives a new world a recruited freshman class.
#include "recruiting/week/warm_up.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ratings.hpp"
#include "recruiting/signing/signing.hpp"
#include "recruiting/week/week.hpp"
#include "recruiting/world/class_opening.hpp"
#include "store/game_row.hpp"
#include "support/fault_sweep.hpp"
#include "support/league_fixture.hpp"
#include "support/world_fixture.hpp"
#include "world_signature.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x3a11e7;
constexpr std::int32_t kYear = 2027;
constexpr std::int64_t kClass = kYear - 1;

using GameLine =
    std::tuple<std::int64_t, std::string, std::optional<std::int64_t>, std::int64_t, std::int64_t>;

GameLine game_line(Db& db) {
    return *db.one<GameLine>(
        "SELECT year, phase, user_program_id, recruiting_week, signing_wave FROM game WHERE id = "
        "1");
}

std::int64_t count(Db& db, std::string_view sql) {
    auto n = db.one<std::int64_t>(sql);
    EXPECT_TRUE(n) << n.error().text();
    return n.value_or(-1);
}

// Each player row as text, by id, for the players the filter picks.
std::vector<std::string> player_rows(Db& db, std::string_view where) {
    std::vector<std::string> out;
    auto s = db.prepare(fmt::format("SELECT * FROM players WHERE {} ORDER BY id", where));
    if (!s) {
        ADD_FAILURE() << s.error().text();
        return out;
    }
    while (*s->step()) {
        std::string row;
        for (int c = 0; c < s->column_count(); ++c) {
            auto v = s->stored(c);
            if (!v) {
                ADD_FAILURE() << v.error().text();
                return out;
            }
            std::visit(
                [&](const auto& held) {
                    using T = std::decay_t<decltype(held)>;
                    if constexpr (std::is_same_v<T, std::nullopt_t>)
                        row += "NULL|";
                    else if constexpr (std::is_same_v<T, double>)
                        row += fmt::format("r{:x}|", std::bit_cast<std::uint64_t>(held));
                    else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>)
                        row += fmt::format("b{}|", held.size());
                    else
                        row += fmt::format("{}|", held);
                },
                *v);
        }
        out.push_back(std::move(row));
    }
    return out;
}

// One world, written once; each test warms a fresh copy of it.
Db& base_world() {
    static Db db = test::world_save(kSeed);
    return db;
}

Db fresh_world() {
    auto copy = base_world().backup_to_memory();
    if (!copy) throw std::runtime_error(copy.error().text());
    EXPECT_TRUE(enable_foreign_keys(*copy));
    return std::move(*copy);
}

TEST(WarmUpTest, FreshmenComeFromARecruitedClassAndNothingElseChanges) {
    Db db = fresh_world();
    const GameLine game = game_line(db);
    const auto others = player_rows(db, fmt::format("hs_class <> {}", kClass));
    const auto initial_freshmen = player_rows(db, fmt::format("hs_class = {}", kClass));
    const auto facilities = test::dump_tables(db)["facilities"];
    ASSERT_FALSE(facilities.empty()) << "the world comes with its facilities";

    auto r = warm_up_world(db, kSeed, kYear);
    ASSERT_TRUE(r) << r.error().text();

    EXPECT_EQ(game_line(db), game);
    EXPECT_EQ(player_rows(db, fmt::format("hs_class <> {}", kClass)), others);
    EXPECT_NE(player_rows(db, fmt::format("hs_class = {}", kClass)), initial_freshmen);
    EXPECT_EQ(test::dump_tables(db)["facilities"], facilities);

    EXPECT_EQ(count(db,
                    "SELECT COUNT(*) FROM programs p WHERE roster_limit <> (SELECT COUNT(*) "
                    "FROM players WHERE program_id = p.id AND status = 'rostered')"),
              0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM players WHERE status <> 'rostered'"), 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM players WHERE program_id IS NULL"), 0);
    for (std::string_view table : {"recruit_pitches", "commitments", "scouting_reports"})
        EXPECT_EQ(count(db, fmt::format("SELECT COUNT(*) FROM {}", table)), 0) << table;

    EXPECT_EQ(count(db, "SELECT MAX(hs_class) FROM players"), kClass);
    // The signed freshmen carry their recruiting: stars and both ranks.
    EXPECT_GT(count(db, fmt::format("SELECT COUNT(*) FROM players WHERE hs_class = {} AND stars "
                                    "IS NOT NULL",
                                    kClass)),
              0);
    EXPECT_EQ(count(db, fmt::format("SELECT COUNT(*) FROM players WHERE hs_class = {} AND stars "
                                    "IS NOT NULL AND (national_rank IS NULL OR position_rank IS "
                                    "NULL)",
                                    kClass)),
              0);
    auto fk = db.all<std::int64_t>("SELECT 1 FROM pragma_foreign_key_check");
    ASSERT_TRUE(fk);
    EXPECT_TRUE(fk->empty());
}

TEST(WarmUpTest, TheSameSeedGivesTheSameSave) {
    Db a = fresh_world();
    Db b = fresh_world();
    ASSERT_TRUE(warm_up_world(a, kSeed, kYear));
    ASSERT_TRUE(warm_up_world(b, kSeed, kYear));
    EXPECT_EQ(test::dump_tables(a), test::dump_tables(b));
}

// How a group of players rates: the mean, the spread and the 99th
// percentile of their overalls at their positions.
struct ClassSpread {
    std::size_t players = 0;
    double mean = 0.0;
    double sd = 0.0;
    std::int32_t p99 = 0;
};

ClassSpread spread_of(Db& db, std::string_view where) {
    auto s = db.prepare(fmt::format(
        "SELECT position, contact, power, eye, speed, c_glove, if_glove, of_glove, arm, stamina, "
        "fastball, offspeed, control, iq FROM players WHERE status = 'rostered' AND {}",
        where));
    if (!s) {
        ADD_FAILURE() << s.error().text();
        return {};
    }
    std::vector<std::int32_t> overalls;
    while (*s->step()) {
        const Position position = *stored_position(*s->get<std::string>(0));
        overalls.push_back(overall_rating(position, *read_ratings(*s, 1, position)));
    }
    ClassSpread out;
    out.players = overalls.size();
    if (overalls.empty()) return out;
    std::ranges::sort(overalls);
    double sum = 0.0;
    for (std::int32_t o : overalls)
        sum += o;
    out.mean = sum / static_cast<double>(overalls.size());
    double squares = 0.0;
    for (std::int32_t o : overalls)
        squares += (o - out.mean) * (o - out.mean);
    out.sd = std::sqrt(squares / static_cast<double>(overalls.size()));
    out.p99 = overalls[overalls.size() * 99 / 100];
    return out;
}

ClassSpread class_spread(Db& db, std::int64_t hs_class, std::string_view also = "1") {
    return spread_of(db, fmt::format("hs_class = {} AND {}", hs_class, also));
}

std::string describe(const ClassSpread& c) {
    return fmt::format("{} players, mean {:.1f}, sd {:.1f}, p99 {}", c.players, c.mean, c.sd,
                       c.p99);
}

// One real recruiting cycle of the season's own year, as the offseason runs
// it: the seniors leave, the class opens, four weeks, signing to the close.
void sign_the_next_class(Db& db, std::int64_t year) {
    ASSERT_TRUE(
        db.execute("UPDATE players SET status = 'departed' WHERE status = 'rostered' "
                   "AND hs_class <= ?1",
                   year - 4));
    ASSERT_TRUE(db.execute("UPDATE game SET phase = 'recruiting' WHERE id = 1"));
    {
        Transaction tx = *Transaction::begin(db);
        auto opened = open_recruiting_class(tx.writes(), kSeed, year);
        ASSERT_TRUE(opened) << opened.error().text();
        ASSERT_TRUE(tx.commit());
    }
    for (int week = 1; week <= 4; ++week)
        ASSERT_TRUE(end_recruiting_week(db));
    if (*load_recruiting_week(db) == 5) {
        ASSERT_TRUE(finish_signing(db));
    }
    ASSERT_EQ(*load_recruiting_week(db), 6);
}

// The planted freshmen are a recruited class: the recruits each program
// signed (they carry stars) and the fill-ins that topped its roster up. The
// recruits are drawn on their own scale, above every program's fill-ins and
// above the initial rosters' freshmen they replace, and a real signing day a
// year later brings a class that rates like the planted one.
TEST(WarmUpTest, ThePlantedFreshmenAreASignedClassAboveItsFillIns) {
    Db db = fresh_world();
    const ClassSpread initial = class_spread(db, kClass);
    ASSERT_TRUE(warm_up_world(db, kSeed, kYear));
    const ClassSpread planted = class_spread(db, kClass);
    const ClassSpread signed_ = class_spread(db, kClass, "stars IS NOT NULL");
    const ClassSpread fill_ins = class_spread(db, kClass, "stars IS NULL");
    SCOPED_TRACE(fmt::format("initial freshmen: {}\nplanted: {}\nsigned: {}\nfill-ins: {}",
                             describe(initial), describe(planted), describe(signed_),
                             describe(fill_ins)));
    EXPECT_EQ(planted.players, initial.players);
    EXPECT_EQ(signed_.players + fill_ins.players, planted.players);
    EXPECT_GT(signed_.players, planted.players / 2);
    EXPECT_GT(signed_.mean, 44.0);
    if (fill_ins.players > 0) {
        EXPECT_LT(fill_ins.mean, signed_.mean);
    }
    EXPECT_GT(planted.mean, initial.mean);

    sign_the_next_class(db, kYear);
    const ClassSpread next = class_spread(db, kYear);
    SCOPED_TRACE(fmt::format("signed a year later: {}", describe(next)));
    EXPECT_GT(next.players, 2000u);
    EXPECT_LT(std::abs(next.mean - planted.mean), 1.5);
    EXPECT_LT(std::abs(next.sd - planted.sd), 1.0);
    EXPECT_LE(std::abs(next.p99 - planted.p99), 2);
}

// A failure on the copy or anywhere in the save's own statements keeps the
// initial freshmen: the save is left as the world wrote it.
TEST(WarmUpTest, AFailureKeepsTheInitialFreshmen) {
    Db world = test::world_save(kSeed, test::twelve_universe());
    const std::uint64_t reached = test::sweep_faults(
        world, [](Db& db) { return warm_up_world(db, kSeed, kYear); }, "the warm-up");
    EXPECT_GT(reached, 100u) << "the sweep reaches the new freshmen's inserts";

    const auto before = test::dump_tables(world);
    for (std::uint64_t nth = 1;; nth = test::next_fault_statement(nth)) {
        SCOPED_TRACE(nth);
        Db db = test::copy_of(world);
        auto r = warm_up_world(db, kSeed, kYear, nth);
        if (r) {
            EXPECT_GT(nth, 100u) << "the copy's cycle runs many statements";
            break;
        }
        EXPECT_EQ(r.error().kind, ErrorKind::Database);
        ASSERT_EQ(test::dump_tables(db), before);
    }
}

// The built-in world as a new save meets it, after the warm-up (the world
// and save benchmarks print its players' line). A change meant to move a
// table records the new value here in the same commit.
TEST(Golden, the_built_in_world_after_the_warm_up) {
    Db db = test::world_save(0x5eed2027);
    ASSERT_TRUE(warm_up_world(db, 0x5eed2027, kYear));
    const std::map<std::string_view, std::uint64_t> recorded = {
        {"conferences", 0xa8ce65dc17a46593}, {"programs", 0x064591191c74d88e},
        {"coaches", 0x483321213af2c91d},     {"players", 0x4e912c905a8816d3},
        {"facilities", 0xa75caeff7410bc8d},  {"boosters", 0x8fb55d0d88d4797e},
    };
    for (const signature::TableHash& t : signature::world_signature(db)) {
        ASSERT_TRUE(recorded.contains(t.table)) << t.table;
        EXPECT_EQ(fmt::format("{:016x}", t.hash), fmt::format("{:016x}", recorded.at(t.table)))
            << "the " << t.table << " of the warmed-up world moved";
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
