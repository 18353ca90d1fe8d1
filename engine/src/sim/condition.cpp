#include "engine/sim/condition.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/check.hpp"
#include "engine/rng.hpp"

namespace tp {

namespace {

constexpr int kWindowDays = 7;
// A day's load wears off by this much per day of distance.
constexpr double kDailyRecovery = 12.0;
// Each day of a run after the first costs this much.
constexpr int kStreakPenalty = 5;

// Position factor in hundredths of the load; off the bench a third of it.
int position_factor(const BattingAppearance& a) {
    int f = 12;
    if (!a.position || *a.position == Position::DH)
        f = 6;
    else if (*a.position == Position::C)
        f = 30;
    return a.started ? f : f / 3;
}

// The simulated week: a midweek game and a three-game weekend.
constexpr std::array<int, 4> kWeekGameDays = {1, 4, 5, 6};
constexpr int kTrials = 32;
constexpr int kWeeks = 8;
constexpr int kWarmUpWeeks = 4;  // build the history, then count
constexpr int kGamesPerWeek = static_cast<int>(kWeekGameDays.size());
constexpr int kGames = kWeeks * kGamesPerWeek;

std::atomic<int>& table_builds() {
    static std::atomic<int> builds{0};
    return builds;
}

}  // namespace

std::int32_t condition_on_day(std::span<const BattingAppearance> appearances, std::int32_t day) {
    std::array<double, kWindowDays> load{};
    std::array<bool, kWindowDays> played{};
    for (const BattingAppearance& a : appearances) {
        // Unsigned distance: an appearance after the day lands far outside.
        const std::uint32_t d = static_cast<std::uint32_t>(day) - static_cast<std::uint32_t>(a.day);
        if (d >= kWindowDays) continue;
        load[d] = static_cast<double>(a.load * position_factor(a)) / 100.0 + load[d];
        played[d] = true;
    }

    double fatigue = 0.0;
    for (int k = 0; k < kWindowDays; ++k)
        fatigue += std::max(load[k] - k * kDailyRecovery, 0.0);

    int streak = 0;
    for (int k = 1; k < kWindowDays && played[k]; ++k)
        ++streak;
    const int penalty = streak >= 1 ? kStreakPenalty * (streak - 1) : 0;

    const double condition = std::min(100.0, std::max(0.0, 100.0 - (penalty + fatigue)));
    return static_cast<std::int32_t>(std::floor(condition));
}

BattingAppearance seeded_day_roll(std::int32_t day, std::optional<Position> position, bool started,
                                  std::uint64_t seed, std::int64_t game_id,
                                  std::int64_t player_id) {
    Rng rng =
        rng_from_key(seed_hash({seed, kSaltDailyRoll, key_input(game_id), key_input(player_id)}));
    const std::uint32_t roll = rng_range(rng, 0, 100);
    return BattingAppearance{day, static_cast<std::uint8_t>(50 + roll), position, started};
}

WeeklyStartsTable build_weekly_starts_table() {
    // The rolls depend only on the trial and the day, so draw them once for
    // every position and rest line.
    std::array<std::array<std::uint8_t, kGames>, kTrials> loads{};
    for (int t = 0; t < kTrials; ++t)
        for (int g = 0; g < kGames; ++g) {
            const int d = 7 * (g / kGamesPerWeek) + kWeekGameDays[g % kGamesPerWeek];
            loads[t][g] =
                seeded_day_roll(d, std::nullopt, true, static_cast<std::uint64_t>(t), d, 0).load;
        }

    WeeklyStartsTable table{};
    for (int p = 0; p < kHitterPositionCount; ++p) {
        const auto position = static_cast<Position>(p);
        // The position enters only through its factor, so positions that
        // share one share the row; simulate each factor once.
        const int factor = position_factor(BattingAppearance{0, 50, position, true});
        int same = 0;
        while (same < p && position_factor(BattingAppearance{0, 50, static_cast<Position>(same),
                                                             true}) != factor)
            ++same;
        if (same < p) {
            table[p] = table[same];
            continue;
        }
        for (int rest = 0; rest < kRestLineCount; ++rest) {
            int starts = 0;
            for (int t = 0; t < kTrials; ++t) {
                // A week holds at most four games, so the window never needs more.
                std::array<BattingAppearance, kGamesPerWeek + 1> window{};
                int size = 0;
                for (int g = 0; g < kGames; ++g) {
                    const int d = 7 * (g / kGamesPerWeek) + kWeekGameDays[g % kGamesPerWeek];
                    int kept = 0;
                    for (int i = 0; i < size; ++i)
                        if (d - window[i].day <= 6) window[kept++] = window[i];
                    size = kept;
                    const std::span<const BattingAppearance> recent(window.data(), size);
                    if (condition_on_day(recent, d) < rest) continue;  // sits
                    window[size++] = BattingAppearance{d, loads[t][g], position, true};
                    if (g / kGamesPerWeek >= kWarmUpWeeks) ++starts;
                }
            }
            // Starts per week over the counted weeks of every trial.
            table[p][rest] = starts / static_cast<double>(kTrials * (kWeeks - kWarmUpWeeks));
        }
    }
    return table;
}

const WeeklyStartsTable& weekly_starts_table() {
    // A function-local static: the one build runs under the language's
    // one-time guard, and every later call reads it without a lock.
    static const WeeklyStartsTable table = [] {
        table_builds().fetch_add(1);
        return build_weekly_starts_table();
    }();
    return table;
}

double weekly_starts(Position position, std::int32_t rest_below) {
    TP_CHECK(is_hitter(position), "weekly starts need a hitting position, not {}",
             position_text(position));
    const int rest = std::clamp(rest_below, 0, kRestLineCount - 1);
    return weekly_starts_table()[index_of(position)][rest];
}

int weekly_starts_table_builds() {
    return table_builds().load();
}

}  // namespace tp
