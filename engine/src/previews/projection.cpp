#include "engine/previews/projection.hpp"

#include <algorithm>
#include <compare>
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

// Games drawn together on one thread; the generator of each stretch is
// jumped to its first draw, so the size changes speed, never the answer.
constexpr std::size_t kDrawChunk = 2048;
constexpr std::size_t kTeamChunk = 32;

using Team = std::uint32_t;

// One opponent of a team: the games between the two are
// `pair_games[first, first + count)`, in game order.
struct Opponent {
    Team team = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// What does not change between simulated seasons.
struct League {
    std::size_t teams = 0;
    std::vector<std::uint32_t> listed;     // games per team
    std::vector<std::uint32_t> opp_begin;  // team t's opponents: [opp_begin[t], opp_begin[t + 1])
    std::vector<Opponent> opponents;
    std::vector<std::uint32_t> pair_games;
    std::vector<std::vector<Team>> groups;  // conferences by id, members in team order
    std::vector<std::uint32_t> to_draw;     // games drawn each season, in game order
    std::vector<double> draw_chance;        // the home chance of each of them
    std::vector<double> powers;
    std::uint32_t most_games = 0;
};

League prepare(std::span<const ProjectedTeam> teams, std::span<const ProjectedGame> games) {
    League lg;
    lg.teams = teams.size();
    lg.listed.assign(lg.teams, 0);
    lg.powers.reserve(lg.teams);
    for (const ProjectedTeam& t : teams)
        lg.powers.push_back(t.power);

    // 1. Opponents in order of first meeting, each with its games.
    std::vector<std::vector<std::pair<Team, std::vector<std::uint32_t>>>> met(lg.teams);
    const auto add_meeting = [&](Team t, Team o, std::uint32_t g) {
        auto& list = met[t];
        auto it =
            std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == o; });
        if (it == list.end()) {
            list.push_back({o, {}});
            it = list.end() - 1;
        }
        it->second.push_back(g);
    };
    for (std::uint32_t g = 0; g < games.size(); ++g) {
        const ProjectedGame& game = games[g];
        TP_CHECK(game.home < lg.teams && game.away < lg.teams, "game {} names team {} or {} of {}",
                 g, game.home, game.away, lg.teams);
        TP_CHECK(game.result <= kToDraw, "game {} has result {}", g, game.result);
        ++lg.listed[game.home];
        ++lg.listed[game.away];
        add_meeting(game.home, game.away, g);
        add_meeting(game.away, game.home, g);
        if (game.result == kToDraw) {
            lg.to_draw.push_back(g);
            lg.draw_chance.push_back(home_win_chance(lg.powers[game.home], lg.powers[game.away]));
        }
    }
    lg.opp_begin.reserve(lg.teams + 1);
    for (Team t = 0; t < lg.teams; ++t) {
        lg.opp_begin.push_back(static_cast<std::uint32_t>(lg.opponents.size()));
        for (auto& [o, list] : met[t]) {
            lg.opponents.push_back({o, static_cast<std::uint32_t>(lg.pair_games.size()),
                                    static_cast<std::uint32_t>(list.size())});
            lg.pair_games.insert(lg.pair_games.end(), list.begin(), list.end());
        }
        lg.most_games = std::max(lg.most_games, lg.listed[t]);
    }
    lg.opp_begin.push_back(static_cast<std::uint32_t>(lg.opponents.size()));

    // 2. Conferences by id, lowest first.
    std::map<std::int64_t, std::vector<Team>> by_conference;
    for (Team t = 0; t < lg.teams; ++t)
        by_conference[teams[t].conference_id].push_back(t);
    for (auto& [id, members] : by_conference)
        lg.groups.push_back(std::move(members));
    return lg;
}

// The RPI of every team as select_field reads a map: find, end and a walk
// over (team, RPI) entries in team order.
struct RpiByTeam {
    std::vector<std::pair<Team, double>> entries;

    using const_iterator = std::vector<std::pair<Team, double>>::const_iterator;
    const_iterator find(Team t) const { return entries.begin() + t; }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    std::size_t size() const { return entries.size(); }
};

// One simulated season's tables, kept between seasons to spare the
// allocations; every entry is written before it is read each season.
struct Season {
    std::vector<std::uint8_t> home_won;
    std::vector<std::uint32_t> wins, conf_wins, conf_losses;
    std::vector<double> wp, owp, rpi;
    RpiByTeam rpi_map;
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

double share(std::uint32_t part, std::uint32_t whole) {
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

// 1. Results: the open games drawn in stretches, each stretch's generator
// jumped to its first draw; then the wins added up in game order.
void play_regular_season(const League& lg, std::span<const ProjectedGame> games, Season& s,
                         Rng& rng, const ParallelFor& parallel_for) {
    const std::size_t drawn = lg.to_draw.size();
    const std::size_t chunks = (drawn + kDrawChunk - 1) / kDrawChunk;
    const Rng start = rng;
    parallel_for(chunks, [&](std::size_t c) {
        Rng r = start;
        const std::size_t first = c * kDrawChunk;
        rng_advance(r, first);
        const std::size_t last = std::min(drawn, first + kDrawChunk);
        for (std::size_t j = first; j < last; ++j)
            s.home_won[lg.to_draw[j]] = draw_home_win(r, lg.draw_chance[j]) ? 1 : 0;
    });
    rng_advance(rng, drawn);

    std::fill(s.wins.begin(), s.wins.end(), 0u);
    std::fill(s.conf_wins.begin(), s.conf_wins.end(), 0u);
    std::fill(s.conf_losses.begin(), s.conf_losses.end(), 0u);
    for (std::size_t g = 0; g < games.size(); ++g) {
        const bool home = s.home_won[g] != 0;
        const Team winner = home ? games[g].home : games[g].away;
        const Team loser = home ? games[g].away : games[g].home;
        ++s.wins[winner];
        if (games[g].conference) {
            ++s.conf_wins[winner];
            ++s.conf_losses[loser];
        }
    }
}

std::uint32_t wins_against(const League& lg, std::span<const ProjectedGame> games, const Season& s,
                           const Opponent& o) {
    std::uint32_t w = 0;
    for (std::uint32_t k = o.first; k < o.first + o.count; ++k) {
        const std::uint32_t g = lg.pair_games[k];
        const Team winner = s.home_won[g] != 0 ? games[g].home : games[g].away;
        if (winner == o.team) ++w;
    }
    return w;
}

// 2. RPI: the winning part, the opponents' share without their games against
// the team, and the opponents' opponents' part, team by team.
void compute_rpi(const League& lg, std::span<const ProjectedGame> games, Season& s,
                 const ParallelFor& parallel_for) {
    const std::size_t chunks = (lg.teams + kTeamChunk - 1) / kTeamChunk;
    const auto by_team = [&](auto&& body) {
        parallel_for(chunks, [&](std::size_t c) {
            const std::size_t last = std::min(lg.teams, (c + 1) * kTeamChunk);
            for (std::size_t t = c * kTeamChunk; t < last; ++t)
                body(static_cast<Team>(t));
        });
    };
    by_team([&](Team t) {
        const std::uint32_t w = s.wins[t];
        const std::uint32_t l = lg.listed[t] - w;
        const double weighted = kWinWeight * w + kLossWeight * l;
        s.wp[t] = lg.listed[t] == 0 ? 0.0 : kWinWeight * w / weighted;
        double sum = 0.0;
        for (std::uint32_t k = lg.opp_begin[t]; k < lg.opp_begin[t + 1]; ++k) {
            const Opponent& o = lg.opponents[k];
            const std::uint32_t others = lg.listed[o.team] - o.count;
            const double rest =
                others == 0 ? 0.0
                            : static_cast<double>(s.wins[o.team] - wins_against(lg, games, s, o)) /
                                  static_cast<double>(others);
            sum += o.count * rest;
        }
        s.owp[t] = sum / std::max<std::uint32_t>(lg.listed[t], 1);
    });
    by_team([&](Team t) {
        double sum = 0.0;
        for (std::uint32_t k = lg.opp_begin[t]; k < lg.opp_begin[t + 1]; ++k) {
            const Opponent& o = lg.opponents[k];
            sum += o.count * s.owp[o.team];
        }
        const double oowp = sum / std::max<std::uint32_t>(lg.listed[t], 1);
        s.rpi[t] = 0.25 * s.wp[t] + 0.5 * s.owp[t] + 0.25 * oowp;
        s.rpi_map.entries[t] = {t, s.rpi[t]};
    });
}

Team play_game(Team home, Team away, std::span<const double> powers, Rng& rng) {
    return draw_home_win(rng, home_win_chance(powers[home], powers[away])) ? home : away;
}

// 3. Conferences: the standings, the title, the tournament and the bid.
std::vector<Team> play_conferences(const League& lg, std::span<const ProjectedTeam> teams,
                                   const Rules& rules, Season& s, Tally& tally, Rng& rng) {
    std::vector<Team> qualifiers;
    for (const std::vector<Team>& group : lg.groups) {
        std::vector<Team> order = group;
        const auto conf_share = [&](Team t) {
            return share(s.conf_wins[t], s.conf_wins[t] + s.conf_losses[t]);
        };
        std::stable_sort(order.begin(), order.end(), [&](Team a, Team b) {
            if (auto c = std::strong_order(conf_share(a), conf_share(b)); c != 0) return c > 0;
            if (auto c = std::strong_order(share(s.wins[a], lg.listed[a]),
                                           share(s.wins[b], lg.listed[b]));
                c != 0)
                return c > 0;
            if (auto c = std::strong_order(s.rpi[a], s.rpi[b]); c != 0) return c > 0;
            return teams[a].program_id < teams[b].program_id;
        });
        const double best = conf_share(order.front());
        for (std::size_t k = 0; k < order.size(); ++k) {
            tally.conf_place[order[k]] += k + 1;
            if (conf_share(order[k]) == best) ++tally.conf_title[order[k]];
        }
        const PodKind kind = pod_kind(rules.conference_tournaments, order.size());
        const auto pools = conference_tournament_pools(kind, order);
        Team champion = order.front();
        if (pools.size() == 1) {
            champion = play_bracket(BracketFormat::DoubleElim, pools[0], lg.powers, rng);
        } else if (pools.size() == 2) {
            const Team first = play_bracket(BracketFormat::DoubleElim, pools[0], lg.powers, rng);
            const Team second = play_bracket(BracketFormat::DoubleElim, pools[1], lg.powers, rng);
            champion = play_bracket(BracketFormat::Single, {first, second}, lg.powers, rng);
        }
        if (!pools.empty()) ++tally.conf_tournament[champion];
        if (rules.automatic_bids) qualifiers.push_back(champion);
    }
    return qualifiers;
}

// 4 and 5. The field and the national rounds.
void play_national(const League& lg, const Rules& rules, const std::vector<Team>& qualifiers,
                   Season& s, Tally& tally, Rng& rng) {
    const auto size = static_cast<std::size_t>(rules.field);
    const std::vector<Team> field = select_field(qualifiers, s.rpi_map, size);
    if (field.size() != size) return;
    for (Team t : field)
        ++tally.field[t];

    std::vector<NationalRound> rounds;
    switch (size) {
        case 64:
            rounds = {NationalRound::Regional, NationalRound::Super, NationalRound::Cws};
            break;
        case 32:
            rounds = {NationalRound::Regional, NationalRound::Cws};
            break;
        case 16:
            rounds = {NationalRound::Super, NationalRound::Cws};
            break;
        case 8:
            rounds = {NationalRound::Cws};
            break;
        default:
            TP_CHECK(false, "a field of {} teams", size);
    }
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

    std::vector<Team> teams = field;
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        std::vector<Team> winners;
        for (const RoundBracket<Team>& b : national_round_brackets(rounds[r], teams))
            winners.push_back(play_bracket(b.format, b.teams, lg.powers, rng));
        if (r + 1 < rounds.size()) {
            auto& reached =
                rounds[r + 1] == NationalRound::Super ? tally.super_regional : tally.cws;
            for (Team t : winners)
                ++reached[t];
        }
        teams = std::move(winners);
    }
    TP_CHECK(teams.size() == 2, "the final needs two teams, not {}", teams.size());
    ++tally.champion[play_bracket(BracketFormat::Series, teams, lg.powers, rng)];
}

}  // namespace

void serial_for(std::size_t count, const std::function<void(std::size_t)>& body) {
    for (std::size_t i = 0; i < count; ++i)
        body(i);
}

std::uint32_t play_bracket(BracketFormat format, const std::vector<std::uint32_t>& seeds,
                           std::span<const double> powers, Rng& rng) {
    for (Team t : seeds)
        TP_CHECK(t < powers.size(), "bracket names team {} of {}", t, powers.size());
    std::vector<BracketGame<Team>> played;
    for (;;) {
        const BracketStep<Team> step = next_bracket_game(format, seeds, played);
        switch (step.kind) {
            case BracketStep<Team>::Kind::Champion:
                return step.champion;
            case BracketStep<Team>::Kind::Wait:
                TP_CHECK(false, "a bracket whose every game was played waits on a game");
                break;
            case BracketStep<Team>::Kind::Games:
                for (const NextGame<Team>& g : step.games) {
                    const Team winner = play_game(g.home, g.away, powers, rng);
                    const Team loser = winner == g.home ? g.away : g.home;
                    played.push_back({winner, loser, g.slot});
                }
                break;
        }
    }
}

std::vector<TeamProjection> season_projection(std::span<const ProjectedTeam> teams,
                                              std::span<const ProjectedGame> games,
                                              const Rules& rules, Rng& rng,
                                              const ParallelFor& parallel_for) {
    const League lg = prepare(teams, games);
    const std::size_t n = lg.teams;

    Season s;
    s.home_won.resize(games.size());
    for (std::size_t g = 0; g < games.size(); ++g)
        s.home_won[g] = games[g].result == kHomeWon ? 1 : 0;
    s.wins.resize(n);
    s.conf_wins.resize(n);
    s.conf_losses.resize(n);
    s.wp.resize(n);
    s.owp.resize(n);
    s.rpi.resize(n);
    s.rpi_map.entries.resize(n);

    Tally tally;
    for (auto* v :
         {&tally.wins, &tally.losses, &tally.conf_wins, &tally.conf_losses, &tally.conf_place})
        v->assign(n, 0);
    for (auto* v : {&tally.conf_title, &tally.conf_tournament, &tally.field, &tally.national_seed,
                    &tally.super_regional, &tally.cws, &tally.champion})
        v->assign(n, 0);
    tally.win_counts.assign(n, std::vector<std::uint32_t>(lg.most_games + 1, 0));

    for (std::uint32_t season = 0; season < kProjectedSeasons; ++season) {
        play_regular_season(lg, games, s, rng, parallel_for);
        compute_rpi(lg, games, s, parallel_for);
        const std::vector<Team> qualifiers = play_conferences(lg, teams, rules, s, tally, rng);
        play_national(lg, rules, qualifiers, s, tally, rng);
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
