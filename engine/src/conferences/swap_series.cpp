/*
 * Splits a program's schedule into series and works out which days and opponents a swap involves.
 * Days are plain day numbers: the weekday and week index taken from them decide whether a game
 * stands alone or belongs to a weekend. Nothing is kept between calls, but grouping relies on
 * games arriving in day order.
 */
#include "engine/conferences/swap_series.hpp"

#include "engine/schedule/calendar.hpp"

namespace tp {

namespace {

std::int32_t weekday_of(std::int32_t day) {
    // The remainder takes the sign of the day, so day -1 gives -1 and is lifted to 6, a Sunday.
    std::int32_t r = day % kDaysPerWeek;
    return r < 0 ? r + kDaysPerWeek : r;
}

}  // namespace

bool is_midweek_day(std::int32_t day) {
    return weekday_of(day) == kTuesday;
}

std::vector<std::int32_t> weekend_days(std::int32_t week_index) {
    std::vector<std::int32_t> days;
    for (const std::int32_t offset : kWeekendOffsets)
        days.push_back(kDaysPerWeek * week_index + offset);
    return days;
}

std::vector<std::int32_t> swap_days(std::int32_t day) {
    if (is_midweek_day(day)) return {day};
    return weekend_days(floor_div_week(day));
}

std::vector<SlateGroup> group_series(std::span<const SlateGame> games) {
    std::vector<SlateGroup> out;
    std::int32_t last_week_index = 0;
    for (const SlateGame& g : games) {
        const bool midweek = is_midweek_day(g.day);
        const std::int32_t week_index = floor_div_week(g.day);
        // Only the newest group is compared, so a Tuesday game or another opponent in between
        // starts a new series. The stored week index means something only once a group exists.
        const bool joins = !out.empty() && !midweek && !out.back().midweek &&
                           last_week_index == week_index && out.back().opponent_id == g.opponent_id;
        if (joins) {
            ++out.back().games;
            continue;
        }
        out.push_back({g.game_id, week_index + 1, midweek, g.home, g.conference, 1, g.opponent_id});
        last_week_index = week_index;
    }
    return out;
}

std::optional<std::int64_t> common_opponent(std::span<const std::optional<DayGame>> days) {
    if (days.empty()) return std::nullopt;
    std::optional<std::int64_t> first;
    for (const std::optional<DayGame>& d : days) {
        if (!d || d->conference || !d->unplayed) return std::nullopt;
        if (!first) first = d->opponent_id;
        // The first day sets the opponent and one mismatch ends the search.
        if (d->opponent_id != *first) return std::nullopt;
    }
    return first;
}

std::vector<SwapCandidate> swap_candidates(std::span<const GamePair> games, std::int64_t user_id) {
    std::vector<SwapCandidate> out;
    for (const GamePair& g : games) {
        if (g.home_id == user_id || g.away_id == user_id) continue;
        out.push_back({g.home_id, g.away_id});
        out.push_back({g.away_id, g.home_id});
    }
    return out;
}

}  // namespace tp
