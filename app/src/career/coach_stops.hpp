// A head coach's career as two lists: his graded seasons, one per evaluation
// with the program's season row beside it, and his stops, one per unbroken
// run of seasons at one program with its record, postseason trips, prestige
// and how the run ended. Both only read the save; the career and history
// views decide which coach and which current program to ask about.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "engine/career/mandate.hpp"
#include "engine/postseason/finish.hpp"
#include "engine/words.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"

namespace tp {

struct CareerSeason {
    std::int64_t year = 0;
    std::int64_t program_id = 0;
    std::string school{};
    std::int32_t w = 0;
    std::int32_t l = 0;
    Finish finish = Finish::None;
    std::optional<std::int64_t> rpi{};
    double expectation = 0.0;
    double score = 0.0;
    double grade = 0.0;
    Verdict verdict = Verdict::Failed;
    std::int32_t security = 0;
    bool fired = false;
    bool retired = false;  // he retired after this season
};

enum class Departure : std::uint8_t { Fired, Left, Retired };
inline constexpr std::array<std::string_view, 3> kDepartureTexts = {"fired", "left", "retired"};
static_assert(words_fit<Departure>(kDepartureTexts));
constexpr std::string_view departure_text(Departure d) {
    return kDepartureTexts[static_cast<int>(d)];
}

struct CoachStop {
    std::int64_t program_id = 0;
    std::string school{};
    std::int64_t first = 0;
    std::optional<std::int64_t> last{};  // none while ongoing
    std::int32_t w = 0;
    std::int32_t l = 0;
    std::int32_t titles = 0;
    std::int32_t omaha = 0;
    std::int32_t tournaments = 0;
    std::int64_t prestige_start = 0;
    std::int64_t prestige_end = 0;
    std::optional<Departure> ended{};  // none while ongoing

    friend bool operator==(const CoachStop&, const CoachStop&) = default;
};

// Prestige before and after each closed season, by (program, year).
using SeasonPrestige =
    std::map<std::pair<std::int64_t, std::int64_t>, std::pair<std::int64_t, std::int64_t>>;

// Where the current stop of a coach with no graded seasons there begins:
// the user's career counts from his hire, another coach's history from the
// game year (an assistant's hired year may be stale).
enum class FirstYear : std::uint8_t { HireYear, GameYear };

// The program he holds now, as the stop walk adds it.
struct CurrentProgram {
    std::int64_t program_id = 0;
    std::string school{};
    std::int64_t prestige = 0;
    std::int64_t first = 0;  // the first year, should a new stop be added
};

// His graded seasons, newest first; an evaluation without the program's
// season row of that year is left out.
Result<std::vector<CareerSeason>> career_seasons(Sql& db, std::int64_t coach_id);

Result<SeasonPrestige> load_season_prestige(Sql& db);

// The walk itself, over seasons newest first; answers the stops newest first.
std::vector<CoachStop> walk_coach_stops(const std::vector<CareerSeason>& seasons,
                                        const SeasonPrestige& prestige,
                                        const std::optional<CurrentProgram>& current);

Result<std::vector<CoachStop>> coach_stops(Sql& db, std::int64_t coach_id,
                                           const std::vector<CareerSeason>& seasons,
                                           std::int64_t game_year,
                                           std::optional<std::int64_t> current_program,
                                           FirstYear rule);

json::Value coach_stops_json(const std::vector<CoachStop>& stops);

}  // namespace tp
