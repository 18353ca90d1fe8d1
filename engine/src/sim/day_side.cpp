#include "engine/sim/day_side.hpp"

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/check.hpp"
#include "engine/ratings.hpp"
#include "engine/sim/staff.hpp"

namespace tp {

namespace {

// Rating points every hitting rating loses per point of condition below 100.
constexpr double kFatigueCutPerPoint = 0.12;

// Stamina and stuff both fade with rest: at 0 percent the stamina counts 40%
// and fastball, offspeed and control lose 15 points; iq does not tire.
double ready_value(const Pitcher& p, Position role) {
    const auto& w = kRatingWeights[static_cast<std::size_t>(index_of(role))];
    const double q = p.readiness.percent;
    const double k = (q * 0.6) / 100.0 + 0.4;
    const double t = 0.15 * (100.0 - q);
    const double sum = w[0] * (rating(p, PitcherRating::Stamina) * k) +
                       w[1] * (rating(p, PitcherRating::Fastball) - t) +
                       w[2] * (rating(p, PitcherRating::Offspeed) - t) +
                       w[3] * (rating(p, PitcherRating::Control) - t) +
                       w[4] * rating(p, PitcherRating::Iq);
    return sum / 100.0 + (p.listed == role ? kListedRoleBonus : 0.0);
}

// The rotation slot of a weekday: Friday the first, Saturday the second,
// Sunday the third, Monday to Thursday the fourth.
std::size_t rotation_slot(std::int32_t day) {
    const std::int32_t weekday = ((day % 7) + 7) % 7;
    switch (weekday) {
        case 4:
            return 0;
        case 5:
            return 1;
        case 6:
            return 2;
        default:
            return 3;
    }
}

bool contains(std::span<const std::size_t> list, std::size_t i) {
    return std::find(list.begin(), list.end(), i) != list.end();
}

void move_to_front(std::vector<std::size_t>& order, std::size_t i) {
    const auto it = std::find(order.begin(), order.end(), i);
    std::rotate(order.begin(), it, it + 1);
}

Hitter tired_copy(const Hitter& h) {
    Hitter out = h;
    const double cut = kFatigueCutPerPoint * (100 - static_cast<int>(h.condition));
    for (double& r : out.ratings)
        r -= cut;
    return out;
}

std::size_t choose_starter(std::span<const Pitcher> pitchers, std::span<const std::size_t> rotation,
                           std::span<const double> start_value, const DayContext& context) {
    // The ranking of every pitcher as today's starter; ties keep roster order.
    std::vector<std::size_t> ranking(pitchers.size());
    std::iota(ranking.begin(), ranking.end(), std::size_t{0});
    std::stable_sort(ranking.begin(), ranking.end(),
                     [&](std::size_t a, std::size_t b) { return start_value[a] > start_value[b]; });

    if (context.regular) {
        const std::size_t turn = rotation[rotation_slot(context.day) % rotation.size()];
        if (pitchers[turn].readiness.start_available) return turn;
    }
    for (const std::size_t i : ranking)
        if (pitchers[i].readiness.start_available) return i;

    // Nobody is ready: the most rested goes, the better on equal rest, and the
    // later in the ranking on a full tie.
    std::size_t best = ranking.front();
    for (const std::size_t i : ranking) {
        const auto pct = pitchers[i].readiness.percent;
        const auto best_pct = pitchers[best].readiness.percent;
        if (pct > best_pct || (pct == best_pct && start_value[i] >= start_value[best])) best = i;
    }
    return best;
}

}  // namespace

double ready_start_value(const Pitcher& pitcher) {
    return ready_value(pitcher, Position::SP);
}

double ready_relief_value(const Pitcher& pitcher) {
    return ready_value(pitcher, Position::RP);
}

StaffPlan staff_plan(const TeamRoster& roster, const std::optional<CheckedCard>& card) {
    StaffPlan plan;
    if (card) {
        plan.order = card->order;
        plan.depth = card->depth;
        plan.rotation.assign(card->rotation.begin(), card->rotation.end());
        plan.closer = card->closer;
        plan.setup = card->setup;
    } else {
        plan.order = auto_lineup(roster.hitters);
        plan.depth = auto_depth_chart(roster.hitters, plan.order);
        plan.rotation = rotation_order(roster.pitchers);
    }
    return plan;
}

Side build_day_side(const TeamRoster& roster, const std::optional<CheckedCard>& card,
                    const DayContext& context, std::optional<std::int64_t> forced_starter,
                    const std::optional<Lineup>& lineup_override) {
    return build_day_side(roster, staff_plan(roster, card), context, forced_starter,
                          lineup_override);
}

Side build_day_side(const TeamRoster& roster, const StaffPlan& plan, const DayContext& context,
                    std::optional<std::int64_t> forced_starter,
                    const std::optional<Lineup>& lineup_override) {
    // 1. Rest for the day.
    const std::vector<Pitcher> pitchers =
        pitcher_readiness(roster.pitchers, context.recent_pitching, context.day);
    const std::size_t n = pitchers.size();

    // 2. The rotation: the card's, or the staff's best four.
    const std::vector<std::size_t>& rotation = plan.rotation;
    TP_CHECK(n > 0 && !rotation.empty(), "a side needs a pitcher");
    for (const std::size_t i : rotation)
        TP_CHECK(i < n, "rotation pitcher {} out of range", i);
    // 3. The day's starter.
    std::vector<double> start_value(n);
    std::vector<double> relief_value(n);
    for (std::size_t i = 0; i < n; ++i) {
        start_value[i] = ready_start_value(pitchers[i]);
        relief_value[i] = ready_relief_value(pitchers[i]);
    }
    std::size_t starter = choose_starter(pitchers, rotation, start_value, context);

    // 4. Bullpen candidates: in the regular season the rotation rests between
    // starts unless nobody else is left.
    std::vector<std::size_t> bullpen;
    bullpen.reserve(n);
    if (context.regular)
        for (std::size_t i = 0; i < n; ++i)
            if (i != starter && !contains(rotation, i)) bullpen.push_back(i);
    if (bullpen.empty())
        for (std::size_t i = 0; i < n; ++i)
            if (i != starter) bullpen.push_back(i);

    // 5. Available relievers first, each group by today's relief value.
    std::stable_sort(bullpen.begin(), bullpen.end(), [&](std::size_t a, std::size_t b) {
        const bool ra = pitchers[a].readiness.relief_available;
        const bool rb = pitchers[b].readiness.relief_available;
        if (ra != rb) return ra;
        return relief_value[a] > relief_value[b];
    });

    // 6. The card's closer leads, then its setup man, when they can pitch.
    {
        auto can_lead = [&](std::optional<std::size_t> who) {
            return who && *who < n && pitchers[*who].readiness.relief_available &&
                   contains(bullpen, *who);
        };
        if (can_lead(plan.setup) && plan.setup != plan.closer) move_to_front(bullpen, *plan.setup);
        if (can_lead(plan.closer)) move_to_front(bullpen, *plan.closer);
    }

    // 7. A forced starter takes the ball whatever his rest; the manager's
    // choice does not go back to the bullpen.
    if (forced_starter) {
        const auto it = std::find_if(pitchers.begin(), pitchers.end(),
                                     [&](const Pitcher& p) { return p.id == *forced_starter; });
        if (it != pitchers.end()) {
            starter = static_cast<std::size_t>(it - pitchers.begin());
            std::erase(bullpen, starter);
        }
    }

    // 8. The day's lineup, from the card or the staff, with conditions set.
    const DayLineup day = planned_day_lineup(roster.hitters, plan.order, plan.depth,
                                             context.recent_batting, context.day);
    const Lineup& lineup = lineup_override ? *lineup_override : day.lineup;

    // 9. The side, every hitter lowered by his fatigue.
    Side side;
    side.lineup.reserve(lineup.size());
    side.bullpen.reserve(bullpen.size());
    side.bench.reserve(day.hitters.size());
    std::vector<bool> in_lineup(day.hitters.size(), false);
    for (const auto& [i, position] : lineup) {
        TP_CHECK(i < day.hitters.size(), "lineup hitter {} out of range", i);
        in_lineup[i] = true;
        side.lineup.push_back(LineupEntry{tired_copy(day.hitters[i]), position});
    }
    side.starter = pitchers[starter];
    for (const std::size_t i : bullpen)
        side.bullpen.push_back(pitchers[i]);
    for (std::size_t i = 0; i < day.hitters.size(); ++i)
        if (!in_lineup[i]) side.bench.push_back(tired_copy(day.hitters[i]));
    return side;
}

}  // namespace tp
