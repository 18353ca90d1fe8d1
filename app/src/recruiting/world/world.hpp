// The recruiting world: the open class as every recruiting request sees it,
// rebuilt from the save each time and never stored. Every program with its
// depth by position, its recruiting staff and its clubhouse; every recruit
// of the class; this year's pitch gains; and each recruit's interest in
// each program. Reading only; the caller owns the transaction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/recruiting/class_recruit.hpp"
#include "engine/recruiting/interest.hpp"
#include "lib/db.hpp"
#include "lib/save_cache.hpp"
#include "store/game_row.hpp"
#include "world/directory.hpp"

namespace tp {

// A NULL colour column shows as this neutral grey.
inline constexpr std::string_view kDefaultProgramColor = "#5a5f66";

struct RecruitingCoach {
    std::int64_t id = 0;
    std::uint8_t recruiting = 0;  // 0..100
    bool head = false;            // the head coach draws on the recruiting budget
};

struct RecruitingProgram {
    std::int64_t id = 0;
    std::string school;
    std::string state;
    std::int64_t prestige = 0;
    double lat = 0.0;
    double lon = 0.0;
    std::int64_t roster_limit = 0;
    Colors colors;
    RosterOveralls roster_overalls;        // earlier classes only, best first
    std::vector<RecruitingCoach> coaches;  // head coach first, then by id
    std::uint8_t clubhouse = 0;            // level as recruits see it
};

// (recruit id, program id) to this year's summed pitch gains.
using PitchGains = std::map<std::pair<std::int64_t, std::int64_t>, std::int32_t>;

// A pitch gains nothing when busted and never loses interest: a stored gain
// below 0, or past the 32 bits a recruit's interest is counted in, is
// damage.
Result<std::int32_t> stored_pitch_gain(std::int64_t gain);

struct RecruitingWorld {
    GameRow game;                                     // its year is the class year
    std::vector<RecruitingProgram> programs;          // ascending id
    std::vector<ClassRecruit> recruits;               // ascending id: the class order
    std::vector<std::vector<std::int32_t>> interest;  // [recruit][program]
    PitchGains gains;
};

Result<RecruitingWorld> load_recruiting_world(Sql& db);

// The world one recruiting command leaves for the next on the same save, so
// that a cycle reads the class once. It is handed back only while the save
// reads exactly as it did when the world was put away (the same connection,
// no change by it and no commit by another since); otherwise the world is
// loaded afresh. Take it inside the command's transaction before any write.
Result<RecruitingWorld> take_recruiting_world(Sql& db);

// Puts the world away in the save's cache as of `stamp`, taken inside the
// transaction after its last write; call it once that transaction has
// committed, never before. Closing the save lets it go.
void keep_recruiting_world(Sql& db, const SaveStamp& stamp, RecruitingWorld world);

// Signing day's opening order of a world: each recruit's programs by their
// place in the world's list, most preferred first, recruit after recruit.
// Empty until worked out.
struct OpeningOrder {
    std::vector<std::uint16_t> places;
    // The world it was worked out on, so an order is never read against
    // another world's lists.
    std::size_t recruits = 0;
    std::size_t programs = 0;

    bool fits(std::size_t recruit_count, std::size_t program_count) const {
        return recruits == recruit_count && programs == program_count &&
               places.size() == recruit_count * program_count;
    }
};

// The same with the opening order worked out on the world, kept beside it
// and handed back with it (empty when none was kept).
Result<RecruitingWorld> take_recruiting_world(Sql& db, OpeningOrder& opening);
void keep_recruiting_world(Sql& db, const SaveStamp& stamp, RecruitingWorld world,
                           OpeningOrder opening);

// Signing moves recruits onto rosters: the class's signings read again, so
// the world reads as a fresh load would. False when the class stored is no
// longer the world's recruit for recruit.
Result<bool> reread_signings(Sql& db, RecruitingWorld& world);

// The pitch gains read again and the interest with them; the rest of the
// world stays as loaded.
Result<void> reload_pitch_gains(Sql& db, RecruitingWorld& world);

// The class of `year`: every player of that high-school class with stars.
Result<std::vector<ClassRecruit>> load_class_recruits(Sql& db, std::int64_t year);

// One row of "SELECT id, school, prestige, lat, lon, state, roster_limit,
// primary_color, secondary_color FROM programs", with no depth or staff yet.
Result<RecruitingProgram> read_recruiting_program(const Stmt& row);

// Two colour columns, primary then secondary, from `first_column`.
Result<Colors> read_program_colors(const Stmt& row, int first_column);

// The interest of every recruit in every program: the baseline, kept in
// `cache` while its inputs stay the same, with the pitch gains on top.
std::vector<std::vector<std::int32_t>> interest_table(SaveCache& cache,
                                                      std::span<const ClassRecruit> recruits,
                                                      std::span<const RecruitingProgram> programs,
                                                      std::uint64_t seed, const PitchGains& gains);

// What interest_parts reads of each.
InterestRecruit interest_view(const ClassRecruit& recruit);
InterestProgram interest_view(const RecruitingProgram& program);

// The program's place in the world's list, when it is there.
std::optional<std::size_t> program_index(const RecruitingWorld& world, std::int64_t program_id);

}  // namespace tp
