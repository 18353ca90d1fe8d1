// Playing time and the growth record.
#include "engine/offseason/growth.hpp"

#include <algorithm>

#include "engine/ratings.hpp"

namespace tp {

// Works out playing-time shares and the growth factor, and packs ratings into bytes and back.
// Shares take two passes, since a program's total must be complete before any row is divided by
// it: amounts of 30 and 70 add 0.3 and 0.7.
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
    // A share of 0.06 is halfway to the cap and gives 1.0.
    return 0.9 + 0.2 * std::clamp(share / 0.12, 0.0, 1.0);
}

std::vector<std::uint8_t> ratings_points_record(std::span<const std::int32_t> tenths) {
    std::vector<std::uint8_t> out;
    out.reserve(tenths.size());
    // Clamped before narrowing, as 256 would otherwise wrap to 0.
    for (const std::int32_t t : tenths)
        out.push_back(static_cast<std::uint8_t>(std::clamp(rating_points(t), 0, 255)));
    return out;
}

std::vector<std::pair<std::string_view, std::int32_t>> ratings_of_record(
    std::span<const std::uint8_t> record) {
    std::span<const std::string_view> names;
    // The length alone picks the set; if neither matches, `names` stays empty and no byte is read.
    if (record.size() == kHittingRatingNames.size()) names = kHittingRatingNames;
    if (record.size() == kPitchingRatingNames.size()) names = kPitchingRatingNames;
    std::vector<std::pair<std::string_view, std::int32_t>> out;
    out.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        out.emplace_back(names[i], record[i]);
    return out;
}

}  // namespace tp
