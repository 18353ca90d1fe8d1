// New booster rows.
#include "world/boosters.hpp"

#include <string>
#include <tuple>
#include <vector>

namespace tp {
namespace {

constexpr int kSurnameRedraws = 8;
constexpr std::uint32_t kLeastEnthusiasm = 40;
constexpr std::uint32_t kMostEnthusiasm = 80;

}  // namespace

Result<void> generate_booster(Sql& db, const WorldData& world, std::int64_t program_id,
                              std::int64_t prestige, std::string_view state,
                              std::span<const FacilityLevel> facilities, std::int64_t joined_year,
                              Rng& rng) {
    using Row = std::tuple<std::string, std::string>;
    const auto current = TP_TRY(db.all<Row>(
        "SELECT last_name, background FROM boosters WHERE program_id = ?1", program_id));
    auto surname_taken = [&](std::string_view surname) {
        for (const auto& [last_name, background] : current)
            if (last_name == surname) return true;
        return false;
    };

    std::string_view first_name = draw_name(world.coach_first_names, rng);
    std::string_view last_name = draw_name(world.surnames, rng);
    for (int redraw = 0; redraw < kSurnameRedraws && surname_taken(last_name); ++redraw) {
        first_name = draw_name(world.coach_first_names, rng);
        last_name = draw_name(world.surnames, rng);
    }

    const auto lines = booster_backgrounds(state);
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
    const std::string& background =
        *candidates[rng_range(rng, 0, static_cast<std::uint32_t>(candidates.size() - 1))];

    const std::int64_t capacity = booster_capacity(prestige, rng);
    const std::uint32_t enthusiasm = rng_range(rng, kLeastEnthusiasm, kMostEnthusiasm);
    const std::string wish = wish_key(choose_wish(prestige, facilities, rng));

    return db.execute(
        "INSERT INTO boosters (program_id, first_name, last_name, background, capacity, "
        "enthusiasm, wish, joined_year)\nVALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        program_id, first_name, last_name, background, capacity, enthusiasm, wish, joined_year);
}

}  // namespace tp
