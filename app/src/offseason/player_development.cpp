// Departures and the offseason's growth: everything read once, then one
// pass over the players in numbered steps.
#include "offseason/player_development.hpp"

#include <fmt/format.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/development.hpp"
#include "engine/offseason/growth.hpp"
#include "engine/ratings.hpp"
#include "engine/rng.hpp"
#include "training/development_factors.hpp"
#include "world/people.hpp"
#include "world/rostered.hpp"

namespace tp {

namespace {

// A program's seniors, then any rostered player left without a program
// (?2 the departed status, ?3 the rostered).
constexpr std::string_view kDepart =
    "UPDATE players SET status = ?2 WHERE id IN (SELECT p.id FROM owners o CROSS JOIN "
    "players p ON p.program_id = o.id AND p.status = ?3 WHERE p.hs_class <= ?1)";
constexpr std::string_view kDepartUnattached =
    "UPDATE players SET status = ?2 WHERE program_id IS NULL AND status = ?3 AND hs_class <= ?1";

constexpr std::string_view kStaff =
    "SELECT program_id, development FROM coaches WHERE program_id IS NOT NULL";

// Each player's playing time of the year as the season close summed it from
// the box lines, a row a player and program: plate appearances where he
// batted, outs where he pitched. No game is played between the close and
// here, so these are the lines' own sums, a few thousand rows to read where
// the lines are a few hundred thousand.
constexpr std::string_view kPlayingTime =
    "SELECT player_id, program_id, {0} FROM player_seasons WHERE year = ?1 AND {1} > 0 "
    "ORDER BY player_id, program_id";

// Each program's returning players, then any without a program (?2 the
// rostered status). Row order never matters: every player's draws are keyed
// by his id.
constexpr std::string_view kReturningColumns =
    "SELECT p.id, p.program_id, p.position, p.potential, p.contact, p.power, p.eye, p.speed, "
    "p.c_glove, p.if_glove, p.of_glove, p.arm, p.stamina, p.fastball, p.offspeed, p.control, "
    "p.iq\n";
constexpr std::string_view kReturningInPrograms =
    "FROM owners o CROSS JOIN players p ON p.program_id = o.id AND p.status = ?2 "
    "WHERE p.hs_class < ?1";
constexpr std::string_view kReturningUnattached =
    "FROM players p WHERE p.program_id IS NULL AND p.status = ?2 AND p.hs_class < ?1";

constexpr int kFirstHittingColumn = 4;
constexpr int kFirstPitchingColumn = kFirstHittingColumn + kHittingRatingCount;

constexpr std::string_view kInsertDevelopment =
    "INSERT INTO development (player_id, year, ovr_before, ovr_after, ratings_before, "
    "ratings_after) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

// The growth of the offseason.
constexpr DevelopmentTuning kTuning = kOffseasonTuning;

struct Returning {
    std::int64_t id = 0;
    std::optional<std::int64_t> program_id;
    Position position = Position::DH;
    Grade potential = Grade::C;
    std::vector<std::int32_t> tenths;  // the position's rating set
};

// "UPDATE players SET contact = ?2, power = ?3, ... WHERE id = ?1" for the
// position's rating set.
std::string rating_update(Position position) {
    std::string assignments;
    int parameter = 2;
    for (const std::string_view name : rating_names(position)) {
        if (!assignments.empty()) assignments += ", ";
        assignments += fmt::format("{} = ?{}", name, parameter++);
    }
    return fmt::format("UPDATE players SET {} WHERE id = ?1", assignments);
}

Result<void> bind_ratings(Stmt& s, std::int64_t id, const std::vector<std::int32_t>& t) {
    if (t.size() == kPitchingRatingCount) return s.bind(id, t[0], t[1], t[2], t[3], t[4]);
    return s.bind(id, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]);
}

Result<std::map<std::int64_t, std::vector<std::int32_t>>> load_staffs(Sql& db) {
    std::map<std::int64_t, std::vector<std::int32_t>> out;
    Stmt s = TP_TRY(db.prepare(kStaff));
    while (TP_TRY(s.step()))
        out[TP_TRY(s.get<std::int64_t>(0))].push_back(TP_TRY(s.get<std::int32_t>(1)));
    return out;
}

Result<std::map<std::int64_t, double>> load_playing_time(Sql& db, std::int64_t year) {
    std::map<std::int64_t, double> shares;
    // The amount, and the count of lines that says he batted or pitched.
    constexpr std::array<std::array<std::string_view, 2>, 2> kSources = {
        {{"pa", "g"}, {"p_outs", "p_g"}}};
    for (const auto& [amount, lines] : kSources) {
        // In (player, program) order, so that the shares are summed in one
        // order whatever the plan.
        std::vector<PlayingTimeRow> rows;
        Stmt s = TP_TRY(db.prepare(fmt::format(fmt::runtime(kPlayingTime), amount, lines)));
        TP_TRY(s.bind(year));
        while (TP_TRY(s.step()))
            rows.push_back({TP_TRY(s.get<std::int64_t>(0)), TP_TRY(s.get<std::int64_t>(1)),
                            TP_TRY(s.get<std::int64_t>(2))});
        add_playing_time(rows, shares);
    }
    return shares;
}

Result<void> read_returning(Sql& db, const std::string& query, std::int64_t year,
                            std::vector<Returning>& out) {
    Stmt s = TP_TRY(db.prepare(query));
    TP_TRY(s.bind(year, PlayerStatus::Rostered));
    while (TP_TRY(s.step())) {
        Returning p;
        p.id = TP_TRY(s.get<std::int64_t>(0));
        p.program_id = TP_TRY(s.get<std::optional<std::int64_t>>(1));
        auto position = parse_position(TP_TRY(s.get<std::string>(2)));
        if (!position) return std::unexpected(Error::damaged(position.error()));
        auto potential = parse_grade(TP_TRY(s.get<std::string>(3)));
        if (!potential) return std::unexpected(Error::damaged(potential.error()));
        p.position = *position;
        p.potential = *potential;
        const int first = is_pitcher(p.position) ? kFirstPitchingColumn : kFirstHittingColumn;
        for (int i = 0; i < rating_set_length(p.position); ++i)
            p.tenths.push_back(TP_TRY(s.get<std::int32_t>(first + i)));
        out.push_back(std::move(p));
    }
    return {};
}

Result<std::vector<Returning>> load_returning(Sql& db, std::int64_t year) {
    std::vector<Returning> out;
    TP_TRY(read_returning(
        db, fmt::format("{}{}{}", kPlayerOwners, kReturningColumns, kReturningInPrograms), year,
        out));
    TP_TRY(read_returning(db, fmt::format("{}{}", kReturningColumns, kReturningUnattached), year,
                          out));
    return out;
}

// Each coached program's growth factors for hitters and pitchers.
Result<std::map<std::int64_t, DevelopmentFactors>> load_factors(
    Sql& db, const std::map<std::int64_t, std::vector<std::int32_t>>& staffs) {
    std::map<std::int64_t, DevelopmentFactors> out;
    for (const auto& [program, ratings] : staffs)
        out.emplace(program, TP_TRY(development_factors(db, program, staff_development(ratings))));
    return out;
}

}  // namespace

// Both steps pick players by status: one whose word is damaged would be
// left as he is without a word, so the league's words are checked first.
Result<void> depart_graduates(Tx& db, std::int64_t year) {
    TP_TRY(check_player_statuses(db, std::nullopt));
    TP_TRY(db.execute(fmt::format("{}{}", kPlayerOwners, kDepart), year - 4, PlayerStatus::Departed,
                      PlayerStatus::Rostered));
    return db.execute(kDepartUnattached, year - 4, PlayerStatus::Departed, PlayerStatus::Rostered);
}

Result<void> run_development(Tx& db, const GameRow& game) {
    const std::int64_t year = game.year;
    TP_TRY(check_player_statuses(db, std::nullopt));

    // 1. Read once: staffs, playing time, the returning players, the factors.
    const auto staffs = TP_TRY(load_staffs(db));
    const auto shares = TP_TRY(load_playing_time(db, year));
    const std::vector<Returning> players = TP_TRY(load_returning(db, year));
    const auto factors = TP_TRY(load_factors(db, staffs));

    Stmt insert = TP_TRY(db.prepare(kInsertDevelopment));
    Stmt update_hitter = TP_TRY(db.prepare(rating_update(Position::C)));
    Stmt update_pitcher = TP_TRY(db.prepare(rating_update(Position::SP)));
    const std::uint64_t base = seed_hash({game.seed, kSaltDevelopment, key_input(year)});

    for (const Returning& p : players) {
        // 2. How much he grows: his staff and facilities, then his playing time.
        double program_factor = 1.0;
        if (p.program_id)
            if (const auto f = factors.find(*p.program_id); f != factors.end())
                program_factor = is_pitcher(p.position) ? f->second.pitchers : f->second.hitters;
        const auto share = shares.find(p.id);
        const double multiplier =
            program_factor * playing_time_factor(share == shares.end() ? 0.0 : share->second);

        // 3. His own draws, keyed by his id so row order never matters.
        Rng rng = rng_from_key(seed_hash_step(base, key_input(p.id)));

        // 4. Before, the growth, after.
        std::vector<std::int32_t> tenths = p.tenths;
        const std::int32_t ovr_before = overall_rating_tenths(p.position, tenths);
        const std::vector<std::uint8_t> ratings_before = ratings_points_record(tenths);
        develop_player(tenths, p.position, p.potential, multiplier, kTuning, rng);
        const std::int32_t ovr_after = overall_rating_tenths(p.position, tenths);
        const std::vector<std::uint8_t> ratings_after = ratings_points_record(tenths);

        // 5. The new ratings and the record of the year's growth.
        Stmt& update = is_pitcher(p.position) ? update_pitcher : update_hitter;
        update.reset();
        TP_TRY(bind_ratings(update, p.id, tenths));
        TP_TRY(update.run());
        TP_TRY(insert.bind(p.id, year, ovr_before, ovr_after, ratings_before, ratings_after));
        TP_TRY(insert.run());
        insert.reset();
    }
    return {};
}

}  // namespace tp
