/*
 * Turns engine players and sides into the whole-point sheets, limits and pregame odds of the Game
 * Day view. side_sheets builds one sheet per player id, and add_names then fills in names on
 * sheets that exist. add_starters and add_bat_odds read the view's user_side, so it must be set
 * before them; the first also works on the sheets already in the view. Both append to the view's
 * lists, so a second call on the same view would double the entries.
 */
#include "lineup/team_sheets.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>
#include <numeric>
#include <utility>

#include "engine/check.hpp"
#include "engine/ratings.hpp"
#include "engine/sim/outcome.hpp"
#include "world/roster.hpp"

namespace tp {

// ---- Ratings and limits -----------------------------------------------------

std::int32_t round_points(double value) {
    // Not a number fails both comparisons below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value)) return 0;
    const double r = std::round(value);
    // The limits are tested as doubles before the cast, because casting a double outside the
    // 32-bit range is undefined.
    if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

std::array<std::int32_t, kHitterPositionCount> hitter_overalls(const Hitter& hitter) {
    std::array<std::int32_t, kHitterPositionCount> out{};
    // Each index is cast straight to a Position, so the hitter positions must be the enum's values
    // from 0 up, in the order the sheet shows them.
    for (int p = 0; p < kHitterPositionCount; ++p)
        out[static_cast<std::size_t>(p)] =
            round_points(position_rating(hitter, static_cast<Position>(p)));
    return out;
}

std::array<std::int32_t, 2> pitcher_overalls(const Pitcher& pitcher) {
    std::array<std::int32_t, 2> out{};
    for (const Position role : {Position::SP, Position::RP}) {
        // The role picks the row of weights, and weight i belongs to rating i, so both must keep
        // the same order. Weights count in hundredths: a rating of 70 at weight 20 adds 14 points.
        // Rounding waits until the sum is complete.
        const auto& w = kRatingWeights[static_cast<std::size_t>(index_of(role))];
        double sum = 0.0;
        for (std::size_t i = 0; i < pitcher.ratings.size(); ++i)
            sum += static_cast<double>(w[i]) * pitcher.ratings[i];
        out[role == Position::SP ? 0 : 1] = round_points(sum / 100.0);
    }
    return out;
}

std::uint32_t start_pitch_limit(const Pitcher& pitcher, std::uint8_t percent) {
    // The percent is set on a copy, so the engine's own limit rule can be asked about another
    // readiness without changing the caller's pitcher.
    Pitcher on_the_day = pitcher;
    on_the_day.readiness.percent = percent;
    return starter_limit(on_the_day);
}

std::uint32_t relief_pitch_limit(const Pitcher& pitcher, std::uint8_t percent) {
    Pitcher on_the_day = pitcher;
    on_the_day.readiness.percent = percent;
    return relief_limit(on_the_day);
}

// The weights add up to 100, so a fully rested pitcher with every rating at 50 scores 50. At 80
// percent, stamina counts 0.88 of its value and fastball, offspeed and control lose 3 points each:
// (352 + 3666 + 700) / 100 = 47.18. Iq doesn't tire. Percents above 100 are capped, so they earn
// no bonus.
double start_score(const Pitcher& p) {
    const int percent = std::min<int>(p.readiness.percent, 100);
    const double f = 0.15 * static_cast<double>(100 - percent);
    const double rest = 0.4 + 0.6 * static_cast<double>(percent) / 100.0;
    return (8.0 * rating(p, PitcherRating::Stamina) * rest +
            33.0 * (rating(p, PitcherRating::Fastball) - f) +
            19.0 * (rating(p, PitcherRating::Offspeed) - f) +
            26.0 * (rating(p, PitcherRating::Control) - f) + 14.0 * rating(p, PitcherRating::Iq)) /
           100.0;
}

std::vector<Pitcher> sort_starters(std::vector<Pitcher> pitchers) {
    std::vector<double> score(pitchers.size());
    for (std::size_t i = 0; i < pitchers.size(); ++i)
        score[i] = start_score(pitchers[i]);
    std::vector<std::size_t> order(pitchers.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const bool ra = pitchers[a].readiness.start_available;
        const bool rb = pitchers[b].readiness.start_available;
        if (ra != rb) return ra;
        // strong_order ranks even a score that is not a number, where a plain comparison would
        // break the ordering the sort requires. The stable sort keeps equal scores in the given
        // order.
        return std::strong_order(score[a], score[b]) > 0;
    });
    std::vector<Pitcher> out;
    out.reserve(pitchers.size());
    // Pitchers move only now, since the comparison reads them through their old places.
    for (std::size_t i : order)
        out.push_back(std::move(pitchers[i]));
    return out;
}

// ---- Sheets -----------------------------------------------------------------

std::string class_text(std::int64_t year, std::int64_t hs_class) {
    return std::string(college_class(year, hs_class));
}

std::int32_t game_week(std::int32_t day) {
    std::int64_t week = day / 7;
    // Division truncates toward zero, so negative days with a remainder need one week less: day 13
    // gives week 2, day -1 gives week 0 and day -8 week -1.
    if (day % 7 < 0) --week;
    return static_cast<std::int32_t>(week + 1);
}

namespace {

template <std::size_t N>
std::vector<std::int32_t> rounded(const std::array<double, N>& ratings) {
    std::vector<std::int32_t> out;
    out.reserve(N);
    for (double r : ratings)
        out.push_back(round_points(r));
    return out;
}

}  // namespace

PlayerSheet hitter_sheet(const Hitter& hitter) {
    PlayerSheet s;
    s.listed = hitter.listed;
    s.hand = hitter.bats;
    s.ratings = rounded(hitter.ratings);
    const auto ovr = hitter_overalls(hitter);
    s.ovr.assign(ovr.begin(), ovr.end());
    s.condition = hitter.condition;
    return s;
}

// The limit is passed in because it depends on the role: the caller chooses between the starting
// and the relief limit.
PlayerSheet pitcher_sheet(const Pitcher& pitcher, std::uint32_t limit) {
    PlayerSheet s;
    s.listed = pitcher.listed;
    s.hand = pitcher.throws;
    s.ratings = rounded(pitcher.ratings);
    const auto ovr = pitcher_overalls(pitcher);
    s.ovr.assign(ovr.begin(), ovr.end());
    s.readiness = pitcher.readiness;
    s.limit = limit;
    return s;
}

// A later entry with the same id replaces the earlier one, in the order lineup, bench, starter,
// bullpen, away side first.
std::map<std::int64_t, PlayerSheet> side_sheets(const std::array<Side, 2>& sides) {
    std::map<std::int64_t, PlayerSheet> sheets;
    for (const Side& side : sides) {
        for (const LineupEntry& e : side.lineup)
            sheets.insert_or_assign(e.hitter.id, hitter_sheet(e.hitter));
        for (const Hitter& h : side.bench)
            sheets.insert_or_assign(h.id, hitter_sheet(h));
        const Pitcher& starter = side.starter;
        sheets.insert_or_assign(
            starter.id,
            pitcher_sheet(starter, start_pitch_limit(starter, starter.readiness.percent)));
        for (const Pitcher& p : side.bullpen)
            sheets.insert_or_assign(p.id,
                                    pitcher_sheet(p, relief_pitch_limit(p, p.readiness.percent)));
    }
    return sheets;
}

void add_names(std::map<std::int64_t, PlayerSheet>& sheets, const PlayerNames& names,
               std::int64_t year) {
    const auto it = sheets.find(names.id);
    if (it == sheets.end()) return;
    PlayerSheet& s = it->second;
    s.name = fmt::format("{} {}", names.first_name, names.last_name);
    s.last = names.last_name;
    // Uses the full name set just above, so it must follow it: "7|First Last|Hometown, State" for
    // id 7.
    s.face_key = fmt::format("{}|{}|{}, {}", names.id, s.name, names.hometown, names.home_state);
    s.year_class = class_text(year, names.hs_class);
}

// ---- Before the first pitch -----------------------------------------------

std::vector<CardSlot> card_slots(std::span<const Hitter> hitters, const Lineup& order) {
    std::vector<CardSlot> out;
    out.reserve(order.size());
    for (const LineupPair& pair : order) {
        // The place is checked before it is used as an index, so an order made for another hitter
        // list stops here.
        TP_CHECK(pair.first < hitters.size(), "batting order names hitter {} of {}", pair.first,
                 hitters.size());
        out.push_back(CardSlot{hitters[pair.first].id, pair.second});
    }
    return out;
}

void add_starters(GameDayView& view, const std::array<Side, 2>& sides,
                  std::vector<Pitcher> staff_today) {
    const std::uint8_t user = view.user_side;
    std::vector<Hitter> opponents;
    for (const LineupEntry& e : sides[1 - user].lineup)
        opponents.push_back(e.hitter);
    // The opponent bats at home when the user is the visitor.
    const HomeBatting home = user == 0 ? HomeBatting::Yes : HomeBatting::No;

    for (const Pitcher& p : sort_starters(std::move(staff_today))) {
        const std::uint32_t limit = start_pitch_limit(p, p.readiness.percent);
        // A sheet already there keeps its contents, but its limit becomes the starting one, even
        // for a bullpen pitcher whose sheet held his relief limit. A pitcher on neither side gets
        // a new sheet, nameless until add_names reaches it.
        auto [it, added] = view.players.try_emplace(p.id, pitcher_sheet(p, limit));
        // A pitcher of the user's side keeps the readiness he took the field with.
        if (!added) it->second.limit = limit;
        view.starters.push_back(p.id);
        view.start_odds.push_back(PlayerOdds{p.id, lineup_odds(opponents, p, home)});
    }
}

void add_bat_odds(GameDayView& view, const std::array<Side, 2>& sides) {
    const std::uint8_t user = view.user_side;
    const Pitcher& starter = sides[1 - user].starter;
    const HomeBatting home = user == 1 ? HomeBatting::Yes : HomeBatting::No;
    const auto add = [&](const Hitter& h) {
        // A span of one makes the hitter a lineup of his own, so the odds are his alone.
        view.bat_odds.push_back(PlayerOdds{h.id, lineup_odds(std::span(&h, 1), starter, home)});
    };
    for (const LineupEntry& e : sides[user].lineup)
        add(e.hitter);
    for (const Hitter& h : sides[user].bench)
        add(h);
}

}  // namespace tp
