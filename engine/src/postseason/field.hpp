// Who plays where after the regular season: the national seed order, the
// national field from the automatic qualifiers and the RPI, a conference's
// tournament pods, the brackets of a national round, and the facilities a
// host needs. Written over any id type (program ids for the season, team
// indexes for the projections). Pure.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/check.hpp"
#include "engine/postseason/bracket.hpp"
#include "engine/stage.hpp"

namespace tp {

enum class NationalRound : std::uint8_t { Regional, Super, Cws };
inline constexpr std::array<Stage, 3> kNationalRoundStages = {Stage::Regional, Stage::Super,
                                                              Stage::Cws};
// The stage of the round's brackets and games.
constexpr Stage national_round_stage(NationalRound r) {
    return kNationalRoundStages[static_cast<int>(r)];
}

template <class Id>
struct RoundBracket {
    BracketFormat format = BracketFormat::DoubleElim;
    std::vector<Id> teams;  // seed order

    bool operator==(const RoundBracket&) const = default;
};

enum class PodKind : std::uint8_t {
    None,     // no tournament
    OnePod,   // the top four
    TwoPods,  // the top eight in two pods of four
};

// The RPI of an id in a map of id -> RPI (any map with find), 0 when absent.
template <class Id, class RpiMap>
double rpi_of(const RpiMap& rpi, const Id& id) {
    const auto it = rpi.find(id);
    return it == rpi.end() ? 0.0 : static_cast<double>(it->second);
}

// The national seed order: higher RPI first, compared in the total order of
// doubles, equal RPI by the smaller id. Total, so any sort agrees.
template <class Id, class RpiMap>
bool seeds_before(const RpiMap& rpi, const Id& a, const Id& b) {
    const auto c = std::strong_order(rpi_of(rpi, a), rpi_of(rpi, b));
    if (c != 0) return c > 0;
    return a < b;
}

template <class Id, class RpiMap>
void sort_in_seed_order(std::vector<Id>& ids, const RpiMap& rpi) {
    std::stable_sort(ids.begin(), ids.end(),
                     [&](const Id& a, const Id& b) { return seeds_before(rpi, a, b); });
}

// The field in seed order: the qualifiers with the best RPI up to `field`,
// then the best of everyone else in the RPI map until the field is full.
// Teams absent from the map can enter only as qualifiers.
template <class Id, class RpiMap>
std::vector<Id> select_field(const std::vector<Id>& qualifiers, const RpiMap& rpi,
                             std::size_t field) {
    std::vector<Id> out = qualifiers;
    sort_in_seed_order(out, rpi);
    if (out.size() > field) out.resize(field);

    std::vector<Id> others;
    others.reserve(rpi.size());
    for (const auto& entry : rpi)
        others.push_back(entry.first);
    sort_in_seed_order(others, rpi);
    for (const Id& id : others) {
        if (out.size() >= field) break;
        if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    }
    sort_in_seed_order(out, rpi);
    return out;
}

// Members in standing order, best first. The pods' lists are in seed order,
// so the first pod's opening games are 1 v 8 and 4 v 5, the second's 2 v 7
// and 3 v 6. Members from the ninth on play no tournament.
template <class Id>
std::vector<std::vector<Id>> conference_tournament_pools(PodKind kind,
                                                         const std::vector<Id>& members) {
    const auto m = [&](std::size_t place) { return members[place - 1]; };
    switch (kind) {
        case PodKind::None:
            return {};
        case PodKind::OnePod:
            TP_CHECK(members.size() >= 4, "one pod needs 4 members, not {}", members.size());
            return {{m(1), m(2), m(3), m(4)}};
        case PodKind::TwoPods:
            break;
    }
    TP_CHECK(members.size() >= 8, "two pods need 8 members, not {}", members.size());
    return {{m(1), m(4), m(5), m(8)}, {m(2), m(3), m(6), m(7)}};
}

// The brackets of a national round from its teams in seed order, in bracket
// order. Regionals spread the seeds so that the top quarter never meets
// early; super regionals pair the best with the worst; the College World
// Series splits the eight as 1-4-5-8 and 2-3-6-7.
template <class Id>
std::vector<RoundBracket<Id>> national_round_brackets(NationalRound round,
                                                      const std::vector<Id>& seeds) {
    const std::size_t n = seeds.size();
    const auto p = [&](std::size_t place) { return seeds[place - 1]; };
    std::vector<RoundBracket<Id>> out;
    switch (round) {
        case NationalRound::Regional: {
            const std::size_t c = n / 4;
            for (std::size_t i = 1; i <= c; ++i)
                out.push_back({BracketFormat::DoubleElim,
                               {p(i), p(2 * c + 1 - i), p(2 * c + i), p(4 * c + 1 - i)}});
            break;
        }
        case NationalRound::Super: {
            const std::size_t c = n / 2;
            for (std::size_t k = 1; k <= c; ++k)
                out.push_back({BracketFormat::Series, {p(k), p(n + 1 - k)}});
            break;
        }
        case NationalRound::Cws:
            TP_CHECK(n >= 8, "the College World Series needs 8 teams, not {}", n);
            out.push_back({BracketFormat::DoubleElim, {p(1), p(4), p(5), p(8)}});
            out.push_back({BracketFormat::DoubleElim, {p(2), p(3), p(6), p(7)}});
            break;
    }
    return out;
}

// The hosting standard: a stadium of level 2 for a regional and 3 for a super
// regional, and a playing field whose level, less what its age takes off,
// is at least 2. The College World Series has its own venue.
inline constexpr std::uint8_t kRegionalStadiumLevel = 2;
inline constexpr std::uint8_t kSuperStadiumLevel = 3;
inline constexpr std::int64_t kHostFieldLevel = 2;

// Older fields play worse: one level off from 15 years, two from 25.
constexpr std::int64_t field_age_penalty(std::int64_t age) {
    return age >= 25 ? 2 : age >= 15 ? 1 : 0;
}
constexpr std::int64_t effective_field_level(std::uint8_t level, std::int64_t age) {
    return std::max<std::int64_t>(0, std::int64_t{level} - field_age_penalty(age));
}
constexpr bool meets_hosting_standard(NationalRound round, std::uint8_t stadium_level,
                                      std::uint8_t field_level, std::int64_t field_age) {
    const std::uint8_t stadium_needed =
        round == NationalRound::Super ? kSuperStadiumLevel : kRegionalStadiumLevel;
    return stadium_level >= stadium_needed &&
           effective_field_level(field_level, field_age) >= kHostFieldLevel;
}

}  // namespace tp
