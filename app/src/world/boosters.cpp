// New booster rows.
#include "world/boosters.hpp"

#include <string>
#include <tuple>
#include <vector>

namespace tp {
namespace {

// After the first draw at most eight more follow, so a program whose boosters already carry every
// surname on the list still gets a booster. The ninth pair is then kept even though its surname is
// taken.
constexpr int kSurnameRedraws = 8;
constexpr std::uint32_t kLeastEnthusiasm = 40;
constexpr std::uint32_t kMostEnthusiasm = 80;
// Former players start keener.
constexpr std::uint32_t kLeastAlumniEnthusiasm = 60;
constexpr std::uint32_t kMostAlumniEnthusiasm = 90;

}  // namespace

// The number of values taken from `rng` depends on the stored boosters, because each surname clash
// costs another pair of names. The same seed therefore gives the same booster only against the
// same rows, and moving a draw changes every one after it.
Result<void> generate_booster(Sql& db, const WorldData& world, std::int64_t program_id,
                              std::int64_t prestige, std::string_view state,
                              std::span<const FacilityLevel> facilities, std::int64_t joined_year,
                              Rng& rng) {
    using Row = std::tuple<std::string, std::string>;
    const auto current = TP_TRY(db.all<Row>(
        "SELECT last_name, background FROM boosters WHERE program_id = ?1", program_id));
    // Surnames match byte for byte, so a difference in case counts as a different name.
    auto surname_taken = [&](std::string_view surname) {
        for (const auto& [last_name, background] : current)
            if (last_name == surname) return true;
        return false;
    };

    std::string_view first_name = draw_name(world.coach_first_names, rng);
    std::string_view last_name = draw_name(world.surnames, rng);
    // A clash redraws the first name as well, though only the surname is tested. Both names thus
    // come from the same round, and each round takes the same two draws.
    for (int redraw = 0; redraw < kSurnameRedraws && surname_taken(last_name); ++redraw) {
        first_name = draw_name(world.coach_first_names, rng);
        last_name = draw_name(world.surnames, rng);
    }

    const auto lines = booster_backgrounds(state);
    // The candidates point into `lines`, which must stay alive and unchanged until the chosen
    // background has been stored.
    std::vector<const std::string*> candidates;
    for (const std::string& line : lines) {
        bool used = false;
        for (const auto& [surname, background] : current)
            used = used || background == line;
        if (!used) candidates.push_back(&line);
    }
    // With every line in use, any may repeat.
    if (candidates.empty())
        for (const std::string& line : lines)
            candidates.push_back(&line);
    // The upper bound is the last index: three unused lines give 0, 1 or 2. At least one candidate
    // is needed, since `size() - 1` has no meaning for an empty list.
    const std::string& background =
        *candidates[rng_range(rng, 0, static_cast<std::uint32_t>(candidates.size() - 1))];

    // Each draw has its own statement. Written as arguments of `execute`, the calls could run in
    // any order the compiler chose, and the same seed would no longer give the same row.
    const std::int64_t capacity = booster_capacity(prestige, rng);
    const std::uint32_t enthusiasm = rng_range(rng, kLeastEnthusiasm, kMostEnthusiasm);
    const std::string wish = wish_key(choose_wish(prestige, facilities, rng));

    return db.execute(
        "INSERT INTO boosters (program_id, first_name, last_name, background, capacity, "
        "enthusiasm, wish, joined_year)\nVALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        program_id, first_name, last_name, background, capacity, enthusiasm, wish, joined_year);
}

// Everything is read before the first draw, so a failed lookup leaves `rng` untouched. Unlike
// `generate_booster`, nothing is compared with the current boosters: a former player keeps his own
// surname even if another booster has it.
Result<void> generate_alumni_booster(Sql& db, std::int64_t program_id, std::int64_t prestige,
                                     std::span<const FacilityLevel> facilities,
                                     std::int64_t joined_year, std::int64_t player_id, double score,
                                     Rng& rng) {
    // 1-3. Who he was at the program.
    using PlayerRow = std::tuple<std::string, std::string, std::string>;
    const auto [first_name, last_name, position_text] = TP_TRY(db.one<PlayerRow>(
        "SELECT first_name, last_name, position FROM players WHERE id = ?1", player_id));
    const auto position = parse_position(position_text);
    if (!position) return std::unexpected(Error::message(position.error()));
    using YearsRow = std::tuple<std::int64_t, std::int64_t>;
    // Only seasons at this program count. A player with 2020 elsewhere and 2021 to 2023 here gives
    // 2021 and 2023.
    const auto [first_year, last_year] = TP_TRY(db.one<YearsRow>(
        "SELECT MIN(year), MAX(year) FROM player_seasons WHERE player_id = ?1 AND program_id = ?2",
        player_id, program_id));
    using AwardRow = std::tuple<std::string, bool, std::int64_t, std::string, std::int64_t>;
    std::vector<AlumniAward> awards;
    // The LEFT JOIN keeps awards that have no conference. They come back as national, with an
    // empty abbreviation; an inner join would drop them.
    for (const auto& [kind, national, team, abbrev, year] : TP_TRY(db.all<AwardRow>(
             "SELECT a.kind, a.conference_id IS NULL, a.team, COALESCE(c.abbrev, ''), a.year\n"
             "FROM awards a LEFT JOIN conferences c ON c.id = a.conference_id\n"
             "WHERE a.player_id = ?1 AND a.program_id = ?2",
             player_id, program_id))) {
        // An award of an unknown kind is passed over and the booster is still made, whereas an
        // unknown position above ends the call.
        const auto k = parse_award_kind(kind);
        if (!k) continue;
        awards.push_back({abbrev, year, national, *k, static_cast<std::uint8_t>(team)});
    }

    // 4-7. The draws.
    const std::string background = alumni_background(*position, first_year, last_year, awards);
    const std::int64_t capacity = alumni_capacity(prestige, score, rng);
    const std::uint32_t enthusiasm = rng_range(rng, kLeastAlumniEnthusiasm, kMostAlumniEnthusiasm);
    const std::string wish = wish_key(choose_wish(prestige, facilities, rng));

    // The ninth column ties the booster to his player row. The insert in `generate_booster` leaves
    // that column out.
    return db.execute(
        "INSERT INTO boosters (program_id, first_name, last_name, background, capacity, "
        "enthusiasm, wish, joined_year, player_id)\nVALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
        program_id, first_name, last_name, background, capacity, enthusiasm, wish, joined_year,
        player_id);
}

}  // namespace tp
