#include "engine/previews/projection.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <compare>
#include <iterator>
#include <map>
#include <utility>

#include "engine/check.hpp"
#include "engine/postseason/berths.hpp"
#include "engine/postseason/field.hpp"
#include "engine/previews/units.hpp"

namespace tp {

namespace {

// The projection's RPI weighs every win and loss the same wherever it was
// played.
constexpr double kWinWeight = 0.6;
constexpr double kLossWeight = 1.4;

// Runs of the open games drawn side by side, each from its own generator
// jumped to its first draw: the draws are the same, the generators' steps
// overlap.
constexpr std::size_t kDrawLanes = 4;
constexpr std::size_t kTeamChunk = 32;

using Team = std::uint32_t;

// One opponent of a team, how many games the two play, and where the
// shares of the opponent's other games start in the share table.
struct Opponent {
    Team team = 0;
    std::uint32_t count = 0;
    std::uint32_t shares = 0;
};

// A game drawn each season. The home team wins a draw below `home_below`
// (its threshold on the top 24 bits, times 256). By whether home won: the
// loser of a conference game (the spare place past the teams for any other
// game), and the winner's entry among the loser's opponents.
struct OpenGame {
    std::uint64_t home_below = 0;
    std::array<Team, 2> conf_loser{};
    std::array<std::uint32_t, 2> winner_entry{};
};

// What does not change between simulated seasons.
struct League {
    std::size_t teams = 0;
    std::vector<std::uint32_t> listed;     // games per team
    std::vector<std::uint32_t> opp_begin;  // team t's opponents: [opp_begin[t], opp_begin[t + 1])
    std::vector<Opponent> opponents;
    std::vector<Team> opp_team;  // the opponents' fields apart, by entry
    std::vector<double> opp_games;
    std::vector<std::uint32_t> opp_shares;
    std::vector<std::vector<Team>> groups;  // conferences by id, members in team order
    std::vector<OpenGame> open;             // games drawn each season, in game order
    std::vector<std::uint32_t> open_conf;   // drawn conference games per team
    // share_table[opp_shares[k] + w] is n * (w / others) for the n games of
    // entry k and the opponent's `others` other games, 0 without other
    // games: the opponents' part of the RPI without a division or a product
    // each, rounded as the two would round them.
    std::vector<double> share_table;
    std::vector<double> powers;
    std::uint32_t most_games = 0;
    // Each team's conference games, and where its rows of the share ranks
    // start: conf_rank[conf_row[t] + w] is the rank of w / conference games
    // among every conference share of the league, share_rank[share_row[t] +
    // w] that of w / listed games. Equal shares have equal ranks, and a
    // higher share a higher rank, as the doubles compare.
    std::vector<std::uint32_t> conf_games, conf_row, share_row;
    std::vector<std::uint32_t> conf_rank, share_rank;
    // Place of each team in program id order.
    std::vector<std::uint32_t> id_rank;
    // The decided games' share of every season: conference wins and losses
    // by team, and each entry's share row start less the opponent's decided
    // wins over the team.
    std::vector<std::uint32_t> decided_conf_wins, decided_conf_losses;
    std::vector<std::uint32_t> decided_rest_at;
    std::vector<std::uint32_t> shares_sum;  // of each team's entries' row starts
};

// draw_home_win as an integer comparison: the draw u is k / 2^24 for the
// top 24 bits k of the output, and chance > k / 2^24 exactly when k is below
// chance * 2^24 rounded up (both sides scaled by a power of two, so exact).
std::uint32_t home_win_threshold(double chance) {
    if (!(chance > 0.0)) return 0;
    if (chance >= 1.0) return 1u << 24;
    return static_cast<std::uint32_t>(std::ceil(std::ldexp(chance, 24)));
}

// A stable sort for the few members of a conference or a field, without
// the buffer a merge sort takes.
template <class T, class Before>
void insertion_sort(std::vector<T>& items, Before before) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        T item = items[i];
        std::size_t j = i;
        for (; j > 0 && before(item, items[j - 1]); --j)
            items[j] = items[j - 1];
        items[j] = item;
    }
}

double fraction(std::uint32_t part, std::uint32_t whole) {
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

// An unsigned key of a double that orders as std::strong_order orders the
// doubles.
std::uint64_t total_order_key(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

League prepare(std::span<const ProjectedTeam> teams, std::span<const ProjectedGame> games) {
    League lg;
    lg.teams = teams.size();
    lg.listed.assign(lg.teams, 0);
    lg.powers.reserve(lg.teams);
    for (const ProjectedTeam& t : teams)
        lg.powers.push_back(t.power);

    // 1. Opponents in order of first meeting, each with its games.
    std::vector<std::vector<std::pair<Team, std::uint32_t>>> met(lg.teams);   // (opponent, games)
    std::vector<std::pair<std::uint32_t, std::uint32_t>> slot(games.size());  // each side's entry
    const auto add_meeting = [&](Team t, Team o) {
        auto& list = met[t];
        auto it =
            std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == o; });
        if (it == list.end()) {
            list.push_back({o, 0});
            it = list.end() - 1;
        }
        ++it->second;
        return static_cast<std::uint32_t>(it - list.begin());
    };
    for (std::uint32_t g = 0; g < games.size(); ++g) {
        const ProjectedGame& game = games[g];
        TP_CHECK(game.home < lg.teams && game.away < lg.teams, "game {} names team {} or {} of {}",
                 g, game.home, game.away, lg.teams);
        TP_CHECK(game.result <= kToDraw, "game {} has result {}", g, game.result);
        TP_CHECK(game.home != game.away, "game {} has team {} play itself", g, game.home);
        ++lg.listed[game.home];
        ++lg.listed[game.away];
        slot[g].second = add_meeting(game.home, game.away);
        slot[g].first = add_meeting(game.away, game.home);
    }
    lg.opp_begin.reserve(lg.teams + 1);
    for (Team t = 0; t < lg.teams; ++t) {
        lg.opp_begin.push_back(static_cast<std::uint32_t>(lg.opponents.size()));
        for (const auto& [o, count] : met[t])
            lg.opponents.push_back({o, count});
        lg.most_games = std::max(lg.most_games, lg.listed[t]);
    }
    lg.opp_begin.push_back(static_cast<std::uint32_t>(lg.opponents.size()));

    // 2. The games to draw, and the decided ones counted once.
    lg.decided_conf_wins.assign(lg.teams, 0);
    lg.decided_conf_losses.assign(lg.teams, 0);
    std::vector<std::uint32_t> decided_beaten(lg.opponents.size(), 0);
    lg.open_conf.assign(lg.teams, 0);
    for (std::uint32_t g = 0; g < games.size(); ++g) {
        const ProjectedGame& game = games[g];
        const std::uint32_t home_entry = lg.opp_begin[game.away] + slot[g].first;
        const std::uint32_t away_entry = lg.opp_begin[game.home] + slot[g].second;
        if (game.result == kToDraw) {
            const auto spare = static_cast<Team>(lg.teams);
            lg.open.push_back(
                {std::uint64_t{home_win_threshold(
                     home_win_chance(lg.powers[game.home], lg.powers[game.away]))}
                     << 8,
                 {game.conference ? game.home : spare, game.conference ? game.away : spare},
                 {away_entry, home_entry}});
            if (game.conference) {
                ++lg.open_conf[game.home];
                ++lg.open_conf[game.away];
            }
            continue;
        }
        const bool home = game.result == kHomeWon;
        ++decided_beaten[home ? home_entry : away_entry];
        if (game.conference) {
            ++lg.decided_conf_wins[home ? game.home : game.away];
            ++lg.decided_conf_losses[home ? game.away : game.home];
        }
    }

    // 3. The opponents' shares times their games: n * (w / others) for every
    // count n of games met and of other games, one row of w a pair met.
    const std::size_t row = lg.most_games + 1;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> rows;  // (n, others)
    for (Team t = 0; t < lg.teams; ++t)
        for (std::uint32_t k = lg.opp_begin[t]; k < lg.opp_begin[t + 1]; ++k) {
            Opponent& o = lg.opponents[k];
            const std::uint32_t others = lg.listed[o.team] - o.count;
            const auto [at, added] = rows.try_emplace(
                {o.count, others}, static_cast<std::uint32_t>(lg.share_table.size()));
            if (added) {
                lg.share_table.resize(lg.share_table.size() + row, 0.0);
                if (others > 0)
                    for (std::uint32_t w = 0; w <= others; ++w)
                        lg.share_table[at->second + w] =
                            static_cast<double>(o.count) *
                            (static_cast<double>(w) / static_cast<double>(others));
            }
            o.shares = at->second;
        }
    // The RPI's loops read the entries field by field.
    for (const Opponent& o : lg.opponents) {
        lg.opp_team.push_back(o.team);
        lg.opp_games.push_back(static_cast<double>(o.count));
        lg.opp_shares.push_back(o.shares);
    }
    lg.shares_sum.assign(lg.teams, 0);
    for (Team t = 0; t < lg.teams; ++t)
        for (std::uint32_t k = lg.opp_begin[t]; k < lg.opp_begin[t + 1]; ++k) {
            lg.decided_rest_at.push_back(lg.opp_shares[k] - decided_beaten[k]);
            lg.shares_sum[t] += lg.opp_shares[k];
        }

    // 4. Conferences by id, lowest first.
    std::map<std::int64_t, std::vector<Team>> by_conference;
    for (Team t = 0; t < lg.teams; ++t)
        by_conference[teams[t].conference_id].push_back(t);
    for (auto& [id, members] : by_conference)
        lg.groups.push_back(std::move(members));

    // 5. The keys of the conference standings that follow from counts.
    lg.conf_games.assign(lg.teams, 0);
    for (const ProjectedGame& game : games)
        if (game.conference) {
            ++lg.conf_games[game.home];
            ++lg.conf_games[game.away];
        }
    const auto ranks = [&](const std::vector<std::uint32_t>& whole,
                           std::vector<std::uint32_t>& starts, std::vector<std::uint32_t>& rank) {
        std::vector<double> values;
        for (Team t = 0; t < lg.teams; ++t) {
            starts.push_back(static_cast<std::uint32_t>(values.size()));
            for (std::uint32_t w = 0; w <= whole[t]; ++w)
                values.push_back(fraction(w, whole[t]));
        }
        std::vector<std::uint64_t> keys;
        for (double v : values)
            keys.push_back(total_order_key(v));
        std::vector<std::uint64_t> distinct = keys;
        std::ranges::sort(distinct);
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        TP_CHECK(distinct.size() <= 0xffff, "{} distinct shares", distinct.size());
        for (std::uint64_t k : keys)
            rank.push_back(static_cast<std::uint32_t>(std::ranges::lower_bound(distinct, k) -
                                                      distinct.begin()));
    };
    ranks(lg.conf_games, lg.conf_row, lg.conf_rank);
    ranks(lg.listed, lg.share_row, lg.share_rank);
    std::vector<Team> by_id(lg.teams);
    for (Team t = 0; t < lg.teams; ++t)
        by_id[t] = t;
    std::ranges::stable_sort(
        by_id, [&](Team a, Team b) { return teams[a].program_id < teams[b].program_id; });
    lg.id_rank.assign(lg.teams, 0);
    for (std::uint32_t k = 0; k < lg.teams; ++k)
        lg.id_rank[by_id[k]] = k;
    return lg;
}

__extension__ using OrderKey = unsigned __int128;

// A team's place in the seed order as one key, the earlier team's the
// larger: the RPI's order key, then the team counted down, so that the keys
// order the teams as seeds_before does.
OrderKey seed_key(double rpi, Team t) {
    return (OrderKey{total_order_key(rpi)} << 64) | (0xffffffffu - t);
}

// The home team's threshold of every pairing met in a bracket, worked out
// the first time the two meet: the same teams meet season after season.
class BracketOdds {
  public:
    explicit BracketOdds(std::span<const double> powers)
        : powers_(powers), below_(powers.size() * powers.size(), kUnknown) {}

    std::uint32_t operator()(Team home, Team away) {
        std::uint32_t& below = below_[home * powers_.size() + away];
        if (below == kUnknown)
            below = home_win_threshold(home_win_chance(powers_[home], powers_[away]));
        return below;
    }

  private:
    static constexpr std::uint32_t kUnknown = UINT32_MAX;
    std::span<const double> powers_;
    std::vector<std::uint32_t> below_;
};

// A team's place in its conference: by conference share, overall share and
// RPI, highest first, then by program id, packed so that the earlier team
// has the larger key: the ranks of the two shares, the RPI's order key, and
// the place in program id order counted down.
struct Standing {
    OrderKey key = 0;
    Team team = 0;
    std::uint32_t conf_rank = 0;
};

// One simulated season's tables, kept between seasons to spare the
// allocations; every entry is written before it is read each season.
struct Season {
    explicit Season(std::span<const double> powers) : odds(powers) {}

    std::vector<std::uint32_t> wins, conf_wins, conf_losses;
    // By opponent entry: where the entry's share row starts, less the
    // opponent's wins over the team, so that adding the opponent's wins
    // finds its share without the games against the team.
    std::vector<std::uint32_t> rest_at;
    std::vector<double> wp, owp, rpi;
    std::vector<OrderKey> seed_keys;  // by team
    // Scratch of the conferences and the field.
    std::vector<Standing> standings;
    std::vector<Team> order, qualifiers, candidates, field, round, winners;
    std::vector<std::uint8_t> in_field;
    BracketOdds odds;
};

// Totals over the seasons, as counts.
struct Tally {
    std::vector<std::uint64_t> wins, losses, conf_wins, conf_losses, conf_place;
    std::vector<std::uint32_t> conf_title, conf_tournament, field, national_seed, super_regional,
        cws, champion;
    std::vector<std::vector<std::uint32_t>> win_counts;
};

PodKind pod_kind(ConferenceTournaments rule, std::size_t members) {
    switch (conference_berths(rule, members)) {
        case 0:
            return PodKind::None;
        case 8:
            return PodKind::TwoPods;
        default:
            return PodKind::OnePod;
    }
}

// One open game drawn from the generator at `state` and its result counted:
// the winner's win over the loser, and the loser's conference loss. Without
// branches: which side won is a coin the predictor cannot learn.
inline void play_open(std::uint64_t& state, std::uint64_t inc, const OpenGame& g,
                      std::uint32_t* rest_at, std::uint32_t* conf_losses) {
    Rng r{state, inc};
    const std::uint64_t output = rng_next(r);
    state = r.state;
    const std::uint32_t home = output < g.home_below ? 1 : 0;
    // Read before the first count is stored: the stores could reach the game.
    const std::uint32_t entry = g.winner_entry[home];
    const Team loser = g.conf_loser[home];
    --rest_at[entry];
    ++conf_losses[loser];
}

// 1. Results: the open games drawn in four runs side by side, each run's
// generator jumped to its first draw, so the generators' steps overlap and
// the draws are the same; every result is counted as it is drawn; then the
// wins follow from the losses. Kept out of line: inlined, its generators
// lose their registers.
[[gnu::noinline]] void play_regular_season(const League& lg, Season& s, Rng& rng) {
    static_assert(kDrawLanes == 4);
    const std::size_t drawn = lg.open.size();
    const std::size_t run = drawn / kDrawLanes;
    std::ranges::copy(lg.decided_rest_at, s.rest_at.begin());
    std::ranges::copy(lg.decided_conf_losses, s.conf_losses.begin());
    std::uint32_t* rest_at = s.rest_at.data();
    std::uint32_t* conf_losses = s.conf_losses.data();
    const std::uint64_t inc = rng.inc;
    const auto lane = [&](std::size_t first) {
        Rng r = rng;
        rng_advance(r, first);
        return r.state;
    };
    std::uint64_t s0 = lane(0), s1 = lane(run), s2 = lane(2 * run), s3 = lane(3 * run);
    const OpenGame* g0 = lg.open.data();
    const OpenGame* g1 = g0 + run;
    const OpenGame* g2 = g1 + run;
    const OpenGame* g3 = g2 + run;
    for (const OpenGame* end = g1; g0 != end; ++g0, ++g1, ++g2, ++g3) {
        play_open(s0, inc, *g0, rest_at, conf_losses);
        play_open(s1, inc, *g1, rest_at, conf_losses);
        play_open(s2, inc, *g2, rest_at, conf_losses);
        play_open(s3, inc, *g3, rest_at, conf_losses);
    }
    // The last run's generator stands at the first draw left over.
    for (const OpenGame* end = lg.open.data() + drawn; g3 != end; ++g3)
        play_open(s3, inc, *g3, rest_at, conf_losses);
    rng_advance(rng, drawn);

    for (Team t = 0; t < lg.teams; ++t) {
        // A loss is a win of one of the team's opponents.
        std::uint32_t rest = 0;
        for (std::uint32_t k = lg.opp_begin[t]; k < lg.opp_begin[t + 1]; ++k)
            rest += s.rest_at[k];
        s.wins[t] = lg.listed[t] - (lg.shares_sum[t] - rest);
        s.conf_wins[t] = lg.decided_conf_wins[t] + lg.open_conf[t] -
                         (s.conf_losses[t] - lg.decided_conf_losses[t]);
    }
}

// A term summed over each team's opponents in entry order, and done(t, sum).
// Two teams are summed side by side, each sum adding its own terms in its
// own order, so both are as if summed alone while their chains of additions
// overlap.
template <class Term, class Done>
void sum_by_team(const League& lg, const ParallelFor& parallel_for, Term&& term, Done&& done) {
    const std::size_t chunks = (lg.teams + kTeamChunk - 1) / kTeamChunk;
    parallel_for(chunks, [&](std::size_t c) {
        const auto last = static_cast<Team>(std::min(lg.teams, (c + 1) * kTeamChunk));
        auto t = static_cast<Team>(c * kTeamChunk);
        for (; t + 1 < last; t += 2) {
            std::uint32_t ka = lg.opp_begin[t];
            std::uint32_t kb = lg.opp_begin[t + 1];
            const std::uint32_t ea = kb;
            const std::uint32_t eb = lg.opp_begin[t + 2];
            double sa = 0.0;
            double sb = 0.0;
            for (const std::uint32_t both = ka + std::min(ea - ka, eb - kb); ka < both;
                 ++ka, ++kb) {
                sa += term(ka);
                sb += term(kb);
            }
            for (; ka < ea; ++ka)
                sa += term(ka);
            for (; kb < eb; ++kb)
                sb += term(kb);
            done(t, sa);
            done(t + 1, sb);
        }
        if (t < last) {
            double sum = 0.0;
            for (std::uint32_t k = lg.opp_begin[t]; k < lg.opp_begin[t + 1]; ++k)
                sum += term(k);
            done(t, sum);
        }
    });
}

// 2. RPI: the winning part, the opponents' share without their games against
// the team, and the opponents' opponents' part, team by team.
void compute_season_rpi(const League& lg, Season& s, const ParallelFor& parallel_for) {
    sum_by_team(
        lg, parallel_for,
        [&](std::uint32_t k) { return lg.share_table[s.rest_at[k] + s.wins[lg.opp_team[k]]]; },
        [&](Team t, double sum) {
            const std::uint32_t w = s.wins[t];
            const std::uint32_t l = lg.listed[t] - w;
            const double weighted = kWinWeight * w + kLossWeight * l;
            s.wp[t] = lg.listed[t] == 0 ? 0.0 : kWinWeight * w / weighted;
            s.owp[t] = sum / std::max<std::uint32_t>(lg.listed[t], 1);
        });
    sum_by_team(
        lg, parallel_for, [&](std::uint32_t k) { return lg.opp_games[k] * s.owp[lg.opp_team[k]]; },
        [&](Team t, double sum) {
            const double oowp = sum / std::max<std::uint32_t>(lg.listed[t], 1);
            s.rpi[t] = 0.25 * s.wp[t] + 0.5 * s.owp[t] + 0.25 * oowp;
            s.seed_keys[t] = seed_key(s.rpi[t], t);
        });
}

// A bracket's games over its seed places, played out once for every run of
// results: a node is a game between two places and, for either result, the
// next game or the champion's place (as -1 - place). Walking it draws the
// same games in the same order as stepping through the bracket.
struct BracketTree {
    // At most every ordered pair of a bracket's four places.
    static constexpr std::size_t kMostPairs = 12;
    struct Node {
        std::uint8_t pair = 0;               // the game's places, in `pairs`
        std::array<std::int16_t, 2> next{};  // [away won, home won]
    };
    std::vector<Node> nodes;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs;  // (home, away) places
};

std::int16_t grow_bracket(BracketTree& tree, BracketFormat format, const std::vector<Team>& places,
                          const std::vector<BracketGame<Team>>& played,
                          std::vector<NextGame<Team>> pending, std::size_t at) {
    if (at == pending.size()) {
        BracketStep<Team> step = next_bracket_game(format, places, played);
        TP_CHECK(step.kind != BracketStep<Team>::Kind::Wait,
                 "a bracket whose every game was played waits on a game");
        if (step.kind == BracketStep<Team>::Kind::Champion)
            return static_cast<std::int16_t>(-1 - static_cast<int>(step.champion));
        pending = std::move(step.games);
        at = 0;
    }
    const NextGame<Team> g = pending[at];
    const auto index = static_cast<std::int16_t>(tree.nodes.size());
    const std::pair<std::uint8_t, std::uint8_t> pair{static_cast<std::uint8_t>(g.home),
                                                     static_cast<std::uint8_t>(g.away)};
    auto known = std::ranges::find(tree.pairs, pair);
    if (known == tree.pairs.end()) {
        TP_CHECK(tree.pairs.size() < BracketTree::kMostPairs, "a bracket of more than {} pairings",
                 BracketTree::kMostPairs);
        tree.pairs.push_back(pair);
        known = tree.pairs.end() - 1;
    }
    tree.nodes.push_back({static_cast<std::uint8_t>(known - tree.pairs.begin()), {}});
    for (const bool home_won : {true, false}) {
        std::vector<BracketGame<Team>> then = played;
        then.push_back({home_won ? g.home : g.away, home_won ? g.away : g.home, g.slot});
        const std::int16_t next = grow_bracket(tree, format, places, then, pending, at + 1);
        tree.nodes[static_cast<std::size_t>(index)].next[home_won ? 1 : 0] = next;
    }
    return index;
}

const BracketTree& bracket_tree(BracketFormat format) {
    static const std::array<BracketTree, 3> trees = [] {
        std::array<BracketTree, 3> out;
        for (const BracketFormat f :
             {BracketFormat::DoubleElim, BracketFormat::Series, BracketFormat::Single}) {
            std::vector<Team> places(bracket_team_count(f));
            for (std::size_t k = 0; k < places.size(); ++k)
                places[k] = static_cast<Team>(k);
            grow_bracket(out[static_cast<std::size_t>(f)], f, places, {}, {}, 0);
        }
        return out;
    }();
    return trees[static_cast<std::size_t>(format)];
}

// `seeds` holds the bracket's teams, as many as its format takes;
// home_below(home, away) is the home team's threshold of one game. Every
// pairing's threshold is looked up before the first draw: the lookups do
// not wait on one another, and each game waits only on the last.
template <class HomeBelow>
Team walk_bracket(BracketFormat format, const Team* seeds, HomeBelow&& home_below, Rng& rng) {
    const BracketTree& tree = bracket_tree(format);
    std::array<std::uint32_t, BracketTree::kMostPairs> below;
    for (std::size_t k = 0; k < tree.pairs.size(); ++k)
        below[k] = home_below(seeds[tree.pairs[k].first], seeds[tree.pairs[k].second]);
    std::int16_t at = 0;
    while (at >= 0) {
        const BracketTree::Node& n = tree.nodes[static_cast<std::size_t>(at)];
        const bool home_won = (rng_next(rng) >> 8) < below[n.pair];
        at = n.next[home_won ? 1 : 0];
    }
    return seeds[-1 - at];
}

// The brackets of the postseason by places, laid out once through the
// bracket rules: a conference's pools as places in its standings, a
// national round's brackets as places among the round's teams.
struct Plan {
    std::vector<std::vector<std::vector<std::uint32_t>>> pools;  // by group
    std::vector<NationalRound> rounds;  // none for a field the rounds don't know
    std::vector<std::vector<RoundBracket<std::uint32_t>>> brackets;  // by round
};

std::vector<std::uint32_t> places(std::size_t count) {
    std::vector<std::uint32_t> out(count);
    for (std::size_t k = 0; k < count; ++k)
        out[k] = static_cast<std::uint32_t>(k);
    return out;
}

Plan plan_postseason(const League& lg, const Rules& rules) {
    Plan plan;
    for (const std::vector<Team>& group : lg.groups)
        plan.pools.push_back(conference_tournament_pools(
            pod_kind(rules.conference_tournaments, group.size()), places(group.size())));
    switch (rules.field) {
        case 64:
            plan.rounds = {NationalRound::Regional, NationalRound::Super, NationalRound::Cws};
            break;
        case 32:
            plan.rounds = {NationalRound::Regional, NationalRound::Cws};
            break;
        case 16:
            plan.rounds = {NationalRound::Super, NationalRound::Cws};
            break;
        case 8:
            plan.rounds = {NationalRound::Cws};
            break;
        default:
            break;
    }
    std::size_t teams = static_cast<std::size_t>(rules.field);
    for (NationalRound round : plan.rounds) {
        plan.brackets.push_back(national_round_brackets(round, places(teams)));
        teams = plan.brackets.back().size();
    }
    return plan;
}

// The teams at `places` of `from`, as a bracket's seeds.
std::array<Team, 4> seeds_at(const std::vector<std::uint32_t>& places,
                             const std::vector<Team>& from) {
    std::array<Team, 4> out{};
    for (std::size_t k = 0; k < places.size(); ++k)
        out[k] = from[places[k]];
    return out;
}

// 3. Conferences: the standings, the title, the tournament and the bid.
void play_conferences(const League& lg, const Rules& rules, const Plan& plan, Season& s,
                      Tally& tally, Rng& rng) {
    s.qualifiers.clear();
    for (std::size_t c = 0; c < lg.groups.size(); ++c) {
        const std::vector<Team>& group = lg.groups[c];
        s.standings.clear();
        for (Team t : group) {
            const std::uint32_t conf_rank = lg.conf_rank[lg.conf_row[t] + s.conf_wins[t]];
            const std::uint32_t share_rank = lg.share_rank[lg.share_row[t] + s.wins[t]];
            const std::uint64_t rpi = total_order_key(s.rpi[t]);
            const auto high =
                (std::uint64_t{conf_rank} << 48) | (std::uint64_t{share_rank} << 32) | (rpi >> 32);
            const std::uint64_t low = (rpi << 32) | (0xffffffffu - lg.id_rank[t]);
            s.standings.push_back({(OrderKey{high} << 64) | low, t, conf_rank});
        }
        insertion_sort(s.standings,
                       [](const Standing& a, const Standing& b) { return a.key > b.key; });
        s.order.clear();
        const std::uint32_t best = s.standings.front().conf_rank;
        for (std::size_t k = 0; k < s.standings.size(); ++k) {
            const Standing& st = s.standings[k];
            s.order.push_back(st.team);
            tally.conf_place[st.team] += k + 1;
            // Ties on the conference share all take the title.
            if (st.conf_rank == best) ++tally.conf_title[st.team];
        }
        const auto& pools = plan.pools[c];
        Team champion = s.order.front();
        if (pools.size() == 1) {
            champion = walk_bracket(BracketFormat::DoubleElim, seeds_at(pools[0], s.order).data(),
                                    s.odds, rng);
        } else if (pools.size() == 2) {
            const std::array<Team, 2> finalists = {
                walk_bracket(BracketFormat::DoubleElim, seeds_at(pools[0], s.order).data(), s.odds,
                             rng),
                walk_bracket(BracketFormat::DoubleElim, seeds_at(pools[1], s.order).data(), s.odds,
                             rng)};
            champion = walk_bracket(BracketFormat::Single, finalists.data(), s.odds, rng);
        }
        if (!pools.empty()) ++tally.conf_tournament[champion];
        if (rules.automatic_bids) s.qualifiers.push_back(champion);
    }
}

// The field in seed order: the qualifiers with the best RPI up to `size`,
// then the best of everyone else; only the places still open are sorted.
void choose_field(Season& s, std::size_t size) {
    const auto before = [&](Team a, Team b) { return s.seed_keys[a] > s.seed_keys[b]; };
    std::vector<Team>& out = s.qualifiers;
    insertion_sort(out, before);
    if (out.size() > size) out.resize(size);

    std::ranges::fill(s.in_field, 0);
    for (Team t : out)
        s.in_field[t] = 1;
    s.candidates.clear();
    for (Team t = 0; t < s.in_field.size(); ++t)
        if (s.in_field[t] == 0) s.candidates.push_back(t);
    const auto open = static_cast<std::ptrdiff_t>(std::min(size - out.size(), s.candidates.size()));
    std::partial_sort(s.candidates.begin(), s.candidates.begin() + open, s.candidates.end(),
                      before);
    // Two lists in seed order, no team in both: merged, they are the field
    // in seed order.
    s.field.clear();
    std::merge(out.begin(), out.end(), s.candidates.begin(), s.candidates.begin() + open,
               std::back_inserter(s.field), before);
}

// 4 and 5. The field and the national rounds.
void play_national(const Rules& rules, const Plan& plan, Season& s, Tally& tally, Rng& rng) {
    const auto size = static_cast<std::size_t>(rules.field);
    choose_field(s, size);
    const std::vector<Team>& field = s.field;
    if (field.size() != size) return;
    for (Team t : field)
        ++tally.field[t];
    TP_CHECK(!plan.rounds.empty(), "a field of {} teams", size);

    const std::vector<NationalRound>& rounds = plan.rounds;
    const std::size_t seeds =
        rounds.front() == NationalRound::Regional ? size / 4 : std::min<std::size_t>(size, 8);
    for (std::size_t k = 0; k < seeds; ++k)
        ++tally.national_seed[field[k]];
    if (rounds.front() == NationalRound::Super)
        for (Team t : field)
            ++tally.super_regional[t];
    if (rounds.front() == NationalRound::Cws)
        for (Team t : field)
            ++tally.cws[t];

    s.round = field;
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        s.winners.clear();
        for (const RoundBracket<std::uint32_t>& b : plan.brackets[r])
            s.winners.push_back(
                walk_bracket(b.format, seeds_at(b.teams, s.round).data(), s.odds, rng));
        if (r + 1 < rounds.size()) {
            auto& reached =
                rounds[r + 1] == NationalRound::Super ? tally.super_regional : tally.cws;
            for (Team t : s.winners)
                ++reached[t];
        }
        std::swap(s.round, s.winners);
    }
    TP_CHECK(s.round.size() == 2, "the final needs two teams, not {}", s.round.size());
    ++tally.champion[walk_bracket(BracketFormat::Series, s.round.data(), s.odds, rng)];
}

}  // namespace

void serial_for(std::size_t count, const std::function<void(std::size_t)>& body) {
    for (std::size_t i = 0; i < count; ++i)
        body(i);
}

std::uint32_t play_bracket(BracketFormat format, const std::vector<std::uint32_t>& seeds,
                           std::span<const double> powers, Rng& rng) {
    TP_CHECK(seeds.size() == bracket_team_count(format), "a {} bracket needs {} teams, not {}",
             bracket_format_text(format), bracket_team_count(format), seeds.size());
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        TP_CHECK(seeds[i] < powers.size(), "bracket names team {} of {}", seeds[i], powers.size());
        for (std::size_t j = i + 1; j < seeds.size(); ++j)
            TP_CHECK(seeds[i] != seeds[j], "bracket names team {} twice", seeds[i]);
    }
    return walk_bracket(
        format, seeds.data(),
        [&](Team home, Team away) {
            return home_win_threshold(home_win_chance(powers[home], powers[away]));
        },
        rng);
}

std::vector<TeamProjection> season_projection(std::span<const ProjectedTeam> teams,
                                              std::span<const ProjectedGame> games,
                                              const Rules& rules, Rng& rng,
                                              const ParallelFor& parallel_for) {
    const League lg = prepare(teams, games);
    const std::size_t n = lg.teams;

    const Plan plan = plan_postseason(lg, rules);
    Season s(lg.powers);
    s.rest_at.resize(lg.opponents.size());
    s.wins.resize(n);
    s.conf_wins.resize(n);
    s.conf_losses.resize(n + 1);  // and the spare place of the other games
    s.wp.resize(n);
    s.owp.resize(n);
    s.rpi.resize(n);
    s.seed_keys.resize(n);
    s.in_field.resize(n);

    Tally tally;
    for (auto* v :
         {&tally.wins, &tally.losses, &tally.conf_wins, &tally.conf_losses, &tally.conf_place})
        v->assign(n, 0);
    for (auto* v : {&tally.conf_title, &tally.conf_tournament, &tally.field, &tally.national_seed,
                    &tally.super_regional, &tally.cws, &tally.champion})
        v->assign(n, 0);
    tally.win_counts.assign(n, std::vector<std::uint32_t>(lg.most_games + 1, 0));

    for (std::uint32_t season = 0; season < kProjectedSeasons; ++season) {
        play_regular_season(lg, s, rng);
        compute_season_rpi(lg, s, parallel_for);
        play_conferences(lg, rules, plan, s, tally, rng);
        play_national(rules, plan, s, tally, rng);
        // 6. Totals.
        for (Team t = 0; t < n; ++t) {
            tally.wins[t] += s.wins[t];
            tally.losses[t] += lg.listed[t] - s.wins[t];
            tally.conf_wins[t] += s.conf_wins[t];
            tally.conf_losses[t] += s.conf_losses[t];
            ++tally.win_counts[t][s.wins[t]];
        }
    }

    const double seasons = kProjectedSeasons;
    std::vector<TeamProjection> out(n);
    for (Team t = 0; t < n; ++t) {
        TeamProjection& p = out[t];
        p.win_counts.reserve(lg.most_games + 1);
        for (std::uint32_t c : tally.win_counts[t])
            p.win_counts.push_back(c / seasons);
        p.wins = static_cast<double>(tally.wins[t]) / seasons;
        p.losses = static_cast<double>(tally.losses[t]) / seasons;
        p.conf_wins = static_cast<double>(tally.conf_wins[t]) / seasons;
        p.conf_losses = static_cast<double>(tally.conf_losses[t]) / seasons;
        p.conf_place = static_cast<double>(tally.conf_place[t]) / seasons;
        p.conf_title = tally.conf_title[t] / seasons;
        p.conf_tournament = tally.conf_tournament[t] / seasons;
        p.field = tally.field[t] / seasons;
        p.national_seed = tally.national_seed[t] / seasons;
        p.super_regional = tally.super_regional[t] / seasons;
        p.cws = tally.cws[t] / seasons;
        p.champion = tally.champion[t] / seasons;
    }
    return out;
}

}  // namespace tp
