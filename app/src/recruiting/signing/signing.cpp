// Signing day, in the order the waves need it: the race of each recruit, the
// state rebuilt from the stored waves, the choices, the waves, the close.
#include "recruiting/signing/signing.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>
#include <numeric>
#include <optional>
#include <span>
#include <tuple>

#include "engine/check.hpp"
#include "engine/recruiting/interest.hpp"
#include "engine/rng.hpp"
#include "engine/world/generation.hpp"
#include "lib/row_insert.hpp"
#include "lib/stored_range.hpp"
#include "recruiting/world/calendar.hpp"
#include "world/people.hpp"

namespace tp {

namespace {

// An interest point is worth the whole spread, so jitter can't lift a program past a better liked
// one: interest 12 gives keys 12000 to 12999, and interest 13 starts at 13000.
constexpr std::int64_t kJitterSpread = 1000;

// ---- Signing choices ------------------------------------------------------------

enum class PositionGroup : std::uint8_t { Catcher, Infield, Outfield, Pitchers };
// Sizes the group need array, which is indexed by the enumerator's value, so it has to grow with
// PositionGroup.
constexpr int kGroupCount = 4;

// Designated hitters count with the outfield. The switch has no default label, so a compiler can
// warn about a position left out; a value without a case falls through to the pitchers.
constexpr PositionGroup group_of(Position p) {
    switch (p) {
        case Position::C:
            return PositionGroup::Catcher;
        case Position::First:
        case Position::Second:
        case Position::Short:
        case Position::Third:
            return PositionGroup::Infield;
        case Position::Left:
        case Position::Center:
        case Position::Right:
        case Position::DH:
            return PositionGroup::Outfield;
        case Position::SP:
        case Position::RP:
            return PositionGroup::Pitchers;
    }
    return PositionGroup::Pitchers;
}

// Strong programs hold out for better recruits in the first two waves.
constexpr std::uint32_t kEarlyWaves = 2;
// Used in an integer division, so the floor moves in steps: prestige 0 to 29 asks for one star, 30
// to 59 for two, 60 to 89 for three and 90 to 99 for four.
constexpr std::int64_t kPrestigePerFloorStar = 30;
// Added once for each player the group lacks: a group four short weighs its candidates by 1.4.
constexpr double kGroupNeedBonus = 0.1;
// With the group already full, a five-star recruit keeps half his weight while the others drop to
// zero and are not signed.
constexpr double kFullGroupFiveStar = 0.5;
// Raised to the power of one more than the surplus at the position: exactly full gives 0.35, one
// over gives 0.35 squared, or 0.1225.
constexpr double kSigningFullPositionFactor = 0.35;

// Fill-ins are weaker than recruits: they are whoever walks on.
Result<void> fill_short_rosters(Tx& db, const GameRow& game) {
    // Runs after the last wave, when signed recruits already count as rostered, so only the places
    // still empty are filled. The counts by position go to the generator along with the number of
    // players wanted.
    const WorldData world = load_world_data();
    using ProgramRow = std::tuple<std::int64_t, std::int64_t, double, double, std::int64_t>;
    const auto programs = TP_TRY(db.all<ProgramRow>(
        "SELECT id, prestige, lat, lon, roster_limit FROM programs ORDER BY id"));
    const auto year = static_cast<std::int32_t>(game.year);
    for (const auto& [id, prestige, lat, lon, limit] : programs) {
        PositionCounts counts{};
        std::int64_t rostered = 0;
        {
            // The inner block ends the read statement before new players are inserted into the
            // same table.
            Stmt s =
                TP_TRY(db.prepare("SELECT position FROM players WHERE program_id = ?1 AND status = "
                                  "?2"));
            TP_TRY(s.bind(id, PlayerStatus::Rostered));
            while (TP_TRY(s.step())) {
                const auto text = TP_TRY(s.get<std::string>(0));
                const auto position = parse_position(text);
                // An unknown position stops the close here, because the counts given to the
                // generator would otherwise be short by one. The list in committed_since_wave is
                // only for display and is more lenient.
                if (!position) return std::unexpected(Error::message(position.error()));
                ++counts[index_of(*position)];
                ++rostered;
            }
        }
        // A roster at or over its limit gets nobody. This also keeps the subtraction below
        // positive before it is cast to an unsigned size.
        if (rostered >= limit) continue;
        // Each program draws from its own generator, keyed by game, year and program id, so its
        // fill-ins don't depend on how many numbers earlier programs used up.
        Rng rng =
            rng_from_key(seed_hash({game.seed, kSaltFillIn, key_input(game.year), key_input(id)}));
        const auto players = generate_players(
            world, counts, static_cast<std::size_t>(limit - rostered),
            static_cast<int>(std::clamp<std::int64_t>(prestige, 0, 99)), lat, lon, year, rng);
        TP_TRY(insert_generated_players(db, id, PlayerStatus::Rostered, players));
    }
    return {};
}

}  // namespace

// ---- The race ---------------------------------------------------------------------

namespace {

// race_key's chain up to the program, worked out once for a recruit.
std::uint64_t race_head(const RecruitingWorld& world, std::size_t recruit) {
    return seed_hash({world.game.seed, kSaltCommitment, key_input(world.recruits[recruit].id)});
}

// The one race key: interest first; the pair's seeded jitter only orders
// equal interest.
std::int64_t key_from_head(std::uint64_t head, std::int32_t interest, std::int64_t program_id) {
    // The remainder is taken on an unsigned number, so jitter is 0 to 999 even when interest is
    // negative: interest -1 gives keys -1000 to -1, still below those of interest 0.
    const std::uint64_t jitter = seed_hash_step(head, key_input(program_id)) % kJitterSpread;
    return std::int64_t{interest} * kJitterSpread + static_cast<std::int64_t>(jitter);
}

// The one preference order: the higher key first, equal keys to the lower id.
bool runs_ahead(std::int64_t key_a, std::int64_t id_a, std::int64_t key_b, std::int64_t id_b) {
    if (key_a != key_b) return key_a > key_b;
    return id_a < id_b;
}

// The fast copy of that order. A key lies within 2^41 either side of zero,
// so turned around it fits 42 bits, and a program's place in the world the
// 22 below: one unsigned number then sorts as key down, place up, which is
// runs_ahead's order when the places are in ascending id.
constexpr int kPackedPlaceBits = 22;
// The low 22 bits, which hold places 0 to 4194303; masking a packed number with it gives the place
// back.
constexpr std::uint64_t kPlaceMask = (std::uint64_t{1} << kPackedPlaceBits) - 1;
// Interest is a 32-bit number, so a key stays within about 2.147 * 10^12 of zero, and 2^41 is
// about 2.199 * 10^12. Widening interest or raising kJitterSpread would break that margin and let
// keys spill out of their 42 bits.
constexpr std::int64_t kPackedKeyTop = std::int64_t{1} << 41;

// Whether the world's places sort as its ids and fit the packed number.
bool packs_by_place(const RecruitingWorld& world) {
    if (world.programs.size() > kPlaceMask + 1) return false;
    // The ids must rise strictly, since place stands in for id when keys are equal. A repeated id
    // fails the test too, and the callers then take another route.
    for (std::size_t p = 1; p < world.programs.size(); ++p)
        if (world.programs[p - 1].id >= world.programs[p].id) return false;
    return true;
}

// The recruit's programs as packed numbers, most preferred first; `packed`
// holds one number a program.
void sort_packed(const RecruitingWorld& world, std::size_t recruit,
                 std::vector<std::uint64_t>& packed) {
    // The interest row is read by place, so it needs one entry for each program, in the order of
    // world.programs.
    const std::uint64_t head = race_head(world, recruit);
    const std::vector<std::int32_t>& interest = world.interest[recruit];
    for (std::size_t p = 0; p < packed.size(); ++p) {
        const std::int64_t key = key_from_head(head, interest[p], world.programs[p].id);
        // Subtracting the key turns the order round: of keys 12500 and 12400 the first leaves the
        // smaller number and sorts ahead. The shift leaves the low bits zero, so the place can be
        // joined on without disturbing the key.
        packed[p] = static_cast<std::uint64_t>(kPackedKeyTop - 1 - key) << kPackedPlaceBits | p;
    }
    // No two numbers are equal, because their places differ, so a sort that isn't stable still has
    // just one possible result.
    std::ranges::sort(packed);
}

}  // namespace

// Hashes the recruit's part afresh on each call, which suits a single pair; race_keys does that
// once for a whole row.
std::int64_t race_key(const RecruitingWorld& world, std::size_t recruit, std::size_t program) {
    return key_from_head(race_head(world, recruit), world.interest[recruit][program],
                         world.programs[program].id);
}

// Fills as many keys as the span holds, from the first program on, so the span must not be longer
// than world.programs. The values equal those of race_key for the same pairs.
void race_keys(const RecruitingWorld& world, std::size_t recruit, std::span<std::int64_t> keys) {
    const std::uint64_t head = race_head(world, recruit);
    const std::vector<std::int32_t>& interest = world.interest[recruit];
    for (std::size_t p = 0; p < keys.size(); ++p)
        keys[p] = key_from_head(head, interest[p], world.programs[p].id);
}

// The plain way to the list, comparing full keys and ids. It asks nothing of the order or number
// of programs, so recruit_preferences can fall back on it when packing isn't possible.
std::vector<std::int64_t> preferences_by_race_key(const RecruitingWorld& world,
                                                  std::size_t recruit) {
    const std::uint64_t head = race_head(world, recruit);
    std::vector<std::pair<std::int64_t, std::int64_t>> keyed;  // (key, program id)
    keyed.reserve(world.programs.size());
    for (std::size_t p = 0; p < world.programs.size(); ++p) {
        const std::int64_t id = world.programs[p].id;
        keyed.emplace_back(key_from_head(head, world.interest[recruit][p], id), id);
    }
    // Key then id is a total order: a plain sort gives the stable order.
    std::ranges::sort(keyed, [](const auto& a, const auto& b) {
        return runs_ahead(a.first, a.second, b.first, b.second);
    });
    std::vector<std::int64_t> ids;
    ids.reserve(keyed.size());
    for (const auto& [key, id] : keyed)
        ids.push_back(id);
    return ids;
}

std::vector<std::int64_t> recruit_preferences(const RecruitingWorld& world, std::size_t recruit) {
    // Both routes must give the same list. Stored waves are replayed from these preferences, so a
    // difference between them would change how old waves resolve.
    if (!packs_by_place(world)) return preferences_by_race_key(world, recruit);
    std::vector<std::uint64_t> packed(world.programs.size());
    sort_packed(world, recruit, packed);
    std::vector<std::int64_t> ids;
    ids.reserve(packed.size());
    for (const std::uint64_t v : packed)
        ids.push_back(world.programs[v & kPlaceMask].id);
    return ids;
}

// A program that returns more players than its limit has no room rather than a negative number: a
// limit of 30 with 33 returning gives 0, where a bare cast to unsigned would give a huge count.
std::uint32_t opening_spots(const RecruitingProgram& program) {
    std::int64_t returning = 0;
    for (const auto& list : program.roster_overalls)
        returning += static_cast<std::int64_t>(list.size());
    const std::int64_t open = program.roster_limit - returning;
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(open, 0, std::numeric_limits<std::uint32_t>::max()));
}

namespace {

// The state before any wave: every recruit at the head of the list
// `list_of` gives him, every program with its room.
template <class ListOf>
CommitmentState opening_with(const RecruitingWorld& world, ListOf list_of) {
    CommitmentState state;
    for (std::size_t r = 0; r < world.recruits.size(); ++r)
        state.recruits.emplace(world.recruits[r].id, RecruitRace{list_of(r), 0});
    for (const RecruitingProgram& p : world.programs)
        state.programs.emplace(p.id, opening_spots(p));
    normalise_state(state);
    return state;
}

}  // namespace

CommitmentState opening_commitment_state(const RecruitingWorld& world) {
    return opening_with(world, [&](std::size_t r) { return recruit_preferences(world, r); });
}

// Stores every recruit's list in one flat array of places: with three programs, the recruit at
// index 2 owns entries 6 to 8. An order returned without places means the world can't be held this
// way, and the caller must build its lists by id.
OpeningOrder work_out_opening_order(const RecruitingWorld& world) {
    OpeningOrder order;
    const std::size_t n = world.programs.size();
    // A place is kept in 16 bits, so 65536 programs, at places 0 to 65535, are the most that fit.
    if (n > std::size_t{std::numeric_limits<std::uint16_t>::max()} + 1) return order;
    if (!packs_by_place(world)) return order;
    order.recruits = world.recruits.size();
    order.programs = n;
    order.places.reserve(world.recruits.size() * n);
    std::vector<std::uint64_t> packed(n);
    for (std::size_t r = 0; r < world.recruits.size(); ++r) {
        sort_packed(world, r, packed);
        for (const std::uint64_t v : packed)
            order.places.push_back(static_cast<std::uint16_t>(v & kPlaceMask));
    }
    return order;
}

namespace {

// opening_commitment_state from the order worked out before.
CommitmentState opening_from_order(const RecruitingWorld& world, const OpeningOrder& order) {
    // Places are positions in world.programs, so the order must have been worked out from this
    // same world. With the programs rearranged, the same places would name other schools.
    const std::size_t n = world.programs.size();
    return opening_with(world, [&](std::size_t r) {
        std::vector<std::int64_t> ids;
        ids.reserve(n);
        for (std::size_t i = r * n; i < (r + 1) * n; ++i)
            ids.push_back(world.programs[order.places[i]].id);
        return ids;
    });
}

}  // namespace

Result<RebuiltCommitments> rebuild_commitment_state(const RecruitingWorld& world, Sql& db,
                                                    std::optional<std::int64_t> passed_by,
                                                    std::optional<std::int64_t> up_to) {
    return replay_commitments(world, opening_commitment_state(world), db, passed_by, up_to);
}

Result<RebuiltCommitments> replay_commitments(const RecruitingWorld& world, CommitmentState opening,
                                              Sql& db, std::optional<std::int64_t> passed_by,
                                              std::optional<std::int64_t> up_to) {
    // The race is not read back from storage but played again: the opening state is moved in and
    // each wave up to the limit is resolved with the signings stored for it. This only works while
    // the world yields the same opening preferences as when the waves were first run.
    RebuiltCommitments rebuilt;
    rebuilt.state = std::move(opening);
    CommitmentState& state = rebuilt.state;

    // 4-5. The stored waves, grouped by wave and program.
    const std::int64_t limit = up_to ? *up_to : TP_TRY(load_signing_wave(db));
    const auto last = static_cast<std::uint32_t>(limit);
    // Keyed by wave, then by program. The query's order leaves each program's recruits in
    // ascending id.
    std::map<std::uint32_t, WaveSignings> stored;
    {
        Stmt s = TP_TRY(db.prepare(
            "SELECT wave, program_id, recruit_id FROM commitments WHERE year = ?1 ORDER BY "
            "recruit_id"));
        TP_TRY(s.bind(world.game.year));
        while (TP_TRY(s.step())) {
            // Waves count from 1; a commitment outside them, or to a program
            // the league doesn't have, would be replayed as something else.
            const auto wave =
                TP_TRY(stored_within("commitments.wave", TP_TRY(s.get<std::int64_t>(0)),
                                     std::uint32_t{1}, std::numeric_limits<std::uint32_t>::max()));
            const auto program = TP_TRY(s.get<std::int64_t>(1));
            // The binary search relies on world.programs being in ascending id.
            if (!std::ranges::binary_search(world.programs, program, {}, &RecruitingProgram::id))
                return std::unexpected(stored_orphan("commitments.program_id", program, "program"));
            stored[wave][program].push_back(TP_TRY(s.get<std::int64_t>(2)));
        }
    }

    // 6. Each wave again, exactly as it was resolved.
    for (std::uint64_t wave = 1; wave <= last; ++wave) {
        // Say the last wave is 9 and nobody is left at wave 4. With a next stored wave of 7 the
        // loop jumps there and resolves it; with none, or one beyond 9, it moves to 10 and ends.
        // The state's wave number moves along, since new signings are stored under it.
        if (state.recruits.empty()) {
            // With nobody left a wave only counts, up to the next stored one.
            const auto next = stored.lower_bound(static_cast<std::uint32_t>(wave));
            const std::uint64_t to =
                next == stored.end()
                    ? std::uint64_t{last} + 1
                    : std::min<std::uint64_t>(next->first, std::uint64_t{last} + 1);
            state.wave = static_cast<std::uint32_t>(to);
            wave = to;
            if (wave > last) break;
        }
        // A wave without stored signings is still resolved, with no choices, because recruits can
        // be passed on and the wave has to count.
        WaveSignings signings;
        // Moving the lists out of the map is fine because the loop only goes forward and meets
        // each wave once.
        if (auto it = stored.find(static_cast<std::uint32_t>(wave)); it != stored.end())
            signings = std::move(it->second);
        auto outcome = resolve_wave(state, signings);
        if (!outcome) return std::unexpected(Error::message(outcome.error().message()));
        // Passes are gathered only when a program is asked about; the waves themselves resolve the
        // same either way.
        if (passed_by)
            for (const auto& [recruit, program] : outcome->passed)
                if (program == *passed_by) rebuilt.passed.insert(recruit);
    }
    return rebuilt;
}

// ---- Lists and lines ---------------------------------------------------------

Result<std::vector<CommittedRecruit>> committed_since_wave(Sql& db, std::int64_t year,
                                                           std::int64_t wave,
                                                           std::string_view filter,
                                                           std::int64_t extra) {
    // The filter becomes part of the SQL text, so it must be SQL written by the program. A value
    // it needs goes through `extra`, bound as ?3. The wave bound is exclusive: 0 lists the whole
    // year's class, and 3 lists waves 4 onward.
    const std::string sql = fmt::format(
        "SELECT p.id, p.first_name || ' ' || p.last_name, p.position, p.stars, p.national_rank, "
        "g.school,\ng.primary_color, g.secondary_color, c.wave\nFROM commitments c JOIN players "
        "p ON p.id = c.recruit_id JOIN programs g ON g.id = c.program_id WHERE c.year = ?1 AND "
        "c.wave > ?2 {}",
        filter);
    Stmt s = TP_TRY(db.prepare(sql));
    TP_TRY(s.bind(year, wave, extra));
    std::vector<CommittedRecruit> rows;
    while (TP_TRY(s.step())) {
        CommittedRecruit r;
        r.recruit_id = TP_TRY(s.get<std::int64_t>(0));
        r.name = TP_TRY(s.get<std::string>(1));
        // A position the game no longer knows shows as a designated hitter.
        r.position = parse_position(TP_TRY(s.get<std::string>(2))).value_or(Position::DH);
        // Stars outside 1 to 5 fail the whole read instead of reaching the list.
        r.stars = TP_TRY(
            stored_within<std::uint8_t>("players.stars", TP_TRY(s.get<std::int64_t>(3)), 1, 5));
        r.national_rank = TP_TRY(s.get<std::optional<std::int64_t>>(4));
        r.school = TP_TRY(s.get<std::string>(5));
        // Column numbers follow the SELECT: the joined name is a single column, the two colours
        // are 6 and 7, and the wave is 8.
        r.colors = TP_TRY(read_program_colors(s, 6));
        r.wave = TP_TRY(s.get<std::int64_t>(8));
        rows.push_back(std::move(r));
    }
    return rows;
}

SigningLine signing_line(const SigningStanding& standing,
                         std::span<const RecruitingProgram> programs,
                         const std::map<std::int64_t, std::uint32_t>& open_spots) {
    // Looks the program up by binary search, so the span must be in ascending id. An unknown
    // program, or one without an open-spots entry, keeps the defaults of LineEntry rather than
    // failing.
    auto entry = [&](std::int64_t id) {
        LineEntry e;
        const auto p = std::ranges::lower_bound(programs, id, {}, &RecruitingProgram::id);
        if (p != programs.end() && p->id == id) {
            e.school = p->school;
            e.colors = p->colors;
        }
        if (const auto o = open_spots.find(id); o != open_spots.end()) e.open = o->second;
        return e;
    };
    SigningLine line;
    // Only the first three are listed, but the place counts everyone ahead: with five programs in
    // front, the line shows three and the place is 6.
    for (std::size_t i = 0; i < standing.ahead.size() && i < 3; ++i)
        line.ahead.push_back(entry(standing.ahead[i]));
    if (standing.next) line.next = entry(*standing.next);
    line.place = standing.ahead.size() + 1;
    line.out = standing.out;
    return line;
}

json::Value signing_line_json(const SigningLine& line) {
    auto entry_json = [](const LineEntry& e) {
        json::Value v = json::Object{};
        v.add("school", e.school);
        colors_json(v, e.colors);
        v.add("open", e.open);
        return v;
    };
    json::Value v = json::Object{};
    v.add("place", line.place);
    v.add("out", line.out);
    json::Array ahead;
    for (const LineEntry& e : line.ahead)
        ahead.push_back(entry_json(e));
    v.add("ahead", std::move(ahead));
    // The key is written even when nobody follows, with null as its value, so a reader can rely on
    // it being there.
    v.add("next", line.next ? entry_json(*line.next) : json::Value(nullptr));
    return v;
}

// More stars come first, then the better place after the waves. Moves equal in both keep the order
// they came in, which is why the sort is stable.
void sort_signing_moves(std::vector<SigningMove>& moves) {
    std::ranges::stable_sort(moves, [](const SigningMove& a, const SigningMove& b) {
        if (a.stars != b.stars) return a.stars > b.stars;
        return a.after.place < b.after.place;
    });
}

// ---- Choosing and signing ----------------------------------------------------

std::vector<std::int64_t> plan_signings(const RecruitingWorld& world,
                                        const std::map<std::int64_t, std::size_t>& class_index,
                                        std::int64_t program_id, std::span<const std::int64_t> led,
                                        const PositionTally& committed, std::uint32_t slots,
                                        std::uint32_t wave) {
    // A greedy choice: work out what the roster lacks, drop recruits below the star floor, then
    // take the best scoring one again and again while the needs shrink.
    const auto pi = program_index(world, program_id);
    TP_CHECK(pi.has_value(), "program {} is not in the recruiting world", program_id);
    const RecruitingProgram& program = world.programs[*pi];

    // 1. What each position and group still lacks.
    std::array<std::int64_t, kPositionCount> need{};
    std::array<std::int64_t, kGroupCount> group_need{};
    for (int p = 0; p < kPositionCount; ++p) {
        // Goes negative when a position is overfull, and the surplus counts against the group. A
        // target of 4 with 1 committed and 2 returning needs 1; two missing at First and one too
        // many at Short leave those two with a joint need of 1.
        need[p] = kRosterTargets[p] - committed[p] -
                  static_cast<std::int64_t>(program.roster_overalls[p].size());
        group_need[static_cast<int>(group_of(static_cast<Position>(p)))] += need[p];
    }

    // 2-3. Early on a strong program signs only the better recruits.
    std::int64_t floor = 1;
    if (wave <= kEarlyWaves)
        floor = 1 + std::clamp<std::int64_t>(program.prestige, 0, 99) / kPrestigePerFloorStar;
    std::vector<const ClassRecruit*> candidates;
    // A led recruit must be in class_index, as the check insists. The candidates are pointers into
    // world.recruits, which stays unchanged throughout.
    for (std::int64_t id : led) {
        const auto it = class_index.find(id);
        TP_CHECK(it != class_index.end(), "recruit {} is not in the class", id);
        const ClassRecruit& r = world.recruits[it->second];
        if (r.stars >= floor) candidates.push_back(&r);
    }

    // 4. The best fit for what is missing, one at a time.
    const AiWeights weights;
    std::vector<std::int64_t> chosen;
    while (chosen.size() < slots && !candidates.empty()) {
        std::optional<std::size_t> best;
        double best_score = 0.0;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const ClassRecruit& r = *candidates[i];
            const int p = index_of(r.position);
            const std::int64_t gneed = group_need[static_cast<int>(group_of(r.position))];
            // A group three short gives 1.3. This weight multiplies the score, so in a full group
            // anyone below five stars scores zero, however empty his own position is.
            const double group = gneed >= 1     ? 1.0 + kGroupNeedBonus * static_cast<double>(gneed)
                                 : r.stars == 5 ? kFullGroupFiveStar
                                                : 0.0;
            // A position that still lacks someone counts in full. At need 0 the exponent is 1 and
            // the factor 0.35; at need -1 it is 2 and the factor 0.1225, so each extra player at
            // one position is worth less.
            const double position = need[p] > 0 ? 1.0
                                                : std::pow(kSigningFullPositionFactor,
                                                           static_cast<double>(1 - need[p]));
            const double score = group * star_value(weights, r.stars) * position;
            // Written as a negation so that a score that is not a number is skipped as well as a
            // zero.
            if (!(score > 0.0)) continue;
            // Equal scores go to the lower id, so the choice doesn't depend on the order of the
            // led list.
            const bool better =
                !best || std::strong_order(score, best_score) > 0 ||
                (std::strong_order(score, best_score) == 0 && r.id < candidates[*best]->id);
            if (better) {
                best = i;
                best_score = score;
            }
        }
        // Nobody left is worth signing, so the remaining slots stay open and fewer recruits than
        // `slots` are returned.
        if (!best) break;
        const ClassRecruit& r = *candidates[*best];
        // Both needs drop before the next round, so later scores reflect this choice. With one
        // catcher missing, the first one signed fills the group, and a second below five stars
        // then scores zero.
        --group_need[static_cast<int>(group_of(r.position))];
        --need[index_of(r.position)];
        chosen.push_back(r.id);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(*best));
    }
    return chosen;
}

namespace {

// The game row while signing is open, in the signing week of recruiting.
Result<GameRow> open_signing_game(Sql& db) {
    return TP_TRY(calendar_for(db, RecruitingAct::Sign)).game;
}

}  // namespace

Result<void> run_signing_wave(Tx& db, std::optional<std::vector<std::int64_t>> picks, bool finish) {
    // 1. Only in the signing week of recruiting.
    TP_TRY(open_signing_game(db));
    // The week was checked before this load, so a call at the wrong time never reads the world.
    // The overload checks again because it can also be called directly.
    const RecruitingWorld world = TP_TRY(load_recruiting_world(db));
    return run_signing_wave(db, world, std::move(picks), finish);
}

namespace {

// 4-6 of run_signing_wave, from the state as the stored waves left it.
Result<void> run_waves(Tx& db, const GameRow& game, const RecruitingWorld& world,
                       CommitmentState state, std::optional<std::vector<std::int64_t>> picks,
                       bool finish);

}  // namespace

// For a caller that already holds the world. It must belong to this same game and year, since the
// stored waves are replayed against it.
Result<void> run_signing_wave(Tx& db, const RecruitingWorld& world,
                              std::optional<std::vector<std::int64_t>> picks, bool finish) {
    // 1. Only in the signing week of recruiting.
    const GameRow game = TP_TRY(open_signing_game(db));

    // 2-3. The state as the stored waves left it.
    CommitmentState state =
        TP_TRY(rebuild_commitment_state(world, db, std::nullopt, std::nullopt)).state;
    return run_waves(db, game, world, std::move(state), std::move(picks), finish);
}

Result<void> run_signing_wave(Tx& db, const RecruitingWorld& world,
                              std::optional<std::vector<std::int64_t>> picks, bool finish,
                              OpeningOrder& opening) {
    // 1. Only in the signing week of recruiting.
    const GameRow game = TP_TRY(open_signing_game(db));

    // 2-3. The state as the stored waves left it, from the order at hand.
    const std::size_t recruits = world.recruits.size(), programs = world.programs.size();
    // An order that doesn't match the world's size is replaced in the caller's object, so the
    // caller can hand it in again next time.
    if (!opening.fits(recruits, programs)) opening = work_out_opening_order(world);
    // Still no fit means the world can't be packed into places; the overload without an order then
    // builds the lists by id.
    if (!opening.fits(recruits, programs))
        return run_signing_wave(db, world, std::move(picks), finish);
    CommitmentState state = TP_TRY(replay_commitments(world, opening_from_order(world, opening), db,
                                                      std::nullopt, std::nullopt))
                                .state;
    return run_waves(db, game, world, std::move(state), std::move(picks), finish);
}

namespace {

Result<void> run_waves(Tx& db, const GameRow& game, const RecruitingWorld& world,
                       CommitmentState state, std::optional<std::vector<std::int64_t>> picks,
                       bool finish) {
    // 4. Who has signed where.
    std::map<std::int64_t, std::size_t> class_index;
    // Maps a recruit's id to his place in world.recruits, for the position tally here and for
    // plan_signings.
    for (std::size_t i = 0; i < world.recruits.size(); ++i)
        class_index.emplace(world.recruits[i].id, i);
    // Built once from the replayed signings and then kept up wave by wave, so each program's plan
    // sees what it signed earlier in this same call.
    std::map<std::int64_t, PositionTally> committed;
    auto count_signing = [&](std::int64_t recruit, std::int64_t program) {
        const auto it = class_index.find(recruit);
        if (it != class_index.end())
            ++committed[program][index_of(world.recruits[it->second].position)];
    };
    for (const Signing& c : state.commitments)
        count_signing(c.recruit_id, c.program_id);

    // 5. Waves until the user must choose or nobody is left.
    const std::optional<std::int64_t> user = game.user_program_id;
    // With nobody undecided from the start, the loop is skipped and the class closes at once.
    while (!state.recruits.empty()) {
        const auto leads = wave_leads(state);
        const bool user_leads = user && leads.contains(*user);
        // Leaves the class open; waves already resolved in this call stay written. Since picks
        // lapse after one wave, the next wave in which the user leads someone stops here again.
        if (user_leads && !finish && !picks) return {};  // the user's turn

        WaveSignings choices;
        for (const auto& [program, led] : leads) {
            const std::uint32_t open = open_spots(state, program);
            // The picks can be dereferenced here: without them, a user who leads someone has
            // already been sent back above. With `finish` set, his program is planned like the
            // others.
            if (program == user && !finish) {
                // The picks are checked before this wave writes anything. An empty list passes
                // both tests and means he signs nobody this wave.
                if (picks->size() > open)
                    return std::unexpected(Error::fixed("more signings than open roster spots"));
                for (std::int64_t pick : *picks)
                    if (std::ranges::find(led, pick) == led.end())
                        return std::unexpected(Error::fixed("you can only sign recruits you lead"));
                choices[program] = *picks;
                continue;
            }
            // Indexing `committed` creates a zero tally for a program that has signed nobody yet.
            choices[program] = plan_signings(world, class_index, program, led, committed[program],
                                             open, state.wave);
        }

        // Read first, because resolve_wave moves the state on and the signings must be stored
        // under the wave they were made in.
        const std::uint32_t wave = state.wave;
        auto outcome = resolve_wave(state, choices);
        if (!outcome) return std::unexpected(Error::message(outcome.error().message()));
        // The 4 is the number of values bound for each row and must match the column list and the
        // bind below; `first` is the row's first parameter number.
        TP_TRY(insert_in_chunks(
            db, "INSERT INTO commitments (recruit_id, program_id, year, wave) VALUES ", 4,
            std::span<const Signing>(outcome->signed_), [&](Stmt& s, int first, const Signing& c) {
                return s.bind_from(first, c.recruit_id, c.program_id, game.year,
                                   std::int64_t{wave});
            }));
        for (const Signing& c : outcome->signed_) {
            // Rostering the recruit now matters at the close: he is no longer marked unsigned
            // there, and fill_short_rosters counts him against the limit.
            TP_TRY(db.execute("UPDATE players SET program_id = ?1, status = ?3 WHERE id = ?2",
                              c.program_id, c.recruit_id, PlayerStatus::Rostered));
            count_signing(c.recruit_id, c.program_id);
        }
        // Counted even when nobody signed. A replay runs up to this stored number, so a wave left
        // uncounted would be missing from the rebuilt state.
        TP_TRY(count_signing_wave(db));
        picks.reset();  // the picks were for this wave alone
    }

    // 6. Nobody is left undecided: the class closes.
    return close_recruiting_class(db, game);
}

}  // namespace

Result<void> close_recruiting_class(Tx& db, const GameRow& game) {
    // Only this year's class is touched, and only those still marked as recruits; signed players
    // have changed status by now.
    TP_TRY(db.execute("UPDATE players SET status = ?2 WHERE status = ?3 AND hs_class = ?1",
                      game.year, PlayerStatus::Unsigned, PlayerStatus::Recruit));
    // Has to follow the last signings, or walk-ons would take places that recruits were about to
    // fill. Signing is closed last.
    TP_TRY(fill_short_rosters(db, game));
    return close_signing(db);
}

Result<void> finish_signing(Db& db, const BeforeCommit& then) {
    Transaction tx = TP_TRY(Transaction::begin(db));
    Tx& w = tx.writes();
    // Checked before the world is taken, so a call in the wrong week fails without using up the
    // kept one.
    TP_TRY(open_signing_game(w));
    // The class closes here, so the world is not kept after it. The opening
    // order comes with a kept world; a world read afresh works it out as
    // the waves always did.
    OpeningOrder opening;
    const RecruitingWorld world = TP_TRY(take_recruiting_world(w, opening));
    if (opening.places.empty())
        TP_TRY(run_signing_wave(w, world, std::nullopt, true));
    else
        TP_TRY(run_signing_wave(w, world, std::nullopt, true, opening));
    // Runs after the close but before the commit, so it sees the finished class, and its failure
    // returns without committing any of it.
    if (then) TP_TRY(then(w));
    return tx.commit();
}

}  // namespace tp
