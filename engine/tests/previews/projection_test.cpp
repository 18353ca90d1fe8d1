// The season projection on small leagues built in code: decided seasons,
// shared titles, tournaments by conference size, bids, fields of every size
// and a league too small for its field, the shape of the win counts, and the
// same answer whichever executor runs it, and a fixed league's pinned answer.
#include "engine/previews/projection.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

#include "engine/previews/units.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Games refer to teams by their index in this vector, not by program id. Adding or reordering
// teams after the games are built would change who plays whom.
struct League {
    std::vector<ProjectedTeam> teams;
    std::vector<ProjectedGame> games;
};

// `conferences` conferences of `members` teams (ids from 1, conference ids
// from 10), powers falling with the id; every conference plays a round robin
// at home and away, and team k meets team k + members once outside it.
League make_league(std::size_t conferences, std::size_t members, bool conference_games = true) {
    League lg;
    // Integer division by members gives the conference, so each one is a run of neighbouring
    // indices. Powers start at 60 and stay above 40: with eight teams they fall by 2.5 a step,
    // down to 42.5.
    const std::size_t n = conferences * members;
    for (std::size_t t = 0; t < n; ++t)
        lg.teams.push_back({static_cast<std::int64_t>(t + 1),
                            static_cast<std::int64_t>(10 + t / members),
                            60.0 - 20.0 * static_cast<double>(t) / static_cast<double>(n)});
    // Both orders of each pair are visited, which gives the home and the away game. Four members
    // make 12 games, six for each team. The first game is always index 0 at home to index 1, which
    // a test below depends on.
    for (std::size_t c = 0; c < conferences; ++c)
        for (std::size_t a = 0; a < members; ++a)
            for (std::size_t b = 0; b < members; ++b)
                if (a != b)
                    lg.games.push_back({static_cast<std::uint32_t>(c * members + a),
                                        static_cast<std::uint32_t>(c * members + b), kToDraw,
                                        conference_games});
    // Teams in the first and last conference get one such game and those between get two. With two
    // conferences of four each team plays 6 + 1 = 7 games; a single conference gets none.
    for (std::size_t t = 0; t + members < n; ++t)
        lg.games.push_back({static_cast<std::uint32_t>(t), static_cast<std::uint32_t>(t + members),
                            kToDraw, false});
    return lg;
}

// Only these three settings are replaced; the other rules keep their defaults.
Rules rules_with(std::uint64_t field,
                 ConferenceTournaments tournaments = ConferenceTournaments::Standard,
                 bool bids = true) {
    Rules r;
    r.field = field;
    r.conference_tournaments = tournaments;
    r.automatic_bids = bids;
    return r;
}

// A new generator is made from the key on every call, so two calls with equal arguments can be
// compared directly and no test depends on the draws of another.
std::vector<TeamProjection> project(const League& lg, const Rules& rules, std::uint64_t key = 7,
                                    const ParallelFor& pf = serial_for) {
    Rng rng = rng_from_key(key);
    return season_projection(lg.teams, lg.games, rules, rng, pf);
}

// The fields are averages over the simulated seasons, so a sum over the teams gives how many teams
// a season reach that stage, such as 8 for a field of eight.
double sum_of(const std::vector<TeamProjection>& p, double TeamProjection::*field) {
    double s = 0.0;
    for (const TeamProjection& t : p)
        s += t.*field;
    return s;
}

// A few threads kept for the whole projection; each call hands out its
// bodies from the last to the first, an order unlike the serial one.
class Pool {
  public:
    // The threads start in the constructor's body, after all members have been initialized, so
    // work() never reads an unset field. At least one thread is needed, because run() does none of
    // the bodies itself.
    explicit Pool(std::size_t threads) {
        for (std::size_t k = 0; k < threads; ++k)
            workers_.emplace_back([this] { work(); });
    }
    ~Pool() {
        {
            // The flag changes under the mutex so that a worker cannot test it, find it false and
            // then fall asleep after the wake-up has passed. The joins must finish before the
            // mutex and conditions are destroyed.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_)
            t.join();
    }
    // Handles one round at a time: a second call before the first returns would overwrite its
    // counters. A body must therefore not call run() on the same pool.
    void run(std::size_t n, const std::function<void(std::size_t)>& body) {
        std::unique_lock lock(mutex_);
        // Keeping only the address is enough, since this call does not return until the last body
        // has finished.
        body_ = &body;
        count_ = n;
        next_ = 0;
        done_ = 0;
        ++round_;
        wake_.notify_all();
        // The wait releases the mutex, which lets the workers begin. With n = 0 the condition
        // already holds and the call returns at once.
        finished_.wait(lock, [&] { return done_ == count_; });
        body_ = nullptr;
    }
    // The returned function holds a pointer to this pool, so the pool must outlive it.
    ParallelFor executor() {
        return
            [this](std::size_t n, const std::function<void(std::size_t)>& body) { run(n, body); };
    }

  private:
    void work() {
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            // A worker that wakes after the others have taken all the work finds next_ equal to
            // count_ and goes back to sleep. Testing the condition also covers spurious wake-ups.
            wake_.wait(lock, [&] { return stop_ || (round_ != seen && next_ < count_); });
            if (stop_) return;
            while (next_ < count_) {
                // The index is claimed under the mutex, so no two workers get the same one. For
                // three bodies the order is 2, 1, 0.
                const std::size_t i = count_ - 1 - next_++;
                const auto* body = body_;
                // The mutex is released around the body so that bodies can overlap; holding it
                // would run them one after another.
                lock.unlock();
                (*body)(i);
                lock.lock();
                // Counts finished bodies, not claimed ones, so the caller is woken only after the
                // last one still running has returned.
                if (++done_ == count_) finished_.notify_all();
            }
            seen = round_;
        }
    }

    // Guards the state of the round and stop_. workers_ needs no guard, as only the constructor
    // and destructor touch it.
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::vector<std::thread> workers_;
    // Belongs to the caller of run() and is null between rounds.
    const std::function<void(std::size_t)>* body_ = nullptr;
    // next_ counts the bodies handed out and done_ those finished; they differ while bodies are
    // running.
    std::size_t count_ = 0, next_ = 0, done_ = 0;
    std::uint64_t round_ = 0;
    bool stop_ = false;
};

TEST(SeasonProjection, a_decided_season_has_an_exact_regular_season) {
    League lg = make_league(2, 4);
    for (ProjectedGame& g : lg.games)
        g.result = g.home < g.away ? kHomeWon : kAwayWon;  // the lower index always wins
    const auto p = project(lg, rules_with(8));
    for (std::size_t t = 0; t < lg.teams.size(); ++t) {
        const std::size_t place = t % 4;  // 0 = first in the conference
        // Each team beats those below it twice. Second place has two teams below and one above, so
        // it wins 4 and loses 2.
        EXPECT_EQ(p[t].conf_wins, 2.0 * (3 - place)) << t;
        EXPECT_EQ(p[t].conf_losses, 2.0 * place) << t;
        EXPECT_EQ(p[t].conf_place, static_cast<double>(place + 1)) << t;
        EXPECT_EQ(p[t].conf_title, place == 0 ? 1.0 : 0.0) << t;
        EXPECT_EQ(p[t].wins + p[t].losses, 7.0) << t;
        // With no regular-season game left to draw, the whole share falls on a single win count.
        const double wc = p[t].win_counts[static_cast<std::size_t>(p[t].wins)];
        EXPECT_EQ(wc, 1.0) << t;
    }
    // Only the postseason varies: the tournaments crowned more than the leaders.
    EXPECT_GT(p[1].conf_tournament + p[2].conf_tournament + p[3].conf_tournament, 0.0);
    // Each of the two conferences has four members and so crowns one tournament winner a season.
    EXPECT_NEAR(sum_of(p, &TeamProjection::conf_tournament), 2.0, 1e-9);
}

TEST(SeasonProjection, tied_leaders_share_the_title_and_no_conference_games_means_all_share) {
    League lg = make_league(1, 4);
    // Teams 0 and 1 split their games, and both beat 2 and 3 every time.
    for (ProjectedGame& g : lg.games) {
        const auto lo = std::min(g.home, g.away);
        const auto hi = std::max(g.home, g.away);
        // The home side wins both meetings, so teams 0 and 1 each win one. The games between 2 and
        // 3 match neither branch and stay open; they cannot affect the lead.
        if (lo == 0 && hi == 1) {
            g.result = kHomeWon;
        } else if (lo <= 1) {
            g.result = g.home == lo ? kHomeWon : kAwayWon;
        }
    }
    const auto p = project(lg, rules_with(8));
    EXPECT_EQ(p[0].conf_title, 1.0);
    EXPECT_EQ(p[1].conf_title, 1.0);
    // Sharing the title does not share the place: one of the two is first and the other second in
    // each season, so the averages add up to 1 + 2.
    EXPECT_EQ(p[0].conf_place + p[1].conf_place, 3.0);

    // The round robin is still played but does not count for the conference. Everybody is level
    // without a conference game, so everybody takes the title.
    const auto q = project(make_league(2, 3, false), rules_with(8));
    for (const TeamProjection& t : q) {
        EXPECT_EQ(t.conf_title, 1.0);
        EXPECT_EQ(t.conf_wins + t.conf_losses, 0.0);
    }
}

TEST(SeasonProjection, decided_standings_break_ties_by_share_then_overall_then_program) {
    // Every result recorded, so each season's standings are the same: the
    // places are exact, and ties on the conference share all take the title.
    struct Row {
        const char* name;
        std::vector<ProjectedTeam> teams;
        std::vector<ProjectedGame> games;
        std::vector<double> places;
        std::vector<double> titles;
    };
    // home and away are indices into the row's teams, not program ids; the last argument says
    // whether the game counts for the conference.
    const auto won = [](std::uint32_t home, std::uint32_t away, bool home_won, bool conference) {
        return ProjectedGame{home, away, home_won ? kHomeWon : kAwayWon, conference};
    };
    // In the first row teams 0, 1 and 2 stand 2-2, 1-1 and 1-1 in the conference, all one half.
    // Overall they are 2-2, 2-1 and 1-2, which gives places 2, 1 and 3 while all three keep the
    // title. In the second row the two programs split their games, so only the ids 11 and 12 are
    // left to separate them.
    const Row rows[] = {
        {"even shares over different counts of games tie, the overall share places them",
         {{3, 1, 50.0}, {4, 1, 50.0}, {6, 1, 50.0}, {7, 2, 50.0}, {8, 2, 50.0}, {9, 2, 50.0}},
         {won(0, 1, true, true), won(1, 0, true, true), won(0, 2, true, true),
          won(2, 0, true, true), won(1, 3, true, false), won(4, 2, true, false),
          won(3, 4, true, true), won(4, 5, true, true)},
         {2, 1, 3, 1, 2, 3},
         {1, 1, 1, 1, 0, 0}},
        {"a tie on every share and the RPI goes to the lower program id",
         {{11, 5, 50.0}, {12, 5, 50.0}},
         {won(0, 1, true, true), won(1, 0, true, true)},
         {1, 2},
         {1, 1}},
    };
    for (const Row& r : rows) {
        Rng rng = rng_from_key(3);
        // The field of eight is larger than either league, so no national field is completed, but
        // places and titles are still counted.
        const auto p = season_projection(r.teams, r.games, rules_with(8), rng);
        for (std::size_t t = 0; t < r.teams.size(); ++t) {
            EXPECT_EQ(p[t].conf_place, r.places[t]) << r.name << ", team " << t;
            EXPECT_EQ(p[t].conf_title, r.titles[t]) << r.name << ", team " << t;
        }
    }
}

TEST(SeasonProjection, tournaments_follow_the_conference_size_and_the_rule) {
    struct Row {
        const char* name;
        std::size_t members;
        ConferenceTournaments rule;
        std::size_t pool_places;  // 0: no tournament
    };
    const Row rows[] = {
        {"three members hold none", 3, ConferenceTournaments::Standard, 0},
        {"no tournaments", 6, ConferenceTournaments::None, 0},
        {"four to nine play one pool", 6, ConferenceTournaments::Standard, 4},
        {"four_team keeps one pool", 10, ConferenceTournaments::FourTeam, 4},
        {"ten or more play two pools", 10, ConferenceTournaments::Standard, 8},
    };
    for (const Row& r : rows) {
        // A decided season fixes the standings: the lower index always wins,
        // so the places are the indices and only the pools' places can win.
        League lg = make_league(1, r.members);
        for (ProjectedGame& g : lg.games)
            g.result = g.home < g.away ? kHomeWon : kAwayWon;
        const auto p = project(lg, rules_with(8, r.rule));
        EXPECT_NEAR(sum_of(p, &TeamProjection::conf_tournament), r.pool_places > 0 ? 1.0 : 0.0,
                    1e-9)
            << r.name;
        std::size_t winners = 0;
        for (std::size_t t = 0; t < p.size(); ++t) {
            // A team outside the pools never enters the tournament, so its share must be exactly
            // zero, not merely small.
            if (t >= r.pool_places) {
                EXPECT_EQ(p[t].conf_tournament, 0.0) << r.name << ", " << t;
            }
            winners += p[t].conf_tournament > 0.0;
        }
        // The standings are fixed, so several different winners show that the tournament is really
        // drawn and not handed to the leader.
        if (r.pool_places > 0) {
            EXPECT_GE(winners, 3u) << r.name;
        }
    }
}

TEST(SeasonProjection, a_small_conference_leader_takes_the_bid) {
    // A weak three-member conference beside stronger ones: its leader is in
    // every field, whatever the RPI says.
    League lg = make_league(5, 3);
    // Indices 12 to 14 are the last of the five conferences.
    for (std::size_t t = 12; t < 15; ++t)
        lg.teams[t].power = 5.0;
    const auto weak_field = [](const std::vector<TeamProjection>& p) {
        // The sum is the average number of teams this conference sends, so one guaranteed bid
        // makes it at least 1.
        return p[12].field + p[13].field + p[14].field;
    };
    const auto with_bids = project(lg, rules_with(8));
    EXPECT_GE(weak_field(with_bids), 1.0 - 1e-9);
    // Three members hold no tournament, so the bid has to come from the standings.
    EXPECT_EQ(sum_of(with_bids, &TeamProjection::conf_tournament), 0.0);

    const auto without = project(lg, rules_with(8, ConferenceTournaments::Standard, false));
    EXPECT_NEAR(sum_of(without, &TeamProjection::field), 8.0, 1e-9);
    EXPECT_LT(weak_field(without), weak_field(with_bids));
}

TEST(SeasonProjection, each_field_size_plays_its_rounds) {
    struct Row {
        std::uint64_t field;
        double seeds;  // national seeds handed out a season
        double supers;
        double cws;
    };
    // A field of 64 plays 16 regionals, whose winners fill the supers and leave 8 for the cws. A
    // field of 32 plays 8 regionals and skips the supers, 16 starts in the supers, and 8 starts in
    // the cws.
    const Row rows[] = {{8, 8, 0, 8}, {16, 8, 16, 8}, {32, 8, 0, 8}, {64, 16, 16, 8}};
    const League lg = make_league(16, 5);
    for (const Row& r : rows) {
        const auto p = project(lg, rules_with(r.field));
        EXPECT_NEAR(sum_of(p, &TeamProjection::field), static_cast<double>(r.field), 1e-9)
            << r.field;
        EXPECT_NEAR(sum_of(p, &TeamProjection::national_seed), r.seeds, 1e-9) << r.field;
        EXPECT_NEAR(sum_of(p, &TeamProjection::super_regional), r.supers, 1e-9) << r.field;
        EXPECT_NEAR(sum_of(p, &TeamProjection::cws), r.cws, 1e-9) << r.field;
        EXPECT_NEAR(sum_of(p, &TeamProjection::champion), 1.0, 1e-9) << r.field;
        // A champion must have been in the cws, and a cws team in the field, so these shares can
        // only shrink from round to round.
        for (const TeamProjection& t : p) {
            EXPECT_LE(t.champion, t.cws);
            EXPECT_LE(t.cws, t.field);
        }
    }
}

// Twelve teams cannot fill 16 places, so every national share stays at exactly zero. The three
// conference tournaments do not depend on the field and still crown a winner each.
TEST(SeasonProjection, a_league_smaller_than_its_field_never_completes_one) {
    const League lg = make_league(3, 4);
    const auto p = project(lg, rules_with(16));
    for (const TeamProjection& t : p) {
        EXPECT_EQ(t.field, 0.0);
        EXPECT_EQ(t.national_seed, 0.0);
        EXPECT_EQ(t.super_regional, 0.0);
        EXPECT_EQ(t.cws, 0.0);
        EXPECT_EQ(t.champion, 0.0);
    }
    EXPECT_NEAR(sum_of(p, &TeamProjection::conf_tournament), 3.0, 1e-9);
}

TEST(SeasonProjection, win_counts_sum_to_one_with_zeros_above_the_teams_games) {
    League lg = make_league(2, 4);
    lg.games.push_back({0, 1, kToDraw, false});  // team 0 and 1 play one more
    const auto p = project(lg, rules_with(8));
    for (std::size_t t = 0; t < p.size(); ++t) {
        // The length follows the largest schedule in the league: 0 to 8 wins make nine entries,
        // also for teams that play only seven games.
        ASSERT_EQ(p[t].win_counts.size(), 9u);  // the most games is 8
        EXPECT_NEAR(std::accumulate(p[t].win_counts.begin(), p[t].win_counts.end(), 0.0), 1.0,
                    1e-9);
        if (t >= 2) {
            EXPECT_EQ(p[t].win_counts[8], 0.0) << t;
        }
        EXPECT_NEAR(p[t].wins + p[t].losses, t < 2 ? 8.0 : 7.0, 1e-9);
    }
    EXPECT_GT(p[0].wins, p[7].wins);  // the stronger team wins more
}

// The extra games number 2 * 79 * 16 = 2528. No team can meet itself in them, because k stays well
// below 80.
TEST(SeasonProjection, every_executor_gives_the_same_answer) {
    League lg = make_league(16, 5);
    // Enough open games for several stretches of draws.
    for (int rep = 0; rep < 2; ++rep)
        for (std::uint32_t t = 0; t + 1 < 80; ++t)
            for (std::uint32_t k = 1; k <= 16; ++k)
                lg.games.push_back({t, (t + k) % 80, kToDraw, false});
    for (std::uint64_t key : {1ULL, 99ULL}) {
        const auto serial = project(lg, rules_with(64), key);
        for (std::size_t count : {2u, 5u}) {
            Pool pool(count);
            const auto parallel = project(lg, rules_with(64), key, pool.executor());
            // Compares whole results with no tolerance, so neither the draws nor the order of
            // floating-point sums may depend on which body runs first.
            EXPECT_TRUE(serial == parallel) << "key " << key << ", " << count << " threads";
        }
        // A second serial run shows that the projection repeats itself at all, without which the
        // comparison with the pool would mean little.
        EXPECT_TRUE(serial == project(lg, rules_with(64), key));
    }
}

TEST(SeasonProjection, a_recorded_result_stands_in_every_season) {
    League lg = make_league(2, 4);
    // The expectations below hold only if this game is between teams 0 and 1, so the test stops if
    // the order of make_league changes.
    ASSERT_EQ(lg.games[0].home, 0u);
    ASSERT_EQ(lg.games[0].away, 1u);
    const auto before = project(lg, rules_with(8));
    // Team 0 has seven games and can win them all while this one is open. Once it is lost, six is
    // the most it can reach, and team 1 has at least one win.
    EXPECT_GT(before[0].win_counts[7], 0.0);
    lg.games[0].result = kAwayWon;
    const auto after = project(lg, rules_with(8));
    EXPECT_EQ(after[0].win_counts[7], 0.0);  // team 0 lost that one for good
    EXPECT_EQ(after[1].win_counts[0], 0.0);  // and team 1 won it
    EXPECT_FALSE(before == after);
}

// A fixed league, some results recorded, projected from a fixed key: the
// answer and the generator's state after it are pinned, so that a faster
// projection is held to the same draws in the same order.
TEST(SeasonProjection, a_fixed_league_projects_to_its_pinned_answer) {
    League lg = make_league(6, 11);
    // Records every seventh game, starting with an away win and then alternating; the others stay
    // open.
    for (std::size_t g = 0; g < lg.games.size(); g += 7)
        lg.games[g].result = (g / 7) % 2 ? kHomeWon : kAwayWon;
    Rng rng = rng_from_key(7);
    const auto p = season_projection(lg.teams, lg.games, rules_with(64), rng);
    // A changed number of draws shows up here even if the rounded shares below happened to stay
    // the same.
    EXPECT_EQ(rng.state, 0x2a81ae9d6a78885cULL);
    // The four indices come from different conferences of eleven, from the strongest team, 0, to
    // the weakest, 65. The values are compared exactly, so a change in how the shares are summed
    // or rounded can fail as well.
    const struct {
        std::size_t team;
        double wins, conf_place, conf_title, conf_tournament, field, national_seed, super_regional,
            cws, champion, eight_wins;
    } pinned[] = {
        {0, 12.714, 3.322, 0.369, 0.213, 1.0, 0.722, 0.82, 0.656, 0.172, 0.014},
        {12, 10.582, 5.964, 0.1, 0.145, 0.988, 0.157, 0.5, 0.287, 0.014, 0.09},
        {40, 9.117, 7.838, 0.028, 0.037, 0.954, 0.046, 0.056, 0.008, 0.0, 0.167},
        {65, 8.893, 8.311, 0.015, 0.017, 0.837, 0.022, 0.0, 0.0, 0.0, 0.179},
    };
    for (const auto& want : pinned) {
        const TeamProjection& got = p[want.team];
        EXPECT_EQ(got.wins, want.wins) << want.team;
        EXPECT_EQ(got.conf_place, want.conf_place) << want.team;
        EXPECT_EQ(got.conf_title, want.conf_title) << want.team;
        EXPECT_EQ(got.conf_tournament, want.conf_tournament) << want.team;
        EXPECT_EQ(got.field, want.field) << want.team;
        EXPECT_EQ(got.national_seed, want.national_seed) << want.team;
        EXPECT_EQ(got.super_regional, want.super_regional) << want.team;
        EXPECT_EQ(got.cws, want.cws) << want.team;
        EXPECT_EQ(got.champion, want.champion) << want.team;
        EXPECT_EQ(got.win_counts[8], want.eight_wins) << want.team;
    }
}

TEST(PlayBracket, draws_one_output_a_game_and_crowns_a_seed) {
    const std::vector<double> powers = {50.0, 50.0, 50.0, 50.0};
    Rng rng = rng_from_key(3);
    const Rng start = rng;
    // The entrants 2 and 3 are indices into powers, and the champion comes back as such an index,
    // not as a position in the bracket.
    const std::uint32_t champ = play_bracket(BracketFormat::Single, {2, 3}, powers, rng);
    EXPECT_TRUE(champ == 2 || champ == 3);
    // A copy of the starting state moved on by one output must match, so a single game may take
    // neither more nor fewer draws.
    Rng one = start;
    rng_next(one);
    EXPECT_EQ(rng, one);

    // A double-elimination bracket plays six or seven games.
    rng = start;
    play_bracket(BracketFormat::DoubleElim, {0, 1, 2, 3}, powers, rng);
    // Three of the four teams must lose twice, which takes six games; the champion may lose once
    // itself, which makes seven.
    Rng six = start, seven = start;
    rng_advance(six, 6);
    rng_advance(seven, 7);
    EXPECT_TRUE(rng == six || rng == seven);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
