// Loading, in order: the game row, the programs, their clubhouses, the
// depth of their rosters, their coaches, the class, this year's pitch gains
// and the interest table. One query per table.
#include "recruiting/world/world.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/ratings.hpp"
#include "engine/world/generation.hpp"
#include "lib/save_cache.hpp"
#include "lib/stored_range.hpp"
#include "world/facility_store.hpp"
#include "world/people.hpp"
#include "world/rostered.hpp"

namespace tp {

namespace {

// Both queries that use this list put it last and hand read_ratings only the index of its first
// column, 2 for rosters and 11 for the class. Adding a column before it in either query means
// moving that index too.
constexpr std::string_view kRecruitRatingColumns =
    "contact, power, eye, speed, c_glove, if_glove, of_glove, arm, "
    "stamina, fastball, offspeed, control, iq";

constexpr std::uint8_t kMaxCoachRating = 100;

using ProgramIndex = std::unordered_map<std::int64_t, std::size_t>;

// Turns a stored program id into its place in the programs vector. An id with no program is
// reported as damage rather than skipped, and `whose` names the kind of row in the message, as in
// "a coach of an unknown program: 12".
Result<std::size_t> index_of_program(const ProgramIndex& index, std::int64_t program_id,
                                     std::string_view whose) {
    const auto it = index.find(program_id);
    if (it == index.end())
        return std::unexpected(
            Error::damaged(fmt::format("{} of an unknown program: {}", whose, program_id)));
    return it->second;
}

// The clubhouse as recruits see it: its level worn down by age.
Result<void> load_clubhouses(Sql& db, std::int64_t year, const ProgramIndex& index,
                             std::vector<RecruitingProgram>& programs) {
    // Facilities of a program missing from the index are passed over here, unlike players and
    // coaches, which fail the load. The first clubhouse in a program's list decides, and a program
    // without one keeps the level it started with.
    const auto facilities = TP_TRY(load_facilities_by_program(db, year));
    for (const auto& [program_id, list] : facilities) {
        const auto it = index.find(program_id);
        if (it == index.end()) continue;
        for (const FacilityState& f : list)
            if (f.kind == FacilityKind::Clubhouse) {
                programs[it->second].clubhouse = effective_level(f.level, f.age);
                break;
            }
    }
    return {};
}

// Takes only players whose class is before this year. A recruit who signs becomes Rostered too,
// but he stays out of these lists, so a signing changes neither the depth that recruits weigh nor
// the key of the cached baseline.
Result<void> load_roster_overalls(Sql& db, std::int64_t year, const ProgramIndex& index,
                                  std::vector<RecruitingProgram>& programs) {
    Stmt s = TP_TRY(db.prepare(
        fmt::format("{}SELECT p.program_id, p.position, {} FROM owners o CROSS JOIN players p ON "
                    "p.program_id = o.id AND p.status = ?2 WHERE p.hs_class < ?1",
                    kPlayerOwners, kRecruitRatingColumns)));
    TP_TRY(s.bind(year, PlayerStatus::Rostered));
    while (TP_TRY(s.step())) {
        const auto program_id = TP_TRY(s.get<std::int64_t>(0));
        const Position position = TP_TRY(stored_position(TP_TRY(s.get<std::string>(1))));
        const auto ratings = TP_TRY(read_ratings(s, 2, position));
        const std::size_t i = TP_TRY(index_of_program(index, program_id, "a rostered player"));
        programs[i].roster_overalls[index_of(position)].push_back(
            overall_rating(position, ratings));
    }
    // The query sets no row order, so sorting from best to worst makes the lists depend on the
    // ratings alone. BaselineKey compares them element by element, and unsorted lists could miss
    // the cache for the same roster.
    for (RecruitingProgram& p : programs)
        for (auto& list : p.roster_overalls)
            std::ranges::stable_sort(list, std::greater<>{});
    return {};
}

// The comparison `role = ?1` is 0 for anyone but an assistant and 1 for an assistant, so the head
// coach comes before the assistants, and ids settle the order within each part. Ratings are
// clamped before the narrowing cast: a stored 130 becomes 100 and -5 becomes 0.
Result<void> load_program_coaches(Sql& db, const ProgramIndex& index,
                                  std::vector<RecruitingProgram>& programs) {
    Stmt s =
        TP_TRY(db.prepare("SELECT id, program_id, recruiting, role FROM coaches "
                          "WHERE program_id IS NOT NULL ORDER BY role = ?1, id"));
    TP_TRY(s.bind(CoachRole::Assistant));
    while (TP_TRY(s.step())) {
        const auto id = TP_TRY(s.get<std::int64_t>(0));
        const auto program_id = TP_TRY(s.get<std::int64_t>(1));
        const auto recruiting = TP_TRY(s.get<std::int64_t>(2));
        const bool head = TP_TRY(s.get<CoachRole>(3)) == CoachRole::Head;
        const std::size_t i = TP_TRY(index_of_program(index, program_id, "a coach"));
        programs[i].coaches.push_back(
            {id,
             static_cast<std::uint8_t>(std::clamp<std::int64_t>(recruiting, 0, kMaxCoachRating)),
             head});
    }
    return {};
}

// Grouping by recruit and program gives one row a pair, so emplace never meets a key it already
// holds.
Result<PitchGains> load_gains(Sql& db, std::int64_t year) {
    // Each pitch's gain is checked before the sums are taken: a damaged one
    // would otherwise hide in its recruit's interest.
    PitchGains gains;
    Stmt s =
        TP_TRY(db.prepare("SELECT recruit_id, program_id, SUM(gain), MIN(gain), MAX(gain) FROM "
                          "recruit_pitches WHERE year = ?1 GROUP BY 1, 2"));
    TP_TRY(s.bind(year));
    while (TP_TRY(s.step())) {
        // Columns 3 and 4 are the smallest and largest gain of the pair; if both are in range, so
        // is every gain between them. Gains of -5 and 8 add up to a harmless-looking 3, but the -5
        // fails here.
        for (int column : {3, 4})
            TP_TRY(stored_pitch_gain(TP_TRY(s.get<std::int64_t>(column))));
        gains.emplace(std::pair{TP_TRY(s.get<std::int64_t>(0)), TP_TRY(s.get<std::int64_t>(1))},
                      TP_TRY(s.get<std::int32_t>(2)));
    }
    return gains;
}

}  // namespace

// Reads two neighbouring columns, primary then secondary. A null in either gives the default
// colour for that one alone.
Result<Colors> read_program_colors(const Stmt& row, int first_column) {
    auto color = [&](int column) -> Result<std::string> {
        auto text = TP_TRY(row.get<std::optional<std::string>>(column));
        return text ? std::move(*text) : std::string(kDefaultProgramColor);
    };
    Colors colors;
    colors.primary = TP_TRY(color(first_column));
    colors.secondary = TP_TRY(color(first_column + 1));
    return colors;
}

// Reads by column number, so a query feeding it must select id, school, prestige, lat, lon, state,
// roster_limit, primary_color and secondary_color in that order, as load_recruiting_world does.
Result<RecruitingProgram> read_recruiting_program(const Stmt& row) {
    RecruitingProgram p;
    p.id = TP_TRY(row.get<std::int64_t>(0));
    p.school = TP_TRY(row.get<std::string>(1));
    p.prestige = TP_TRY(row.get<std::int64_t>(2));
    p.lat = TP_TRY(row.get<double>(3));
    p.lon = TP_TRY(row.get<double>(4));
    p.state = TP_TRY(row.get<std::string>(5));
    p.roster_limit = TP_TRY(row.get<std::int64_t>(6));
    p.colors = TP_TRY(read_program_colors(row, 7));
    return p;
}

// The class is the players of that year who have stars. Their ascending id order is what
// reread_signings later walks in step with, so the filter and the order must stay the same in both
// queries. The CASE gives a program only for a Rostered player; for the rest signed_with is empty,
// whatever program_id holds.
Result<std::vector<ClassRecruit>> load_class_recruits(Sql& db, std::int64_t year) {
    Stmt s = TP_TRY(db.prepare(fmt::format(
        "SELECT id, first_name, last_name, position, hometown, home_state, home_lat, home_lon, "
        "stars, potential, CASE WHEN status = ?2 THEN program_id END, {} "
        "FROM players WHERE hs_class = ?1 AND stars IS NOT NULL ORDER BY id",
        kRecruitRatingColumns)));
    TP_TRY(s.bind(year, PlayerStatus::Rostered));
    std::vector<ClassRecruit> recruits;
    while (TP_TRY(s.step())) {
        ClassRecruit r;
        // The position is read ahead of the earlier columns because both the ratings and the
        // overall depend on it.
        r.position = TP_TRY(stored_position(TP_TRY(s.get<std::string>(3))));
        r.ratings = TP_TRY(read_ratings(s, 11, r.position));
        r.id = TP_TRY(s.get<std::int64_t>(0));
        r.first_name = TP_TRY(s.get<std::string>(1));
        r.last_name = TP_TRY(s.get<std::string>(2));
        r.hometown = TP_TRY(s.get<std::string>(4));
        r.home_state = TP_TRY(s.get<std::string>(5));
        r.home_lat = TP_TRY(s.get<double>(6));
        r.home_lon = TP_TRY(s.get<double>(7));
        r.stars = TP_TRY(
            stored_within<std::uint8_t>("players.stars", TP_TRY(s.get<std::int64_t>(8)), 1, 5));
        r.potential = TP_TRY(s.get<std::string>(9));
        r.signed_with = TP_TRY(s.get<std::optional<std::int64_t>>(10));
        r.ovr = overall_rating(r.position, r.ratings);
        recruits.push_back(std::move(r));
    }
    return recruits;
}

InterestRecruit interest_view(const ClassRecruit& r) {
    return {r.id,  r.home_state, r.home_lat, r.home_lon,
            r.ovr, r.stars,      r.position, cos_latitude(r.home_lat)};
}

// The view points at the program's roster lists instead of copying them, so the program must
// outlive the view and must not move in its vector while the view is in use.
InterestProgram interest_view(const RecruitingProgram& p) {
    return {p.id,        p.state,
            p.prestige,  p.lat,
            p.lon,       &p.roster_overalls,
            p.clubhouse, cos_latitude(p.lat)};
}

namespace {

using InterestRows = std::vector<std::vector<std::int32_t>>;

// Everything the baseline interest reads: the seed and each recruit's and
// program's view, field by field (coordinates by their bits).
struct BaselineKey {
    using RecruitKey = std::tuple<std::int64_t, std::string, std::uint64_t, std::uint64_t,
                                  std::int32_t, std::uint8_t, Position>;
    using ProgramKey = std::tuple<std::int64_t, std::string, std::int64_t, std::uint64_t,
                                  std::uint64_t, RosterOveralls, std::uint8_t>;
    // Signings and pitch gains are left out because the baseline doesn't read them, which lets the
    // table be reused while they change. Any new input to the interest parts must be added here,
    // or a stale table would be taken as a match.
    std::uint64_t seed = 0;
    std::vector<RecruitKey> recruits;
    std::vector<ProgramKey> programs;
    // Vectors compare in order, so the same recruits in another order don't match. That is needed,
    // since the table's rows and columns are found by position and not by id.
    friend bool operator==(const BaselineKey&, const BaselineKey&) = default;
};

// Taking the coordinates' bits makes the comparison exact, and even a not-a-number value equals
// itself, which it would not do as a double. At worst 0.0 and -0.0 differ, which costs one extra
// computation and no wrong result.
BaselineKey baseline_key(std::span<const ClassRecruit> recruits,
                         std::span<const RecruitingProgram> programs, std::uint64_t seed) {
    BaselineKey key;
    key.seed = seed;
    key.recruits.reserve(recruits.size());
    for (const ClassRecruit& r : recruits)
        key.recruits.emplace_back(r.id, r.home_state, std::bit_cast<std::uint64_t>(r.home_lat),
                                  std::bit_cast<std::uint64_t>(r.home_lon), r.ovr, r.stars,
                                  r.position);
    key.programs.reserve(programs.size());
    for (const RecruitingProgram& p : programs)
        key.programs.emplace_back(p.id, p.state, p.prestige, std::bit_cast<std::uint64_t>(p.lat),
                                  std::bit_cast<std::uint64_t>(p.lon), p.roster_overalls,
                                  p.clubhouse);
    return key;
}

// Gives one row a recruit and one column a program, each in the order of its span. No pitch gains
// are included; interest_table adds those.
InterestRows compute_baseline(std::span<const ClassRecruit> recruits,
                              std::span<const RecruitingProgram> programs, std::uint64_t seed) {
    std::vector<InterestProgram> views;
    views.reserve(programs.size());
    for (const RecruitingProgram& p : programs)
        views.push_back(interest_view(p));

    // Recruits of one hometown share the distance part: work it out once.
    using Home = std::tuple<std::uint64_t, std::uint64_t, std::string_view>;
    // The key holds a view of the recruit's home_state, so the recruits must stay in place while
    // the map lives. It is local to this call, which the caller's span outlasts.
    std::map<Home, std::vector<std::int32_t>> locations;

    InterestRows table;
    table.reserve(recruits.size());
    for (const ClassRecruit& r : recruits) {
        const InterestRecruit recruit = interest_view(r);
        auto [home, fresh] =
            locations.try_emplace(Home{std::bit_cast<std::uint64_t>(r.home_lat),
                                       std::bit_cast<std::uint64_t>(r.home_lon), r.home_state});
        // The first recruit from a home stands for all who share it, so location_part may depend
        // on nothing of a recruit beyond his coordinates and state. Three recruits from one town
        // and 100 programs take 100 calls, not 300.
        if (fresh) {
            home->second.reserve(views.size());
            for (const InterestProgram& program : views)
                home->second.push_back(location_part(recruit, program));
        }
        // The row starts as one zero for each program and interest_row fills it in place. The
        // reference is good only until the next recruit's row is added.
        std::vector<std::int32_t>& row = table.emplace_back(views.size());
        interest_row(seed, recruit, views, home->second, row);
    }
    return table;
}

// Nothing the baseline reads changes during a recruiting cycle, yet every
// week and wave loads the world afresh: keep the last table and reuse it
// while its inputs match exactly. The key is every input, so the table is
// computed, not read: no write to the save moves it.
struct BaselineSlot {
    using Key = BaselineKey;
    using Value = InterestRows;
    static constexpr std::size_t kKeys = 1;
};

// The table is shared and const: a caller that wants to add gains must copy it first.
std::shared_ptr<const InterestRows> baseline_interest(SaveCache& cache,
                                                      std::span<const ClassRecruit> recruits,
                                                      std::span<const RecruitingProgram> programs,
                                                      std::uint64_t seed) {
    return cache.computed<BaselineSlot>(baseline_key(recruits, programs, seed), [&] {
        return std::make_shared<const InterestRows>(compute_baseline(recruits, programs, seed));
    });
}

}  // namespace

std::vector<std::vector<std::int32_t>> interest_table(SaveCache& cache,
                                                      std::span<const ClassRecruit> recruits,
                                                      std::span<const RecruitingProgram> programs,
                                                      std::uint64_t seed, const PitchGains& gains) {
    // The dereference copies the whole table, so gains go into the copy and the cached baseline
    // stays free of them. Otherwise the next call would add the same gains again.
    InterestRows table = *baseline_interest(cache, recruits, programs, seed);
    if (gains.empty()) return table;
    std::unordered_map<std::int64_t, std::size_t> recruit_at;
    recruit_at.reserve(recruits.size());
    for (std::size_t r = 0; r < recruits.size(); ++r)
        recruit_at.emplace(recruits[r].id, r);
    std::unordered_map<std::int64_t, std::size_t> program_at;
    program_at.reserve(programs.size());
    for (std::size_t p = 0; p < programs.size(); ++p)
        program_at.emplace(programs[p].id, p);
    // Gains of recruits or programs outside the world have no cell.
    for (const auto& [pair, gain] : gains) {
        const auto r = recruit_at.find(pair.first);
        if (r == recruit_at.end()) continue;
        const auto p = program_at.find(pair.second);
        if (p == program_at.end()) continue;
        // The sum is taken in 64 bits and only then narrowed: a cell of 2147483600 with a gain of
        // 100 stops at 2147483647.
        std::int32_t& cell = table[r->second][p->second];
        // A gain near the limit of its column never wraps round.
        cell = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            std::int64_t{cell} + gain, std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max()));
    }
    return table;
}

// Zero is a valid gain; a negative one, or one above the 32-bit limit, is an error that names the
// column.
Result<std::int32_t> stored_pitch_gain(std::int64_t gain) {
    return stored_within("recruit_pitches.gain", gain, std::int32_t{0},
                         std::numeric_limits<std::int32_t>::max());
}

// Brings the world up to date with the pitches now stored for its year. The interest is rebuilt
// from the baseline and the full sums, not added to the old cells, so earlier gains aren't counted
// twice. If the gains can't be read, the world is left as it was.
Result<void> reload_pitch_gains(Sql& db, RecruitingWorld& world) {
    world.gains = TP_TRY(load_gains(db, world.game.year));
    world.interest = interest_table(save_cache(db), world.recruits, world.programs, world.game.seed,
                                    world.gains);
    return {};
}

// A binary search, so the programs must be in ascending id order, as the loader leaves them. With
// ids 3, 7 and 9, id 7 gives 1, while id 8 lands on 9, fails the comparison and gives nothing.
std::optional<std::size_t> program_index(const RecruitingWorld& world, std::int64_t program_id) {
    const auto it =
        std::ranges::lower_bound(world.programs, program_id, {}, &RecruitingProgram::id);
    if (it == world.programs.end() || it->id != program_id) return std::nullopt;
    return static_cast<std::size_t>(it - world.programs.begin());
}

namespace {

// The world a command left behind, with the opening order worked out on
// it, handed whole to the next command of the same stamp.
struct KeptWorld {
    RecruitingWorld world;
    OpeningOrder opening;
};

// With no key of its own, a kept world is told apart by the save's stamp alone.
struct KeptWorldSlot {
    using Key = NoKey;
    using Value = KeptWorld;
    static constexpr std::size_t kKeys = 1;
};

}  // namespace

Result<RecruitingWorld> take_recruiting_world(Sql& db) {
    OpeningOrder unused;
    return take_recruiting_world(db, unused);
}

// The opening order is emptied first, so when no world was kept the caller sees an empty one and
// not a leftover from an earlier world. When one was kept, both come out of the same value and so
// belong together.
Result<RecruitingWorld> take_recruiting_world(Sql& db, OpeningOrder& opening) {
    opening = {};
    const SaveStamp stamp = TP_TRY(save_stamp(db));
    if (std::optional<KeptWorld> kept = save_cache(db).take<KeptWorldSlot>(stamp, NoKey{})) {
        opening = std::move(kept->opening);
        return std::move(kept->world);
    }
    return load_recruiting_world(db);
}

void keep_recruiting_world(Sql& db, const SaveStamp& stamp, RecruitingWorld world) {
    keep_recruiting_world(db, stamp, std::move(world), {});
}

// Takes the world and the order by value, so a caller can move them in without a copy. Nothing
// here compares the world with the save: the caller must pass the stamp of the very state the
// world reflects, or a later command would be handed wrong data.
void keep_recruiting_world(Sql& db, const SaveStamp& stamp, RecruitingWorld world,
                           OpeningOrder opening) {
    save_cache(db).put<KeptWorldSlot>(stamp, NoKey{},
                                      KeptWorld{std::move(world), std::move(opening)});
}

// Updates only signed_with, walking the class and the world's recruits side by side. False means
// the two differ, by a missing, extra or changed id; recruits before the mismatch have already
// been updated, so the world should then be loaded afresh. With 3 recruits held, a fourth row
// returns false inside the loop, and only 2 rows fail the final count.
Result<bool> reread_signings(Sql& db, RecruitingWorld& world) {
    Stmt s =
        TP_TRY(db.prepare("SELECT id, CASE WHEN status = ?2 THEN program_id END FROM players "
                          "WHERE hs_class = ?1 AND stars IS NOT NULL ORDER BY id"));
    TP_TRY(s.bind(world.game.year, PlayerStatus::Rostered));
    std::size_t at = 0;
    while (TP_TRY(s.step())) {
        if (at == world.recruits.size()) return false;
        ClassRecruit& r = world.recruits[at++];
        if (r.id != TP_TRY(s.get<std::int64_t>(0))) return false;
        r.signed_with = TP_TRY(s.get<std::optional<std::int64_t>>(1));
    }
    return at == world.recruits.size();
}

Result<RecruitingWorld> load_recruiting_world(Sql& db) {
    RecruitingWorld world;
    // 1. The class year is the game's year.
    world.game = TP_TRY(load_game_row(db));
    const std::int64_t year = world.game.year;

    // 2. Programs, ascending id.
    ProgramIndex index;
    {
        // The id order is a rule of the world, not a convenience: program_index searches by it,
        // and the columns of the interest table follow it.
        Stmt s = TP_TRY(
            db.prepare("SELECT id, school, prestige, lat, lon, state, roster_limit, primary_color, "
                       "secondary_color FROM programs ORDER BY id"));
        while (TP_TRY(s.step())) {
            world.programs.push_back(TP_TRY(read_recruiting_program(s)));
            index.emplace(world.programs.back().id, world.programs.size() - 1);
        }
    }
    // 3-5. What each program offers and who recruits for it; a player whose
    // status is damaged would silently leave his program's depth.
    TP_TRY(check_player_statuses(db, std::nullopt));
    // These three fill fields of programs already in the vector, finding them through the index,
    // so the programs must all be loaded first.
    TP_TRY(load_clubhouses(db, year, index, world.programs));
    TP_TRY(load_roster_overalls(db, year, index, world.programs));
    TP_TRY(load_program_coaches(db, index, world.programs));
    // 6-8. The class, the pitches made to it, and where each recruit leans.
    world.recruits = TP_TRY(load_class_recruits(db, year));
    world.gains = TP_TRY(load_gains(db, year));
    // Comes last because it reads the recruits, the gains and the programs with their clubhouses
    // and roster depth filled in; any earlier, it would work from empty fields.
    world.interest = interest_table(save_cache(db), world.recruits, world.programs, world.game.seed,
                                    world.gains);
    return world;
}

}  // namespace tp
