// Facility rows of the budget screen.
#include "engine/finance/facility_rows.hpp"

#include <algorithm>

#include "engine/rounding.hpp"

namespace tp {
namespace {

bool is_gate_kind(FacilityKind kind) {
    return kind == FacilityKind::Stadium || kind == FacilityKind::Field;
}

std::optional<std::int64_t> seats_of(FacilityKind kind, std::uint8_t level) {
    if (kind != FacilityKind::Stadium) return std::nullopt;
    return stadium_seats(level);
}

// What the latest level of a stadium, or every effective level of a field,
// brought at one gate.
std::int64_t earned_at(FacilityKind kind, std::uint8_t level, std::uint8_t effective,
                       const FacilityGate& gate) {
    // A stadium is credited only with the seats its latest level added, a field with all its
    // effective levels. Level must be at least 1 for the subtraction; facility_rows checks that
    // before calling.
    if (kind == FacilityKind::Stadium)
        return stadium_gate_gain(static_cast<std::uint8_t>(level - 1), level, gate.home_games,
                                 gate.demand, gate.price);
    return effective * field_gate_gain(gate.home_games, gate.fans);
}

// The last upgrade to this level, walked over the seasons since it opened.
std::optional<FacilityPayback> payback_of(const FacilityState& f,
                                          std::span<const FinishedUpgrade> finished,
                                          std::span<const BooksEntry> history) {
    if (!is_gate_kind(f.kind) || f.level == 0) return std::nullopt;
    // Projects carry the kind as its saved word, hence the comparison with facility_word. A level
    // with no finished upgrade on record, such as one the program began with, has no payback.
    const auto project = std::ranges::find_if(finished, [&](const FinishedUpgrade& p) {
        return p.kind == facility_word(f.kind) && p.to_level == f.level;
    });
    if (project == finished.end()) return std::nullopt;
    const auto below = static_cast<std::uint8_t>(f.level - 1);
    const std::int64_t extra_upkeep =
        facility_upkeep(f.kind, f.level) - facility_upkeep(f.kind, below);
    FacilityPayback out{project->cost, 0, std::nullopt};
    for (const BooksEntry& entry : history) {
        const Books& b = entry.books;
        // A skipped season adds no earnings and is charged no extra upkeep either.
        if (b.year < project->ready_year || b.home_games <= 0) continue;
        const double games = static_cast<double>(b.home_games);
        const std::int64_t earned =
            f.kind == FacilityKind::Stadium
                ? stadium_gate_gain(below, f.level, games, static_cast<double>(b.demand),
                                    static_cast<double>(b.ticket_price) / 100.0)
                : field_gate_gain(games, static_cast<double>(b.fans));
        // The total can fall, since a season that earns less than the added upkeep counts against
        // it.
        out.returned = out.returned + earned - extra_upkeep;
        // Set once, and a later loss does not clear it. The year is the earliest only if history
        // runs from old to new. At a cost of 1,000,000 and 400,000 net a season, the third season
        // pays it off.
        if (!out.paid_year && out.returned >= out.cost) out.paid_year = b.year;
    }
    return out;
}

}  // namespace

// Gives one row per facility, in the order received. The gate may be missing, and then the earned
// figure and the gate estimates for the next level stay empty.
std::vector<FacilityRow> facility_rows(std::span<const FacilityState> facilities,
                                       std::span<const OpenProject> open,
                                       std::span<const FinishedUpgrade> finished,
                                       std::span<const BooksEntry> history, std::int64_t year,
                                       const std::optional<FacilityGate>& gate) {
    std::vector<FacilityRow> rows;
    rows.reserve(facilities.size());
    for (const FacilityState& f : facilities) {
        FacilityRow r;
        r.kind = f.kind;
        r.level = f.level;
        r.opened_year = year - f.age;
        r.condition = facility_condition(f.age);
        r.effective = effective_level(f.level, f.age);

        const auto under_way = std::ranges::find_if(
            open, [&](const OpenProject& p) { return p.kind == facility_word(f.kind); });
        if (under_way != open.end()) {
            r.building = std::pair{under_way->to_level, under_way->ready_year};
            r.renovating = under_way->renovation;
        }

        r.upkeep = facility_upkeep(f.kind, f.level);
        r.capacity = seats_of(f.kind, f.level);
        r.effect = facility_effect(f.kind, r.effective);
        if (f.level >= 1 && gate && is_gate_kind(f.kind))
            r.earned = earned_at(f.kind, f.level, r.effective, *gate);
        r.payback = payback_of(f, finished, history);

        // While work is under way the row offers neither a renovation nor a next level.
        if (!r.building) {
            const bool aged =
                r.condition == FacilityCondition::Dated || r.condition == FacilityCondition::Worn;
            if (aged && f.level >= 1)
                r.renovation = RenovationOffer{renovation_cost(f.kind, f.level), year + 1};
            if (f.level < kMaxFacilityLevel) {
                NextLevel n;
                n.level = static_cast<std::uint8_t>(f.level + 1);
                n.cost = level_cost(f.kind, n.level);
                n.ready_year = year + build_seasons(n.cost);
                n.upkeep = facility_upkeep(f.kind, n.level);
                n.capacity = seats_of(f.kind, n.level);
                // The level is passed as the effective one because a newly opened level has no
                // wear yet.
                n.effect = facility_effect(f.kind, n.level);
                if (gate) {
                    if (f.kind == FacilityKind::Stadium) {
                        const double seated =
                            std::min(gate->demand, static_cast<double>(stadium_seats(n.level)));
                        // Counts the fans the added seats would hold: demand of 4,200 with seats
                        // going from 3,000 to 5,000 gives 1,200. Demand below the present seats
                        // gives 0, not a negative number.
                        n.new_fans = round_saturating(
                            std::max(0.0, seated - static_cast<double>(stadium_seats(f.level))));
                    }
                    n.gain = facility_payback(f.kind, f.level, *gate);
                    // Rounds up to whole seasons: a cost of 1,000,000 at a gain of 300,000 takes
                    // 4. A gain of zero or less would never repay the cost, so the field stays
                    // empty, which also avoids dividing by zero.
                    if (n.gain && *n.gain > 0) n.payback_seasons = (n.cost + *n.gain - 1) / *n.gain;
                }
                r.next = n;
            }
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace tp
