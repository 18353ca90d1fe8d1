// Playing time and the growth record.
#include "engine/offseason/growth.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/json_text.hpp"
#include "engine/ratings.hpp"

namespace tp {

void add_playing_time(std::span<const PlayingTimeRow> rows,
                      std::map<std::int64_t, double>& shares) {
    std::map<std::int64_t, std::int64_t> team_totals;
    for (const PlayingTimeRow& row : rows)
        team_totals[row.program_id] += row.amount;
    for (const PlayingTimeRow& row : rows) {
        const std::int64_t total = team_totals[row.program_id];
        const double divisor = total < 1 ? 1.0 : static_cast<double>(total);
        shares[row.player_id] += static_cast<double>(row.amount) / divisor;
    }
}

double playing_time_factor(double share) {
    return 0.9 + 0.2 * std::clamp(share / 0.12, 0.0, 1.0);
}

std::string ratings_points_json(Position position, std::span<const std::int32_t> tenths) {
    const auto names = rating_names(position);
    std::string out = "{";
    for (std::size_t i = 0; i < names.size() && i < tenths.size(); ++i) {
        if (i > 0) out += ',';
        append_json_quoted(out, names[i]);
        out += fmt::format(":{}", rating_points(tenths[i]));
    }
    out += '}';
    return out;
}

}  // namespace tp
