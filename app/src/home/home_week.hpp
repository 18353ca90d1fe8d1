// The Home page's week: a program's coming games with both sides' probable
// starters and their records at the venue, its national RPI rank after each
// finished week, and its form (streak and last ten). Read only;
// how a side is fielded belongs to the lineup area and the engine.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/stage.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "season/form.hpp"

namespace tp {

// One pitcher's card for a year: who he is and his decisions, outs and
// earned runs over every game of that year.
struct StarterCard {
    std::int64_t player_id = 0;
    std::string first_name;
    std::string last_name;
    std::string hometown;
    std::string home_state;
    std::string class_label;  // "FR", "SO", "JR", "SR" or "--"
    std::string throws;
    std::uint32_t w = 0;
    std::uint32_t l = 0;
    std::uint32_t outs = 0;
    std::uint32_t er = 0;
};

struct VenueRecord {
    std::uint32_t w = 0;
    std::uint32_t l = 0;
};

struct HomeGame {
    std::int64_t game_id = 0;
    std::int32_t day = 0;
    std::int32_t week = 0;  // the first game's week, the same in every game
    std::string weekday;
    Stage stage = Stage::Regular;
    bool home = false;
    bool conference = false;
    std::int64_t opponent_id = 0;
    StarterCard ours;
    StarterCard theirs;
    // Each side's regular-season record where it plays this game: ours at
    // home when `home`, theirs on the road, and the other way about.
    VenueRecord ours_venue;
    VenueRecord theirs_venue;
};

struct RpiPoint {
    std::int32_t week = 0;
    std::uint32_t rank = 0;
};

struct LastTen {
    std::uint32_t w = 0;
    std::uint32_t l = 0;
    std::uint32_t n = 0;  // how many games it counts, ten or fewer
};

struct HomeWeek {
    std::vector<HomeGame> games;
    std::vector<RpiPoint> rpi;
    std::int32_t streak = 0;  // +n won the last n, -n lost them, 0 before any game
    LastTen last_ten;
};

// A finished game of the year from one side, in (day, id) order; who won is
// the season's one rule for a stored score.
struct FinishedGame {
    Stage stage = Stage::Regular;
    bool home = false;
    std::uint32_t runs_for = 0;
    std::uint32_t runs_against = 0;
};

// The streak and last ten over the games, the standings' form of the program.
Form form_of(std::span<const FinishedGame> games);
// Regular-season games only: the postseason is played on neutral ground.
VenueRecord venue_record(std::span<const FinishedGame> games, bool home);

// The class label of a player for a year from his high-school class year.
std::string_view starter_class(std::int64_t year, std::int64_t hs_class);

Result<StarterCard> load_starter_card(Sql& db, std::int64_t player_id, std::int64_t year);
json::Value starter_card_json(const StarterCard& card);

// The starting pitchers (away, home) the computer manager would send out for
// a stored game on its day.
struct ProbableStarters {
    std::int64_t away = 0;
    std::int64_t home = 0;
};
Result<ProbableStarters> probable_starters(Sql& db, std::int64_t year, std::int32_t day,
                                           Stage stage, std::int64_t home_id, std::int64_t away_id);

Result<HomeWeek> home_week(Sql& db, std::int64_t program_id);
json::Value home_week_json(const HomeWeek& week);

}  // namespace tp
