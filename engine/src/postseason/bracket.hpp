// The three bracket formats and how a bracket's next games, or its champion,
// follow from its seeds and the games played so far. Written over any id type:
// the season stores program ids, the projections play with team indexes.
// Pure; which day a game is played and where it is stored are the back end's.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/check.hpp"
#include "engine/words.hpp"

namespace tp {

enum class BracketFormat : std::uint8_t {
    DoubleElim,  // four teams, game slots 1 to 7
    Series,      // two teams, first to two wins
    Single,      // two teams, one game
};
inline constexpr std::array<std::string_view, 3> kBracketFormatTexts = {"double_elim", "series",
                                                                        "single"};
static_assert(words_fit<BracketFormat>(kBracketFormatTexts));
constexpr std::string_view bracket_format_text(BracketFormat f) {
    return kBracketFormatTexts[static_cast<int>(f)];
}
// The hooks the save's column reader and binder find a format's word by; any
// other stored word is no format.
constexpr std::optional<BracketFormat> from_stored_text(std::type_identity<BracketFormat>,
                                                        std::string_view text) {
    return member_of<BracketFormat>(kBracketFormatTexts, text);
}
constexpr std::string_view to_stored_text(BracketFormat f) {
    return bracket_format_text(f);
}
constexpr std::size_t bracket_team_count(BracketFormat f) {
    return f == BracketFormat::DoubleElim ? 4 : 2;
}

// A game of a bracket: played when it has a winner and a loser, else neither.
template <class Id>
struct BracketGame {
    std::optional<Id> winner;
    std::optional<Id> loser;
    std::uint8_t slot = 0;

    bool played() const { return winner.has_value() && loser.has_value(); }
    bool operator==(const BracketGame&) const = default;
};

// A game to schedule, `day_offset` days after the bracket's first day.
template <class Id>
struct NextGame {
    Id home{};
    Id away{};
    std::uint32_t day_offset = 0;
    std::uint8_t slot = 0;

    bool operator==(const NextGame&) const = default;
};

template <class Id>
struct BracketStep {
    enum class Kind : std::uint8_t {
        Wait,      // a game of the bracket is still unplayed
        Games,     // schedule `games`, in slot order
        Champion,  // `champion` won the bracket
    };
    Kind kind = Kind::Wait;
    std::vector<NextGame<Id>> games;
    Id champion{};
};

// True when the games could have come from `next_bracket_game` for these
// teams: the right team count, distinct slots that follow each other, every
// result between two of the teams. What a reader of stored brackets checks
// before trusting them.
template <class Id>
bool bracket_is_consistent(BracketFormat format, const std::vector<Id>& teams,
                           const std::vector<BracketGame<Id>>& games);

// Teams in seed order, seed 1 first; the better seed of two is the earlier.
template <class Id>
BracketStep<Id> next_bracket_game(BracketFormat format, const std::vector<Id>& teams,
                                  const std::vector<BracketGame<Id>>& games);

// ---- Implementation ---------------------------------------------------------

namespace bracket_detail {

template <class Id>
std::size_t seed_index(const std::vector<Id>& teams, const Id& id) {
    const auto it = std::find(teams.begin(), teams.end(), id);
    TP_CHECK(it != teams.end(), "bracket result names a team outside the bracket");
    return static_cast<std::size_t>(it - teams.begin());
}

template <class Id>
const BracketGame<Id>* find_slot(const std::vector<BracketGame<Id>>& games, std::uint8_t slot) {
    for (const auto& g : games)
        if (g.slot == slot) return &g;
    return nullptr;
}

template <class Id>
const BracketGame<Id>& slot_game(const std::vector<BracketGame<Id>>& games, std::uint8_t slot) {
    const BracketGame<Id>* g = find_slot(games, slot);
    TP_CHECK(g != nullptr, "double-elimination bracket is missing slot {}", slot);
    return *g;
}

// Home is the better seed of the two.
template <class Id>
NextGame<Id> seeded_game(const std::vector<Id>& teams, const Id& a, const Id& b,
                         std::uint32_t day_offset, std::uint8_t slot) {
    if (seed_index(teams, a) <= seed_index(teams, b)) return {a, b, day_offset, slot};
    return {b, a, day_offset, slot};
}

template <class Id>
BracketStep<Id> games_step(std::vector<NextGame<Id>> games) {
    BracketStep<Id> step;
    step.kind = BracketStep<Id>::Kind::Games;
    step.games = std::move(games);
    return step;
}

template <class Id>
BracketStep<Id> champion_step(const Id& id) {
    BracketStep<Id> step;
    step.kind = BracketStep<Id>::Kind::Champion;
    step.champion = id;
    return step;
}

template <class Id>
BracketStep<Id> next_series_game(const std::vector<Id>& teams,
                                 const std::vector<BracketGame<Id>>& games) {
    for (const Id& team : teams) {
        const auto wins = std::count_if(games.begin(), games.end(), [&](const BracketGame<Id>& g) {
            return *g.winner == team;
        });
        if (wins >= 2) return champion_step(team);
    }
    const auto n = static_cast<std::uint32_t>(games.size());
    return games_step<Id>({{teams[0], teams[1], n, static_cast<std::uint8_t>(n + 1)}});
}

template <class Id>
BracketStep<Id> next_single_game(const std::vector<Id>& teams,
                                 const std::vector<BracketGame<Id>>& games) {
    if (const BracketGame<Id>* g = find_slot(games, 1)) return champion_step(*g->winner);
    return games_step<Id>({{teams[0], teams[1], 0, 1}});
}

// Slots 3 and 5 are the elimination games, 4 the winners' game, 6 the final
// and 7 its second game when the elimination side wins the first. The
// unbeaten team is at home in the final whatever its seed.
template <class Id>
BracketStep<Id> next_double_elim_game(const std::vector<Id>& teams,
                                      const std::vector<BracketGame<Id>>& games) {
    if (games.empty())
        return games_step<Id>({{teams[0], teams[3], 0, 1}, {teams[1], teams[2], 0, 2}});
    const auto winner = [&](std::uint8_t slot) { return *slot_game(games, slot).winner; };
    const auto loser = [&](std::uint8_t slot) { return *slot_game(games, slot).loser; };
    if (!find_slot(games, 3))
        return games_step<Id>({seeded_game(teams, loser(1), loser(2), 1, 3),
                               seeded_game(teams, winner(1), winner(2), 1, 4)});
    if (!find_slot(games, 5))
        return games_step<Id>({seeded_game(teams, loser(4), winner(3), 2, 5)});
    if (!find_slot(games, 6)) return games_step<Id>({{winner(4), winner(5), 3, 6}});
    if (winner(6) == winner(4)) return champion_step(winner(4));
    if (find_slot(games, 7)) return champion_step(winner(7));
    return games_step<Id>({{winner(4), winner(5), 4, 7}});
}

}  // namespace bracket_detail

template <class Id>
bool bracket_is_consistent(BracketFormat format, const std::vector<Id>& teams,
                           const std::vector<BracketGame<Id>>& games) {
    if (teams.size() != bracket_team_count(format)) return false;
    for (std::size_t i = 0; i < teams.size(); ++i)
        for (std::size_t j = i + 1; j < teams.size(); ++j)
            if (teams[i] == teams[j]) return false;
    const auto in_bracket = [&](const std::optional<Id>& id) {
        return id && std::find(teams.begin(), teams.end(), *id) != teams.end();
    };
    const std::size_t max_slots = format == BracketFormat::DoubleElim ? 7
                                  : format == BracketFormat::Series   ? 3
                                                                      : 1;
    // The slots must be 1..n, each once: the function only ever adds the next.
    std::vector<bool> seen(max_slots + 1, false);
    for (const auto& g : games) {
        if (g.slot < 1 || g.slot > max_slots || seen[g.slot]) return false;
        seen[g.slot] = true;
        if (g.winner.has_value() != g.loser.has_value()) return false;
        if (g.played() && (!in_bracket(g.winner) || !in_bracket(g.loser) || *g.winner == *g.loser))
            return false;
    }
    for (std::size_t s = 1; s <= games.size(); ++s)
        if (!seen[s]) return false;
    // Double elimination schedules slots 1 and 2 together, and 3 and 4.
    if (format == BracketFormat::DoubleElim && (games.size() == 1 || games.size() == 3))
        return false;
    return true;
}

template <class Id>
BracketStep<Id> next_bracket_game(BracketFormat format, const std::vector<Id>& teams,
                                  const std::vector<BracketGame<Id>>& games) {
    TP_CHECK(teams.size() == bracket_team_count(format), "a {} bracket needs {} teams, not {}",
             bracket_format_text(format), bracket_team_count(format), teams.size());
    for (const auto& g : games)
        if (!g.played()) return {};
    switch (format) {
        case BracketFormat::Series:
            return bracket_detail::next_series_game(teams, games);
        case BracketFormat::Single:
            return bracket_detail::next_single_game(teams, games);
        case BracketFormat::DoubleElim:
            break;
    }
    return bracket_detail::next_double_elim_game(teams, games);
}

}  // namespace tp
