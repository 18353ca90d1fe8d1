// Rivalry heat and the choice of rivalries.
#include "engine/legacy/rivalries.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/who_won.hpp"

namespace tp {

namespace {

using PairKey = std::pair<std::int64_t, std::int64_t>;

PairKey pair_key(std::int64_t x, std::int64_t y) {
    return {std::min(x, y), std::max(x, y)};
}

// A season `years` back weighs 0.9 to that whole power; a season ahead of
// the as-of year never reaches here.
double fade(std::int64_t years) {
    double result = 1.0;
    double base = kRivalryFade;
    for (std::int64_t n = std::max<std::int64_t>(years, 0); n > 0; n /= 2) {
        if (n % 2 == 1) result *= base;
        base *= base;
    }
    return result;
}

double stage_points(Finish stage) {
    return static_cast<double>(static_cast<int>(stage) + 1);
}

constexpr std::uint8_t kStageBits = 0x0f;
constexpr std::uint8_t kOneRunBit = 0x10;
constexpr std::uint8_t kExtraInningsBit = 0x20;
constexpr std::uint8_t kEliminationBit = 0x40;
constexpr std::uint8_t kInFieldBit = 0x80;

// What one game adds before its season's fade, the parts in their order.
double mark_heat(std::uint8_t mark) {
    const auto stage = static_cast<Finish>(mark & kStageBits);
    const double points = stage_points(stage);
    double base = points;
    if (mark & kOneRunBit) base += kOneRunBonus;
    if (mark & kExtraInningsBit) base += kExtraInningsBonus;
    if (mark & kEliminationBit) base += points;
    // Two tournament teams meeting before the national tournament; its own
    // games are hot enough already.
    if ((mark & kInFieldBit) && stage <= Finish::Conference) base *= kTournamentTeamsFactor;
    return base;
}

double game_heat(const RivalryGame& g) {
    return mark_heat(rivalry_mark(g));
}

// A season finished first and second in one conference, `years` back; it
// counts only for a pair that has met.
double top_two_heat(std::int64_t years) {
    return kTopTwoBonus * fade(years);
}

// A one-sided series cools the pair, to a quarter at most.
void cool_by_balance(RivalryPair& pair) {
    const double games_played = pair.games;
    const double gap = std::abs(2.0 * pair.a_wins - games_played);
    const double balance = 1.0 - gap / games_played;
    pair.heat = std::max(balance, kBalanceFloor) * pair.heat;
}

auto game_order_key(const RivalryGame& g) {
    const PairKey k = pair_key(g.home_id, g.away_id);
    // The elimination comes last: it is its loser's last game of the year,
    // so this is also the playing order of games otherwise alike.
    return std::tuple(k.first, k.second, g.year, g.stage, g.home_id, g.home_runs, g.away_runs,
                      g.innings, g.elimination);
}

// The games of the pair in their summing order.
void sort_for_summing(std::vector<RivalryGame>& games) {
    std::stable_sort(games.begin(), games.end(), [](const auto& x, const auto& y) {
        return game_order_key(x) < game_order_key(y);
    });
}

struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const noexcept {
        // Unsigned, so a large program id wraps instead of overflowing.
        return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(k.first) * 1000003u +
                                          static_cast<std::uint64_t>(k.second));
    }
};

}  // namespace

std::uint8_t rivalry_mark(const RivalryGame& g) {
    std::uint8_t mark = static_cast<std::uint8_t>(g.stage) & kStageBits;
    const std::int64_t margin = std::abs(std::int64_t{g.home_runs} - std::int64_t{g.away_runs});
    if (margin < 2) mark |= kOneRunBit;
    if (g.innings >= kExtraInnings) mark |= kExtraInningsBit;
    if (g.elimination) mark |= kEliminationBit;
    if (g.in_field) mark |= kInFieldBit;
    return mark;
}

namespace {

struct YearPairMarks {
    RivalryYearPair pair;
    std::vector<std::uint8_t> marks;
};

YearPairMarks& year_pair(std::map<PairKey, YearPairMarks>& pairs, const PairKey& k) {
    auto [it, created] = pairs.try_emplace(k);
    if (created) {
        it->second.pair.program_a = k.first;
        it->second.pair.program_b = k.second;
    }
    return it->second;
}

}  // namespace

RivalryYear rivalry_year(std::span<const RivalryGame> games,
                         std::span<const ConferenceTopTwo> top_two, std::int64_t year) {
    std::vector<RivalryGame> counted;
    for (const RivalryGame& g : games)
        if (g.year == year) counted.push_back(g);
    sort_for_summing(counted);

    std::map<PairKey, YearPairMarks> pairs;
    for (const RivalryGame& g : counted) {
        YearPairMarks& p = year_pair(pairs, pair_key(g.home_id, g.away_id));
        p.marks.push_back(rivalry_mark(g));
        p.pair.games += 1;
        const std::int64_t winner = home_won(g.home_runs, g.away_runs) ? g.home_id : g.away_id;
        if (winner == p.pair.program_a) p.pair.a_wins += 1;
    }
    // A pair placed first and second may not have met that year: it counts
    // once it has met at all.
    for (const ConferenceTopTwo& t : top_two)
        if (t.year == year) year_pair(pairs, pair_key(t.first_id, t.second_id)).pair.top_two += 1;

    RivalryYear out;
    out.year = year;
    out.pairs.reserve(pairs.size());
    out.marks.reserve(counted.size());
    for (const auto& [key, p] : pairs) {
        out.pairs.push_back(p.pair);
        out.marks.insert(out.marks.end(), p.marks.begin(), p.marks.end());
    }
    return out;
}

std::size_t RivalryHeat::PairHash::operator()(
    const std::pair<std::int64_t, std::int64_t>& k) const noexcept {
    return PairKeyHash{}(k);
}

void RivalryHeat::add(const RivalryYear& y) {
    if (y.year > as_of_) return;
    // 1. Each pair's games, season by season and within one in the summing
    // order, so every addition is the one the whole history makes.
    const double weight = fade(as_of_ - y.year);
    std::size_t next = 0;
    for (const RivalryYearPair& p : y.pairs) {
        // First and second in one conference count after all the games.
        if (p.top_two != 0) top_two_.push_back({p.program_a, p.program_b, y.year, p.top_two});
        const std::size_t first = next;
        next += p.games;
        if (p.games == 0) continue;
        const auto [it, created] = index_.try_emplace({p.program_a, p.program_b}, totals_.size());
        if (created) totals_.push_back({p.program_a, p.program_b});
        RivalryPair& pair = totals_[it->second];
        for (std::size_t i = first; i < next && i < y.marks.size(); ++i)
            pair.heat += weight * mark_heat(y.marks[i]);
        pair.games += p.games;
        pair.a_wins += p.a_wins;
    }
}

std::vector<RivalryPair> RivalryHeat::finish() && {
    // 2. First and second in one conference, for pairs that have met.
    for (const TopTwo& t : top_two_) {
        const auto it = index_.find({t.program_a, t.program_b});
        if (it == index_.end()) continue;
        for (std::uint32_t k = 0; k < t.seasons; ++k)
            totals_[it->second].heat += top_two_heat(as_of_ - t.year);
    }

    // 3. The balance, as over the whole history.
    std::sort(totals_.begin(), totals_.end(), [](const RivalryPair& x, const RivalryPair& y) {
        return std::tie(x.program_a, x.program_b) < std::tie(y.program_a, y.program_b);
    });
    for (RivalryPair& pair : totals_)
        cool_by_balance(pair);
    return std::move(totals_);
}

std::vector<RivalryPair> rivalries_from_years(std::span<const RivalryYear> years,
                                              std::int64_t as_of) {
    std::vector<const RivalryYear*> counted;
    for (const RivalryYear& y : years)
        if (y.year <= as_of) counted.push_back(&y);
    std::stable_sort(counted.begin(), counted.end(),
                     [](const RivalryYear* x, const RivalryYear* y) { return x->year < y->year; });
    RivalryHeat heat(as_of);
    for (const RivalryYear* y : counted)
        heat.add(*y);
    return std::move(heat).finish();
}

std::vector<RivalryPair> update_rivalries(std::span<const RivalryGame> games,
                                          std::span<const ConferenceTopTwo> top_two,
                                          std::int64_t as_of) {
    // 1. The games up to the as-of season, in a fixed order, so the sums
    // never depend on the order they were loaded in.
    std::vector<RivalryGame> counted;
    for (const RivalryGame& g : games)
        if (g.year <= as_of) counted.push_back(g);
    sort_for_summing(counted);

    // 2. Each game's heat, faded by its age, onto its pair.
    std::map<PairKey, RivalryPair> totals;
    for (const RivalryGame& g : counted) {
        const PairKey k = pair_key(g.home_id, g.away_id);
        auto [it, created] = totals.try_emplace(k, RivalryPair{k.first, k.second});
        RivalryPair& pair = it->second;
        pair.heat += fade(as_of - g.year) * game_heat(g);
        pair.games += 1;
        const std::int64_t winner = home_won(g.home_runs, g.away_runs) ? g.home_id : g.away_id;
        if (winner == pair.program_a) pair.a_wins += 1;
    }

    // 3. First and second in one conference, for pairs that have met.
    std::vector<ConferenceTopTwo> seasons;
    for (const ConferenceTopTwo& t : top_two)
        if (t.year <= as_of) seasons.push_back(t);
    std::stable_sort(seasons.begin(), seasons.end(), [](const auto& x, const auto& y) {
        const PairKey kx = pair_key(x.first_id, x.second_id);
        const PairKey ky = pair_key(y.first_id, y.second_id);
        return std::tie(kx.first, kx.second, x.year) < std::tie(ky.first, ky.second, y.year);
    });
    for (const ConferenceTopTwo& t : seasons) {
        const auto it = totals.find(pair_key(t.first_id, t.second_id));
        if (it != totals.end()) it->second.heat += top_two_heat(as_of - t.year);
    }

    // 4. The balance.
    std::vector<RivalryPair> out;
    out.reserve(totals.size());
    for (auto& [key, pair] : totals) {
        cool_by_balance(pair);
        out.push_back(pair);
    }
    return out;
}

std::vector<RivalryPair> choose_rivalries(std::span<const RivalryPair> pairs) {
    // 1. Candidates, grouped under both of their programs.
    std::map<std::int64_t, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const RivalryPair& p = pairs[i];
        if (p.heat < kRivalryMinHeat || p.games < kRivalryMinGames) continue;
        groups[p.program_a].push_back(i);
        groups[p.program_b].push_back(i);
    }

    // 2. The two hottest of each program; equal heat to the lower pair.
    std::map<PairKey, std::size_t> chosen;
    for (auto& [program, members] : groups) {
        std::stable_sort(members.begin(), members.end(), [&](std::size_t x, std::size_t y) {
            const RivalryPair& px = pairs[x];
            const RivalryPair& py = pairs[y];
            if (px.heat != py.heat) return px.heat > py.heat;
            return std::tie(px.program_a, px.program_b) < std::tie(py.program_a, py.program_b);
        });
        for (std::size_t k = 0; k < members.size() && k < kRivalsPerProgram; ++k) {
            const RivalryPair& p = pairs[members[k]];
            chosen.try_emplace({p.program_a, p.program_b}, members[k]);
        }
    }

    // 3. Each chosen pair once, in key order.
    std::vector<RivalryPair> out;
    out.reserve(chosen.size());
    for (const auto& [key, index] : chosen)
        out.push_back(pairs[index]);
    return out;
}

}  // namespace tp
