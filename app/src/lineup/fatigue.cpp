/*
 * Reads recent work and upcoming days from the games table, where a game counts as played once
 * home_runs is filled in. The two loaders turn the lines of a window of days into one list of
 * appearances per player, and set_hitter_condition turns such lists into each hitter's condition.
 * The last two functions need no database: one picks the batting order before anybody rests, the
 * other compares it with the day's order.
 */
#include "lineup/fatigue.hpp"

#include <algorithm>
#include <bit>

#include "engine/check.hpp"
#include "engine/sim/condition.hpp"

namespace tp {

namespace {

// A player's list, made with room for a game a day on first sight.
template <class Map>
typename Map::mapped_type& appearances_of(Map& map, std::int64_t player) {
    // One lookup serves both cases: an existing list comes back untouched, and a new one is sized
    // for seven games before its first entry.
    auto [it, fresh] = map.try_emplace(player);
    if (fresh) it->second.reserve(kRecentDays);
    return it->second;
}

}  // namespace

// A player has one line a game, so ordering by day and game keeps each list in
// the order of day, game and appearance without sorting every game's lines.
Result<RecentPitching> load_recent_pitching(Sql& db, std::int64_t year, std::int64_t since_day) {
    Stmt s =
        TP_TRY(db.prepare("SELECT pl.player_id, g.day, pl.pitches FROM pitching_lines pl "
                          "JOIN games g ON g.id = pl.game_id "
                          "WHERE g.year = ?1 AND g.day >= ?2 AND g.home_runs IS NOT NULL "
                          "ORDER BY g.day, g.id"));
    TP_TRY(s.bind(year, since_day));
    RecentPitching out;
    while (TP_TRY(s.step())) {
        const auto player = TP_TRY(s.get<std::int64_t>(0));
        appearances_of(out, player)
            .push_back(
                PitchAppearance{TP_TRY(s.get<std::int32_t>(1)), TP_TRY(s.get<std::uint32_t>(2))});
    }
    return out;
}

Result<RecentBatting> hitter_condition(Sql& db, std::int64_t year, std::int64_t since_day) {
    Stmt s =
        TP_TRY(db.prepare("SELECT b.player_id, g.day, b.position, b.entered IS NULL, g.id, "
                          "(SELECT seed FROM game WHERE id = 1) FROM batting_lines b "
                          "JOIN games g ON g.id = b.game_id "
                          "WHERE g.year = ?1 AND g.day >= ?2 AND g.home_runs IS NOT NULL "
                          "ORDER BY g.day, g.id"));
    TP_TRY(s.bind(year, since_day));
    RecentBatting out;
    // Every row repeats the save's seed from the subquery, so only the first row converts it. The
    // column is a signed 64-bit integer and bit_cast keeps its bits, so a stored -1 becomes the
    // largest unsigned value. Without rows the seed is never needed.
    std::optional<std::uint64_t> seed;  // the same on every row
    while (TP_TRY(s.step())) {
        const auto player = TP_TRY(s.get<std::int64_t>(0));
        const auto day = TP_TRY(s.get<std::int32_t>(1));
        const auto position = parse_position(TP_TRY(s.get<std::string>(2)));
        const bool started = TP_TRY(s.get<bool>(3));
        const auto game = TP_TRY(s.get<std::int64_t>(4));
        if (!seed) seed = std::bit_cast<std::uint64_t>(TP_TRY(s.get<std::int64_t>(5)));
        appearances_of(out, player)
            .push_back(seeded_day_roll(day, position ? std::optional(*position) : std::nullopt,
                                       started, *seed, game, player));
    }
    return out;
}

void set_hitter_condition(std::span<Hitter> hitters, const RecentBatting& recent,
                          std::int32_t day) {
    for (Hitter& h : hitters) {
        const auto it = recent.find(h.id);
        // Overwrites whatever condition the roster was loaded with; a hitter with no appearance in
        // the window is fully rested at 100.
        h.condition = it == recent.end()
                          ? std::uint8_t{100}
                          : static_cast<std::uint8_t>(condition_on_day(it->second, day));
    }
}

Result<std::optional<UpcomingGame>> next_program_game(Sql& db, std::int64_t year,
                                                      std::int64_t program_id) {
    Stmt s =
        TP_TRY(db.prepare("SELECT day, stage FROM games WHERE year = ?1 AND home_runs IS NULL "
                          "AND (home_id = ?2 OR away_id = ?2) ORDER BY day LIMIT 1"));
    TP_TRY(s.bind(year, program_id));
    // No unplayed game left is an ordinary answer, an empty optional, and not an error.
    if (!TP_TRY(s.step())) return std::optional<UpcomingGame>{};
    return std::optional(UpcomingGame{TP_TRY(s.get<std::int32_t>(0)), TP_TRY(s.get<Stage>(1))});
}

Result<std::int32_t> day_after_last_played(Sql& db, std::int64_t year) {
    // MAX over no rows is NULL and NULL + 1 stays NULL, so COALESCE answers 0 before the first
    // played game. With day 41 as the last one played, the answer is 42.
    return db.one<std::int32_t>(
        "SELECT COALESCE(MAX(day) + 1, 0) FROM games WHERE year = ?1 AND home_runs IS NOT NULL",
        year);
}

Lineup card_order(const std::optional<CheckedCard>& card, std::span<const Hitter> hitters) {
    if (card) return card->order;
    if (hitters.size() < kSpots) return {};
    return auto_lineup(hitters);
}

// Both orders hold indexes into the same hitters, so they must come from one roster in one
// unchanged sequence. With card indexes 3, 5, 8 and day indexes 3, 7, 8, the only entry says that
// hitter 5 sits for hitter 7, at the position the card gives that spot. A hitter who keeps his
// spot but changes position is not reported, and spots beyond the shorter order are ignored.
std::vector<Sit> lineup_sits(std::span<const LineupPair> card_order,
                             std::span<const LineupPair> day_order,
                             std::span<const Hitter> hitters) {
    std::vector<Sit> out;
    const std::size_t spots = std::min(card_order.size(), day_order.size());
    for (std::size_t i = 0; i < spots; ++i) {
        const std::size_t starter = card_order[i].first;
        const std::size_t playing = day_order[i].first;
        TP_CHECK(starter < hitters.size() && playing < hitters.size(),
                 "lineup spot {} names no hitter of the roster", i);
        if (starter == playing) continue;
        out.push_back(Sit{hitters[starter].id, hitters[playing].id, card_order[i].second});
    }
    return out;
}

}  // namespace tp
