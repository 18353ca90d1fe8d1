// The shared row readers.
#include "store/game_row.hpp"

#include <bit>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/ratings.hpp"
#include "store/books_in_force.hpp"
#include "store/universe_json.hpp"

namespace tp {

Result<GameRow> load_game_row(Sql& db) {
    using Row = std::tuple<std::int64_t, std::int64_t, std::string, std::optional<std::int64_t>>;
    auto [seed, year, phase_name, user_program_id] =
        TP_TRY(db.one<Row>("SELECT seed, year, phase, user_program_id FROM game WHERE id = 1"));
    auto phase = parse_phase(phase_name);
    if (!phase) return std::unexpected(Error::damaged(std::move(phase.error())));
    // The cast keeps the bits, so a stored -1 comes back as the largest 64-bit seed.
    return GameRow{std::bit_cast<std::uint64_t>(seed), year, *phase, user_program_id};
}

// A failed parse becomes a damaged-save error here, so callers can pass it straight up.
Result<Position> stored_position(std::string_view text) {
    auto p = parse_position(text);
    if (!p) return std::unexpected(Error::damaged(std::move(p.error())));
    return *p;
}

Result<std::int32_t> load_recruiting_week(Sql& db) {
    return db.one<std::int32_t>("SELECT recruiting_week FROM game WHERE id = 1");
}

Result<std::int64_t> load_signing_wave(Sql& db) {
    return db.one<std::int64_t>("SELECT signing_wave FROM game WHERE id = 1");
}

Result<std::int64_t> current_year(Sql& db) {
    return db.one<std::int64_t>("SELECT year FROM game WHERE id = 1");
}

// Picks one of three sources: the stored text, the real-world texts when nothing is stored in such
// a save, or the defaults. The first two are then read by the same read_naming call.
Result<Naming> load_naming(Sql& db) {
    Stmt row = TP_TRY(db.prepare("SELECT naming, universe FROM game WHERE id = 1"));
    if (!TP_TRY(row.step())) return std::unexpected(row.missing_row_error());
    const auto stored = TP_TRY(row.get<std::optional<std::string>>(0));
    const auto universe = TP_TRY(row.get<std::optional<std::string>>(1));
    // A NULL universe compares unequal to the name, so such a save is not treated as real-world.
    const bool real_world = universe == kRealWorldUniverseName;

    json::Value value;
    if (stored) {
        auto parsed = json::parse(*stored);
        if (!parsed) return std::unexpected(Error::damaged(parsed.error().text()));
        value = std::move(*parsed);
        if (real_world) {
            const json::Value real = real_world_naming();
            // Only keys absent at the top level are added, so stored texts win and a nested value
            // is never merged. A stored value that is no object is left as it is for read_naming
            // to judge.
            if (value.kind() == json::Kind::Object && real.kind() == json::Kind::Object)
                for (const json::Member& m : real.as_object())
                    if (!value.find(m.key)) value.add(m.key, m.value);
        }
    } else if (real_world) {
        value = real_world_naming();
    } else {
        return default_naming();
    }
    auto naming = read_naming(value, json::Source::Text);
    if (!naming) return std::unexpected(Error::damaged(naming.error().text()));
    return std::move(*naming);
}

// Zeros stand in only for a program without books; a failed query is still returned as an error.
Result<BudgetAllocation> load_budget_allocation(Sql& db, std::int64_t program_id) {
    return TP_TRY(load_allocation_in_force(db, program_id)).value_or(BudgetAllocation{});
}

Result<std::vector<std::int32_t>> read_ratings(const Stmt& row, int first_column,
                                               Position position) {
    // The pitching set sits after the eight hitting columns.
    const int start = is_pitcher(position) ? first_column + kHittingRatingCount : first_column;
    // With first_column 4, a pitcher's five ratings are read from columns 12 to 16 and a hitter's
    // eight from 4 to 11.
    const int count = rating_set_length(position);
    std::vector<std::int32_t> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Each column is converted from its stored scale by rating_points, so callers never see
        // the raw number. The first column that cannot be read ends the call with its error.
        const std::int32_t tenths = TP_TRY(row.get<std::int32_t>(start + i));
        points.push_back(rating_points(tenths));
    }
    return points;
}

}  // namespace tp
