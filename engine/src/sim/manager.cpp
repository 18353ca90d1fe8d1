/*
 * Rates hitters at positions and builds the nine, their batting order and their backups from those
 * ratings. The out-of-position penalty feeds the position rating, lineup_fit adds an edge for the
 * listed position, and both the lineup and the depth chart choose by that fit. The chart is made
 * for a given lineup, and apply_depth_chart later uses it to replace tired starters. Lineups and
 * charts refer to hitters by index, so the hitters must keep the same order from one call to the
 * next.
 */
#include "engine/sim/manager.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/check.hpp"
#include "engine/ratings.hpp"

namespace tp {

namespace {

// Rows and columns of the penalty table: catcher, first base, the other
// infield spots, outfield, and everything else (DH, or a pitcher as listed).
enum class PenaltyGroup : std::uint8_t { Catcher, FirstBase, Infield, Outfield, Other };

// The group's number is used directly as row and column of kPenalty, so the enumerators and the
// table must keep the same order.
constexpr PenaltyGroup penalty_group(Position p) {
    switch (p) {
        case Position::C:
            return PenaltyGroup::Catcher;
        case Position::First:
            return PenaltyGroup::FirstBase;
        case Position::Second:
        case Position::Short:
        case Position::Third:
            return PenaltyGroup::Infield;
        case Position::Left:
        case Position::Center:
        case Position::Right:
            return PenaltyGroup::Outfield;
        default:
            return PenaltyGroup::Other;
    }
}

// Rows: position played (DH last); columns: listed group.
constexpr std::array<std::array<double, 5>, 5> kPenalty = {{
    {0, 8, 8, 8, 8},  // catching
    {2, 0, 2, 2, 2},  // first base
    {5, 4, 3, 5, 6},  // second, short, third
    {5, 5, 5, 3, 6},  // outfield
    {0, 0, 0, 0, 0},  // DH
}};

// Bonus for a hitter at his own listed position when the staff fills slots.
constexpr double kListedBonus = 3.0;

// A change in a pass must beat the current fit by more than rounding noise.
constexpr double kFitMargin = 0.000000001;
// Each accepted change raises the total fit by more than kFitMargin, so the passes settle on their
// own; this only bounds the work.
constexpr int kMaxPasses = 20;

// The DH falls into the outfield case too; auto_depth_chart skips the glove test for him.
double glove_at(const Hitter& h, Position p) {
    switch (p) {
        case Position::C:
            return rating(h, HitterRating::CGlove);
        case Position::First:
        case Position::Second:
        case Position::Short:
        case Position::Third:
            return rating(h, HitterRating::IfGlove);
        default:
            return rating(h, HitterRating::OfGlove);
    }
}

// The lowest glove rating, after the out-of-position penalty, of a backup in
// the field.
constexpr double kBackupGloveFloor = 40.0;

struct RestLineRule {
    double points_per_line;  // rating gap that lowers the rest line by one
    std::int32_t lowest;
};

// The smaller the divisor, the faster a weak backup lowers the line: a gap of 3.6 points takes off
// 10 for a catcher, 15 for the DH and 5 elsewhere, before the lower limit applies.
RestLineRule rest_line_rule(Position p) {
    if (p == Position::C) return {0.36, 75};
    if (p == Position::DH) return {0.24, 60};
    return {0.72, 90};
}

const LineupPair* first_pair_at(std::span<const LineupPair> lineup, Position p) {
    for (const LineupPair& pair : lineup)
        if (pair.second == p) return &pair;
    return nullptr;
}

}  // namespace

// The table is not symmetric, so the argument order matters: a listed catcher at first base costs
// 2, a listed first baseman catching costs 8.
double position_penalty(Position listed, Position played) {
    TP_CHECK(is_hitter(played), "position_penalty needs a hitting position, got {}",
             position_text(played));
    // Needed ahead of the table, whose infield and outfield diagonals hold 3 for a move within the
    // group, such as shortstop to second base.
    if (listed == played) return 0.0;
    const auto row = static_cast<std::size_t>(penalty_group(played));
    const auto col = static_cast<std::size_t>(penalty_group(listed));
    return kPenalty[row][col];
}

double position_rating(const Hitter& hitter, Position position) {
    TP_CHECK(is_hitter(position), "position_rating needs a hitting position, got {}",
             position_text(position));
    const auto& w = kRatingWeights[static_cast<std::size_t>(index_of(position))];
    double sum = 0.0;
    for (std::size_t i = 0; i < hitter.ratings.size(); ++i)
        sum += hitter.ratings[i] * static_cast<double>(w[i]);
    // The penalty counts only as far as the glove matters at this position: with glove weights
    // adding up to 40, a penalty of 5 takes off 2 rating points.
    const int glove = w[4] + w[5] + w[6];
    return sum / 100.0 - (glove * position_penalty(hitter.listed, position)) / 100.0;
}

// The edge stays out of position_rating, so the rest lines, which compare plain ratings, are not
// shifted by it.
double lineup_fit(const Hitter& hitter, Position position) {
    return position_rating(hitter, position) + (hitter.listed == position ? kListedBonus : 0.0);
}

// The weights add up to 1, which keeps the value on the scale of the ratings.
double hitting_value(const Hitter& h) {
    return 0.36 * rating(h, HitterRating::Contact) + 0.27 * rating(h, HitterRating::Power) +
           0.2 * rating(h, HitterRating::Eye) + 0.17 * rating(h, HitterRating::Speed);
}

double leadoff_score(const Hitter& h) {
    return 0.4 * rating(h, HitterRating::Eye) + 0.3 * rating(h, HitterRating::Contact) +
           0.3 * rating(h, HitterRating::Speed);
}

Lineup auto_lineup(std::span<const Hitter> hitters) {
    TP_CHECK(hitters.size() >= kSpots, "need nine hitters");
    const std::size_t n = hitters.size();
    // Entry k holds the index of the hitter at kFillOrder[k]; in_use must mark exactly the men in
    // these slots, or someone could be placed twice.
    std::array<std::size_t, kSpots> slot{};
    std::vector<bool> in_use(n, false);
    // Every hitter's fit in every slot, worked out once: the passes below
    // compare the same fits many times over.
    std::vector<std::array<double, kSpots>> fits(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < kSpots; ++k)
            fits[i][k] = lineup_fit(hitters[i], kFillOrder[k]);
    auto fit = [&](std::size_t i, std::size_t k) { return fits[i][k]; };

    // 1. Greedy fill in fill order; ties go to the later hitter.
    for (std::size_t k = 0; k < kSpots; ++k) {
        std::optional<std::size_t> best;
        double best_fit = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            if (in_use[i]) continue;
            const double f = fit(i, k);
            // The first free hitter is taken whatever his fit, so a slot is filled even if the
            // fits are negative. With nine or more hitters, someone is still free at each slot.
            if (!best || f >= best_fit) {
                best = i;
                best_fit = f;
            }
        }
        slot[k] = *best;
        in_use[*best] = true;
    }

    // 2. Improvement passes: exchanges between slots, then bench replacements.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool changed = false;
        for (std::size_t k = 0; k < kSpots; ++k) {
            for (std::size_t m = k + 1; m < kSpots; ++m) {
                const std::size_t a = slot[k];
                const std::size_t b = slot[m];
                // Mends what the greedy fill gets wrong. If one man fits 70 here and 69 there, and
                // the other 60 here and 50 there, exchanging them lifts the sum from 120 to 129.
                // Both stay in the lineup, so in_use needs no change.
                if (fit(a, m) + fit(b, k) > fit(a, k) + fit(b, m) + kFitMargin) {
                    std::swap(slot[k], slot[m]);
                    changed = true;
                }
            }
            for (std::size_t i = 0; i < n; ++i) {
                if (in_use[i]) continue;
                if (fit(i, k) > fit(slot[k], k) + kFitMargin) {
                    // The old man must be released before his slot is overwritten. He is then free
                    // at once for the slots still to come in this pass.
                    in_use[slot[k]] = false;
                    in_use[i] = true;
                    slot[k] = i;
                    changed = true;
                }
            }
        }
        if (!changed) break;
    }

    // 3. Batting order by hitting value, slot order on ties.
    Lineup order;
    order.reserve(kSpots);
    for (std::size_t k = 0; k < kSpots; ++k)
        order.emplace_back(slot[k], kFillOrder[k]);
    std::stable_sort(order.begin(), order.end(), [&](const LineupPair& x, const LineupPair& y) {
        return hitting_value(hitters[x.first]) > hitting_value(hitters[y.first]);
    });

    // 4. The leadoff man comes from spots 3 to 6; ties go to the later spot.
    std::size_t lead = 2;
    // Indexes count from zero, so 2 to 5 are the third to sixth spots. The negated comparison
    // moves on unless the current choice is strictly better.
    for (std::size_t s = 3; s <= 5; ++s)
        if (!(leadoff_score(hitters[order[lead].first]) > leadoff_score(hitters[order[s].first])))
            lead = s;
    // Moves one man to the front and shifts those before him down a place: with lead at 4, the
    // order 0 1 2 3 4 becomes 4 0 1 2 3, so the best hitter bats second.
    std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(lead),
                order.begin() + static_cast<std::ptrdiff_t>(lead) + 1);
    return order;
}

// Compares the indexes only with each other; whether they lie within a hitters list is up to the
// callers that have one.
std::expected<void, std::string> validate_lineup(std::span<const LineupPair> lineup) {
    if (lineup.size() != kSpots) return std::unexpected(std::string("a lineup needs nine hitters"));
    for (std::size_t i = 0; i < lineup.size(); ++i)
        for (std::size_t j = i + 1; j < lineup.size(); ++j)
            if (lineup[i].first == lineup[j].first)
                return std::unexpected(std::string("a player can only bat once"));
    // Nine pairs and nine positions, each found once, leave no room for a pair at a position
    // outside the list.
    for (const Position p : kFillOrder) {
        const auto count = std::count_if(lineup.begin(), lineup.end(),
                                         [p](const LineupPair& pair) { return pair.second == p; });
        if (count != 1)
            return std::unexpected(std::string("every position and DH needs exactly one player"));
    }
    return {};
}

std::vector<DepthSpot> auto_depth_chart(std::span<const Hitter> hitters,
                                        std::span<const LineupPair> lineup) {
    std::vector<bool> starting(hitters.size(), false);
    for (const LineupPair& pair : lineup) {
        TP_CHECK(pair.first < hitters.size(), "lineup hitter {} out of range", pair.first);
        starting[pair.first] = true;
    }

    std::vector<DepthSpot> chart;
    chart.reserve(kFillOrder.size());
    for (const Position p : kFillOrder) {
        DepthSpot spot;
        spot.position = p;
        double best_fit = 0.0;
        // Each position searches the whole bench, so one man can back up several spots;
        // apply_depth_chart sees to it that he comes in only once.
        for (std::size_t i = 0; i < hitters.size(); ++i) {
            if (starting[i]) continue;
            const Hitter& h = hitters[i];
            // A listed shortstop with an infield glove of 42 drops to 39 at second base and is
            // passed over. The DH needs no glove, so no floor applies to him.
            if (p != Position::DH &&
                !(glove_at(h, p) - position_penalty(h.listed, p) >= kBackupGloveFloor))
                continue;
            const double f = lineup_fit(h, p);
            if (!spot.backup || f >= best_fit) {
                spot.backup = i;
                best_fit = f;
            }
        }
        const LineupPair* starter = first_pair_at(lineup, p);
        if (spot.backup && starter) {
            const RestLineRule rule = rest_line_rule(p);
            const double gap = position_rating(hitters[starter->first], p) -
                               position_rating(hitters[*spot.backup], p);
            // For a catcher, a gap of 5.4 gives a line of 85, while a gap of 12 gives 67 and is
            // raised to 75. A backup who rates better than the starter makes the gap negative, and
            // the line is held at 100.
            const double line = std::round(100.0 - gap / rule.points_per_line);
            spot.rest_below = static_cast<std::uint8_t>(
                std::clamp(line, static_cast<double>(rule.lowest), 100.0));
        } else {
            spot.rest_below = kDefaultRestLine;
        }
        chart.push_back(spot);
    }
    return chart;
}

Lineup apply_depth_chart(std::span<const Hitter> hitters, std::span<const LineupPair> lineup,
                         std::span<const DepthSpot> depth) {
    Lineup day(lineup.begin(), lineup.end());
    // Entries are set but not cleared, so a starter who sits down cannot come back as the backup
    // at another position.
    std::vector<bool> in_game(hitters.size(), false);
    for (const LineupPair& pair : day) {
        TP_CHECK(pair.first < hitters.size(), "lineup hitter {} out of range", pair.first);
        in_game[pair.first] = true;
    }
    // Fill order decides who gets a shared backup: if the catcher and the first baseman are both
    // tired, the catcher is replaced first.
    for (const Position p : kFillOrder) {
        auto pair = std::find_if(day.begin(), day.end(),
                                 [p](const LineupPair& x) { return x.second == p; });
        if (pair == day.end()) continue;
        auto spot = std::find_if(depth.begin(), depth.end(),
                                 [p](const DepthSpot& d) { return d.position == p; });
        if (spot == depth.end() || !spot->backup) continue;
        const std::size_t b = *spot->backup;
        TP_CHECK(b < hitters.size(), "depth backup {} out of range", b);
        const std::uint8_t starter = hitters[pair->first].condition;
        // Both condition tests are strict. With a rest line of 85, a starter at 70 gives way to a
        // backup at 90 but stays in against one who is also at 70.
        if (starter < spot->rest_below && starter < hitters[b].condition && !in_game[b]) {
            in_game[b] = true;
            // Only the hitter changes, so the backup takes over both the batting spot and the
            // position.
            pair->first = b;
        }
    }
    return day;
}

}  // namespace tp
