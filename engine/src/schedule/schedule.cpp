// Schedule generation. The order of every draw is part of the result: a
// stored season is regenerated game for game from the same inputs, so the
// steps below must not be reordered.
#include "engine/schedule/schedule.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/earth.hpp"
#include "engine/schedule/calendar.hpp"

namespace tp {
namespace {

// Pairing costs: distance in miles plus penalties, with a little noise so
// equal choices do not always fall the same way.
constexpr double kNoiseMiles = 150.0;
constexpr double kSameConferenceWeekend = 2000.0;
constexpr double kRepeatPairing = 5000.0;
constexpr double kMidweekMilesFactor = 1.5;
constexpr double kThisWeekendsOpponent = 10000.0;
constexpr double kSameConferenceMidweek = 500.0;

constexpr int kWeekendGames = 3;

struct WeekendSeries {
    std::size_t first = 0;
    std::size_t second = 0;
    std::int32_t week = 0;
    bool conference = false;
};

// Unordered pairs of program indices, as a flat n x n table.
class PairSet {
  public:
    explicit PairSet(std::size_t n) : n_(n), cells_(n * n, 0) {}
    void insert(std::size_t a, std::size_t b) { cells_[key(a, b)] = 1; }
    bool contains(std::size_t a, std::size_t b) const { return cells_[key(a, b)] != 0; }

  private:
    std::size_t key(std::size_t a, std::size_t b) const { return a < b ? a * n_ + b : b * n_ + a; }
    std::size_t n_;
    std::vector<std::uint8_t> cells_;
};

using Pairing = std::pair<std::size_t, std::size_t>;

// Pairs off the first k (k even) entries of `pool` from the back: the last
// entry chooses the cheapest remaining partner, the partner's place is filled
// from the end, and so on. One noise draw per candidate, in position order.
template <class Cost>
std::vector<Pairing> pair_off(std::vector<std::size_t>& pool, std::size_t k, Rng& rng,
                              Cost&& cost) {
    std::vector<Pairing> out;
    out.reserve(k / 2);
    while (k >= 2) {
        const std::size_t chooser = pool[k - 1];
        std::size_t best = 0;
        double best_cost = 0.0;
        for (std::size_t c = 0; c + 1 < k; ++c) {
            const double u = rng_float(rng);
            const double total = u * kNoiseMiles + cost(chooser, pool[c]);
            if (c == 0 || total < best_cost) {
                best = c;
                best_cost = total;
            }
        }
        out.emplace_back(chooser, pool[best]);
        pool[best] = pool[k - 2];
        k -= 2;
    }
    return out;
}

// The host is the side with fewer home games so far; a coin decides a tie.
std::pair<std::size_t, std::size_t> host_and_visitor(std::size_t first, std::size_t second,
                                                     const std::vector<std::int32_t>& home_count,
                                                     Rng& rng) {
    if (home_count[first] < home_count[second]) return {first, second};
    if (home_count[second] < home_count[first]) return {second, first};
    if (rng_float(rng) < 0.5) return {first, second};
    return {second, first};
}

// A campus with the parts of the distance formula that depend on it alone.
struct Campus {
    double phi = 0.0;  // latitude in radians
    double cos_phi = 0.0;
    double lon = 0.0;  // degrees
};

Campus campus_of(double lat, double lon) {
    const double phi = lat * kRadiansPerDegree;
    return {phi, std::cos(phi), lon};
}

// The haversine on the Earth's diameter. Swapping the two campuses negates
// both differences, which leaves every term bit for bit the same.
double miles_between(const Campus& from, const Campus& to) {
    const double d_phi = to.phi - from.phi;
    const double d_lambda = (to.lon - from.lon) * kRadiansPerDegree;
    const double s_phi = std::sin(d_phi / 2.0);
    const double s_lambda = std::sin(d_lambda / 2.0);
    double a = s_phi * s_phi + (to.cos_phi * from.cos_phi) * (s_lambda * s_lambda);
    // Rounding can carry nearly antipodal campuses just past 1, where asin
    // has no value; the true figure there is half the globe.
    a = std::min(a, 1.0);
    return std::asin(std::sqrt(a)) * kEarthDiameterMiles;
}

}  // namespace

double campus_miles(double lat_a, double lon_a, double lat_b, double lon_b) {
    return miles_between(campus_of(lat_a, lon_a), campus_of(lat_b, lon_b));
}

std::vector<Round> round_robin(const std::vector<std::size_t>& members) {
    std::vector<std::optional<std::size_t>> slots(members.begin(), members.end());
    if (slots.size() % 2 == 1) slots.emplace_back();  // the bye
    const std::size_t m = slots.size();
    std::vector<Round> rounds;
    if (m == 0) return rounds;
    rounds.reserve(m - 1);
    for (std::size_t r = 0; r + 1 < m; ++r) {
        Round round;
        for (std::size_t i = 0; i < m / 2; ++i) {
            const auto& a = slots[i];
            const auto& b = slots[m - 1 - i];
            if (a && b) round.emplace_back(*a, *b);
        }
        rounds.push_back(std::move(round));
        std::rotate(slots.begin() + 1, slots.end() - 1, slots.end());
    }
    return rounds;
}

std::vector<Fixture> generate_schedule(const std::vector<ProgramSite>& programs,
                                       std::int32_t conference_weekends, bool midweek_games,
                                       Rng& rng) {
    const std::size_t n = programs.size();
    const auto weeks = static_cast<std::size_t>(kSeasonWeeks);
    auto same_conference = [&](std::size_t a, std::size_t b) {
        return programs[a].conference_id == programs[b].conference_id;
    };

    // 1. Distances between every pair of campuses, the same both ways.
    std::vector<Campus> campuses;
    campuses.reserve(n);
    for (const ProgramSite& p : programs)
        campuses.push_back(campus_of(p.lat, p.lon));
    std::vector<double> miles(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        miles[i * n + i] = miles_between(campuses[i], campuses[i]);
        for (std::size_t j = i + 1; j < n; ++j)
            miles[i * n + j] = miles[j * n + i] = miles_between(campuses[i], campuses[j]);
    }
    auto distance = [&](std::size_t a, std::size_t b) { return miles[a * n + b]; };

    // 2. Conference weekends, within the season.
    const std::int32_t w_conf = std::clamp(conference_weekends, 0, kSeasonWeeks);

    // 3. Conferences by ascending id, members by ascending index.
    std::map<std::int64_t, std::vector<std::size_t>> conferences;
    for (std::size_t i = 0; i < n; ++i)
        conferences[programs[i].conference_id].push_back(i);

    std::vector<std::uint8_t> busy(n * weeks, 0);
    std::vector<std::optional<std::size_t>> weekend_opponent(n * weeks);
    std::vector<std::int32_t> home_count(n, 0);
    PairSet weekend_pairs(n);
    PairSet midweek_pairs(n);
    std::vector<WeekendSeries> series;
    series.reserve(n / 2 * weeks);

    // 4. Conference series, in the last weekends of the season.
    for (auto& entry : conferences) {
        std::vector<std::size_t>& members = entry.second;
        rng_shuffle(rng, members);
        const std::vector<Round> rounds = round_robin(members);
        const auto used = std::min(w_conf, static_cast<std::int32_t>(rounds.size()));
        for (std::int32_t j = 0; j < used; ++j) {
            const std::int32_t week = kSeasonWeeks - w_conf + (w_conf * j) / used;
            for (const auto& [first, second] : rounds[static_cast<std::size_t>(j)]) {
                busy[first * weeks + static_cast<std::size_t>(week)] = 1;
                busy[second * weeks + static_cast<std::size_t>(week)] = 1;
                weekend_pairs.insert(first, second);
                series.push_back({first, second, week, true});
            }
        }
    }

    // 5. Non-conference series among the programs free each weekend. The
    // week's pairs join the pair set only once the whole week is chosen.
    for (std::int32_t w = 0; w < kSeasonWeeks; ++w) {
        std::vector<std::size_t> free;
        for (std::size_t i = 0; i < n; ++i)
            if (!busy[i * weeks + static_cast<std::size_t>(w)]) free.push_back(i);
        rng_shuffle(rng, free);
        const std::size_t k = free.size() & ~std::size_t{1};
        const std::vector<Pairing> chosen =
            pair_off(free, k, rng, [&](std::size_t chooser, std::size_t other) {
                const double s = same_conference(chooser, other) ? kSameConferenceWeekend : 0.0;
                const double m = weekend_pairs.contains(chooser, other) ? kRepeatPairing : 0.0;
                return s + distance(chooser, other) + m;
            });
        for (const auto& [first, second] : chosen) {
            weekend_pairs.insert(first, second);
            series.push_back({first, second, w, false});
        }
    }

    // 6. Weekend series by week; within a week, in order of creation.
    std::stable_sort(
        series.begin(), series.end(),
        [](const WeekendSeries& a, const WeekendSeries& b) { return a.week < b.week; });

    std::vector<Fixture> fixtures;
    fixtures.reserve(series.size() * kWeekendGames + (midweek_games ? n / 2 * weeks : 0));

    // 7. Weekend games: one host for all three.
    for (const WeekendSeries& s : series) {
        const auto w = static_cast<std::size_t>(s.week);
        weekend_opponent[s.first * weeks + w] = s.second;
        weekend_opponent[s.second * weeks + w] = s.first;
        const auto [host, visitor] = host_and_visitor(s.first, s.second, home_count, rng);
        home_count[host] += kWeekendGames;
        for (std::int32_t g = 0; g < kWeekendGames; ++g)
            fixtures.push_back({programs[host].id, programs[visitor].id,
                                weekend_first_day(s.week) + g, s.conference});
    }

    // 8. Midweek games, steered away from anyone met on a weekend.
    if (midweek_games) {
        for (std::int32_t w = 0; w < kSeasonWeeks; ++w) {
            std::vector<std::size_t> pool(n);
            for (std::size_t i = 0; i < n; ++i)
                pool[i] = i;
            rng_shuffle(rng, pool);
            const std::size_t k = n & ~std::size_t{1};
            const std::vector<Pairing> chosen =
                pair_off(pool, k, rng, [&](std::size_t chooser, std::size_t other) {
                    const auto& opponent =
                        weekend_opponent[chooser * weeks + static_cast<std::size_t>(w)];
                    const double r = (opponent && *opponent == other) ? kThisWeekendsOpponent : 0.0;
                    const double m = (midweek_pairs.contains(chooser, other) ||
                                      weekend_pairs.contains(chooser, other))
                                         ? kRepeatPairing
                                         : 0.0;
                    const double c = same_conference(chooser, other) ? kSameConferenceMidweek : 0.0;
                    return distance(chooser, other) * kMidweekMilesFactor + r + m + c;
                });
            for (const auto& [first, second] : chosen) {
                midweek_pairs.insert(first, second);
                const auto [host, visitor] = host_and_visitor(first, second, home_count, rng);
                home_count[host] += 1;
                fixtures.push_back(
                    {programs[host].id, programs[visitor].id, midweek_day(w), false});
            }
        }
    }

    // 9. All games by day; within a day, in order of creation.
    std::stable_sort(fixtures.begin(), fixtures.end(),
                     [](const Fixture& a, const Fixture& b) { return a.day < b.day; });
    return fixtures;
}

}  // namespace tp
