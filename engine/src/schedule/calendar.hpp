// The season calendar: day 0 is a Monday, the regular season has 14 weeks,
// each with its midweek game on the Tuesday and its weekend series on the
// Friday, Saturday and Sunday. Views, the day simulation and the postseason
// all read days through these helpers, so a day means the same everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tp {

inline constexpr std::int32_t kSeasonWeeks = 14;
inline constexpr std::int32_t kDaysPerWeek = 7;

// Week w counts from 0 here; views count from 1 (week_of_day).
constexpr std::int32_t midweek_day(std::int32_t w) {
    return kDaysPerWeek * w + 1;
}
constexpr std::int32_t weekend_first_day(std::int32_t w) {
    return kDaysPerWeek * w + 4;
}

// Floor division, so a day before day 0 belongs to week 0, not week 1.
constexpr std::int32_t floor_div_week(std::int32_t day) {
    const std::int32_t q = day / kDaysPerWeek;
    return (day % kDaysPerWeek < 0) ? q - 1 : q;
}

// The week a view shows: days 0 to 6 are week 1, day 97 is week 14.
constexpr std::int32_t week_of_day(std::int32_t day) {
    return floor_div_week(day) + 1;
}

inline constexpr std::array<std::string_view, kDaysPerWeek> kWeekdayNames = {
    "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// The day's weekday label, taking the non-negative remainder (day -1 is "Sun").
constexpr std::string_view weekday_name(std::int32_t day) {
    std::int32_t r = day % kDaysPerWeek;
    if (r < 0) r += kDaysPerWeek;
    return kWeekdayNames[static_cast<std::size_t>(r)];
}

}  // namespace tp
