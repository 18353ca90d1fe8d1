// Schedule generation: the calendar, the circle method and the shape of a
// generated season on small leagues and on the built-in universe.
#include "engine/schedule/schedule.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>

#include "engine/schedule/calendar.hpp"
#include "engine/universe/builtin_universe.hpp"
#include "engine/universe/universe_files.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Conferences of the given sizes, ids 1, 2, ... and campuses spread over a
// small map so distances differ.
std::vector<ProgramSite> league(std::initializer_list<int> sizes) {
    std::vector<ProgramSite> out;
    std::int64_t conference = 0;
    for (int size : sizes) {
        // Conference ids are 10, 20 and so on, while program ids run on from 1 across the
        // conferences. For league({2, 5}) the programs 1 and 2 are in conference 10 and 3 to 7 in
        // conference 20. Tests below rely on this order to find a conference's members.
        ++conference;
        for (int k = 0; k < size; ++k) {
            const auto i = static_cast<std::int64_t>(out.size());
            // The fourth program, i = 3, lands at 30 + 21 % 17 = 34 north and -120 + 39 % 50 =
            // -81. Both coordinates repeat together only after 850 programs, so no two campuses in
            // these leagues coincide.
            out.push_back({i + 1, conference * 10, 30.0 + static_cast<double>(i * 7 % 17),
                           -120.0 + static_cast<double>(i * 13 % 50)});
        }
    }
    return out;
}

// Builds a fresh generator from the seed on each call, so two calls with equal arguments can be
// compared game for game.
std::vector<Fixture> generate(const std::vector<ProgramSite>& programs, std::int32_t weekends,
                              bool midweek = true, std::uint64_t seed = 7) {
    Rng rng = rng_from_key(seed);
    return generate_schedule(programs, weekends, midweek, rng);
}

// Day 0 is a Monday, so remainder 1 is a Tuesday. The remainder of a negative day is never
// positive in C++, so this works only from day 0 on.
bool is_midweek(const Fixture& f) {
    return f.day % 7 == 1;
}
// Counts from 0, unlike week_of_day, which calls the week of day 0 week 1.
std::int32_t week_index(const Fixture& f) {
    return f.day / 7;
}

// The weeks (from 0) in which each program plays a conference series.
std::map<std::int64_t, std::set<std::int32_t>> conference_weeks(const std::vector<Fixture>& games) {
    std::map<std::int64_t, std::set<std::int32_t>> out;
    for (const Fixture& f : games)
        if (f.conference) {
            // The three games of a series fall in one week, and the set keeps that week once, so
            // its size is the number of series played.
            out[f.home_id].insert(week_index(f));
            out[f.away_id].insert(week_index(f));
        }
    return out;
}

std::map<std::int64_t, int> games_per_program(const std::vector<Fixture>& games) {
    std::map<std::int64_t, int> out;
    for (const Fixture& f : games) {
        ++out[f.home_id];
        ++out[f.away_id];
    }
    return out;
}

TEST(Calendar, weekday_names_and_weeks_follow_the_days) {
    struct Case {
        std::int32_t day;
        std::string_view weekday;
        std::int32_t week;
    };
    // The negative days need division that rounds down. Day -8 is in week -1, since -8 / 7 rounds
    // down to -2 and the count starts at 1; C++ division would cut to -1 and give week 0.
    const Case cases[] = {
        {0, "Mon", 1},   {1, "Tue", 1},   {4, "Fri", 1},  {6, "Sun", 1},  {7, "Mon", 2},
        {97, "Sun", 14}, {99, "Tue", 15}, {-1, "Sun", 0}, {-7, "Mon", 0}, {-8, "Sun", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weekday_name(c.day), c.weekday) << c.day;
        EXPECT_EQ(week_of_day(c.day), c.week) << c.day;
    }
    // 2^31 leaves 2 when divided by 7, so the lowest day lies two before a Monday. Negating it to
    // get a positive remainder would overflow.
    EXPECT_EQ(weekday_name(INT32_MIN), "Sat");
}

TEST(RoundRobin, four_members_follow_the_circle_method) {
    const std::vector<Round> rounds = round_robin({10, 11, 12, 13});
    // The first member keeps his slot while the others turn by one place each round: 10 11 12 13,
    // then 10 13 11 12, then 10 12 13 11. Each round pairs the ends and works inwards, so the
    // second one gives 10-12 and 13-11.
    const std::vector<Round> expected = {
        {{10, 13}, {11, 12}},
        {{10, 12}, {13, 11}},
        {{10, 11}, {12, 13}},
    };
    EXPECT_EQ(rounds, expected);
}

TEST(RoundRobin, small_lists_give_the_rounds_of_their_slots) {
    EXPECT_TRUE(round_robin({}).empty());
    // One member and its bye: one round without a pair.
    EXPECT_EQ(round_robin({5}), std::vector<Round>{Round{}});
    const std::vector<Round> two = {Round{{5, 9}}};
    EXPECT_EQ(round_robin({5, 9}), two);
}

TEST(RoundRobin, every_pair_meets_once_and_nobody_twice_a_round) {
    for (std::size_t size = 2; size <= 13; ++size) {
        // The members start at 100, so a round that held positions in the list instead of the
        // members themselves would fail.
        std::vector<std::size_t> members(size);
        for (std::size_t i = 0; i < size; ++i)
            members[i] = 100 + i;
        const std::vector<Round> rounds = round_robin(members);
        // An odd list gets one more slot for the bye. Five members take 6 slots and 5 rounds of 2
        // pairs, which makes the 10 pairs there are.
        const std::size_t slots = size + size % 2;
        ASSERT_EQ(rounds.size(), slots - 1) << size;

        std::set<std::pair<std::size_t, std::size_t>> met;
        std::map<std::size_t, int> byes;
        for (const Round& round : rounds) {
            EXPECT_EQ(round.size(), size / 2) << size;
            std::set<std::size_t> playing;
            for (auto [a, b] : round) {
                EXPECT_TRUE(playing.insert(a).second && playing.insert(b).second) << size;
                // Stored with the smaller member first, so a second meeting with the sides
                // exchanged still counts as a repeat.
                EXPECT_TRUE(met.insert({std::min(a, b), std::max(a, b)}).second) << size;
            }
            for (std::size_t m : members)
                if (!playing.contains(m)) ++byes[m];
        }
        EXPECT_EQ(met.size(), size * (size - 1) / 2) << size;
        // Over the rounds the bye passes through an odd list and reaches each member once; an even
        // list has none, and byes[m] then starts at 0.
        for (std::size_t m : members)
            EXPECT_EQ(byes[m], static_cast<int>(size % 2)) << size << " member " << m;
    }
}

TEST(CampusMiles, follows_the_haversine_on_the_earths_diameter) {
    // The diameter in miles times pi is the full circle, so 90 degrees along the equator is a
    // quarter of that.
    const double quarter = 7917.6 * std::numbers::pi / 4.0;
    EXPECT_NEAR(campus_miles(0, 0, 0, 90), quarter, 1e-6);
    EXPECT_EQ(campus_miles(35.1, -97.4, 35.1, -97.4), 0.0);
    // The same both ways, to the bit, over a spread of campuses.
    for (double lat_a = -85.0; lat_a <= 85.0; lat_a += 8.7)
        for (double lon_a = -179.0; lon_a <= 179.0; lon_a += 23.3)
            for (double lat_b = -88.0; lat_b <= 88.0; lat_b += 11.9)
                for (double lon_b = -177.0; lon_b <= 180.0; lon_b += 31.7)
                    ASSERT_EQ(campus_miles(lat_a, lon_a, lat_b, lon_b),
                              campus_miles(lat_b, lon_b, lat_a, lon_a))
                        << lat_a << "," << lon_a << " " << lat_b << "," << lon_b;
    // Nearly antipodal campuses are half the globe apart, never "not a number".
    for (double lat : {45.0, 33.3, 12.7, 71.9}) {
        // Rounding can lift the haversine term of opposite points just above 1, where the arcsine
        // is not a number.
        const double d = campus_miles(lat, 10.0, -lat, -170.0);
        EXPECT_FALSE(std::isnan(d)) << lat;
        // The tolerance is wider than for the quarter circle because the arcsine is so steep near
        // 1 that a rounding error in the last bits grows to a visible part of a mile.
        EXPECT_NEAR(d, 7917.6 * std::numbers::pi / 2.0, 1e-3) << lat;
    }
}

TEST(Schedule, leagues_too_small_to_pair_have_no_games) {
    EXPECT_TRUE(generate({}, 10).empty());
    Rng rng = rng_from_key(3);
    const Rng before = rng;
    EXPECT_TRUE(generate_schedule(league({1}), 10, true, rng).empty());
    // Equality with the untouched copy shows that no output was spent, so anything drawn later
    // from the same generator is not shifted.
    EXPECT_EQ(rng, before);  // a list of one is never shuffled
}

TEST(Schedule, conference_series_fill_the_last_weekends_with_gaps_for_few_rounds) {
    struct Case {
        int size;
        std::set<std::int32_t> weeks;  // from 0
        int series_each;               // conference series per member
    };
    // One league of these conferences, W = 10.
    const Case cases[] = {
        {2, {4}, 1},
        {5, {4, 6, 8, 10, 12}, 4},
        {6, {4, 6, 8, 10, 12}, 5},
        {7, {4, 5, 6, 8, 9, 11, 12}, 6},
        {12, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 10},
    };
    const std::vector<ProgramSite> programs = league({2, 5, 6, 7, 12});
    const std::vector<Fixture> games = generate(programs, 10);
    const auto weeks = conference_weeks(games);

    // Runs on from one case to the next. The cases must therefore stand in the order of the sizes
    // given to league.
    std::size_t next = 0;
    for (const Case& c : cases) {
        std::set<std::int32_t> all;
        for (int k = 0; k < c.size; ++k, ++next) {
            const ProgramSite& p = programs[next];
            ASSERT_TRUE(weeks.contains(p.id)) << "conference of " << c.size;
            const std::set<std::int32_t>& mine = weeks.at(p.id);
            EXPECT_EQ(static_cast<int>(mine.size()), c.series_each) << "conference of " << c.size;
            // The union is needed for odd sizes: a member of the conference of 5 misses the week
            // of his bye and has 4 of its 5 weeks.
            all.insert(mine.begin(), mine.end());
        }
        EXPECT_EQ(all, c.weeks) << "conference of " << c.size;
    }

    // Conference games only between members of one conference; each program
    // still plays every weekend (the pools are even) and every Tuesday.
    std::map<std::int64_t, std::int64_t> conference_of;
    for (const ProgramSite& p : programs)
        conference_of[p.id] = p.conference_id;
    for (const Fixture& f : games)
        if (f.conference) {
            EXPECT_EQ(conference_of[f.home_id], conference_of[f.away_id]);
        }
    // 14 weekends of three games and 14 Tuesdays make 56. A game belongs to two programs, which
    // leaves 28 for each program in the total.
    for (const auto& [id, count] : games_per_program(games))
        EXPECT_EQ(count, 56) << id;
    EXPECT_EQ(games.size(), programs.size() * 28);
}

TEST(Schedule, conference_weekends_are_taken_within_the_season) {
    const std::vector<ProgramSite> programs = league({12, 6});
    // No conference weekends, and a count below zero, both leave the whole season to free
    // pairings, with as many games as before.
    for (std::int32_t none : {0, -4}) {
        const std::vector<Fixture> games = generate(programs, none);
        EXPECT_TRUE(std::ranges::none_of(games, [](const Fixture& f) { return f.conference; }))
            << none;
        EXPECT_EQ(games.size(), programs.size() * 28) << none;
    }
    // More weekends than the season has count as 14, down to the same draws. The next line shows
    // that 13 still makes a difference.
    EXPECT_EQ(generate(programs, 20), generate(programs, 14));
    EXPECT_NE(generate(programs, 13), generate(programs, 14));

    // W = 14: the conference of 12 plays all 11 rounds from week 0, the one
    // of 6 its 5 rounds spread over the season.
    const auto weeks = conference_weeks(generate(programs, 14));
    // The same spread from week 0: round 4 of 11 falls in week 4 × 14 / 11 = 5, so week 4 is
    // skipped, and round 8 falls in week 10, which skips week 9.
    EXPECT_EQ(weeks.at(1), (std::set<std::int32_t>{0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12}));
    // Program 13 is the first of the second conference. Its 5 rounds step by 14 / 5 = 2.8 weeks,
    // rounded down.
    EXPECT_EQ(weeks.at(13), (std::set<std::int32_t>{0, 2, 5, 8, 11}));
}

TEST(Schedule, odd_pools_leave_one_program_out_each_week) {
    // Seven programs: the conference of 3 has a bye every round, so the free
    // pool is odd on some weekends; every Tuesday one program sits out.
    const std::vector<ProgramSite> programs = league({3, 4});
    const std::vector<Fixture> games = generate(programs, 10);
    for (std::int32_t w = 0; w < kSeasonWeeks; ++w) {
        std::set<std::int64_t> tuesday;
        std::set<std::int64_t> weekend;
        for (const Fixture& f : games) {
            if (week_index(f) != w) continue;
            auto& side = is_midweek(f) ? tuesday : weekend;
            side.insert(f.home_id);
            side.insert(f.away_id);
        }
        EXPECT_EQ(tuesday.size(), 6u) << "week " << w;
        // Both conferences have three rounds on the same weekends. Then one series of the three
        // and two of the four are played and the program with the bye has nobody left to meet; on
        // other weekends the pool of seven makes three pairs.
        EXPECT_EQ(weekend.size(), 6u) << "week " << w;
    }
}

TEST(Schedule, weekend_series_are_three_games_with_one_host) {
    const std::vector<Fixture> games = generate(league({5, 6, 7}), 10);
    struct Series {
        std::int64_t home;
        std::int64_t away;
        bool conference;
        std::set<std::int32_t> days;
    };
    // By week and the two programs.
    std::map<std::tuple<std::int32_t, std::int64_t, std::int64_t>, Series> series;
    for (const Fixture& f : games) {
        if (is_midweek(f)) continue;
        // The smaller id goes first, so games of one pair in one week share an entry even if the
        // host were to change between them.
        const auto key = std::tuple(week_index(f), std::min(f.home_id, f.away_id),
                                    std::max(f.home_id, f.away_id));
        // Only the first game of a series fills the entry. For the later ones try_emplace returns
        // what is already there, and the checks below compare them with that first game.
        auto [it, fresh] = series.try_emplace(key, Series{f.home_id, f.away_id, f.conference, {}});
        EXPECT_EQ(it->second.home, f.home_id);
        EXPECT_EQ(it->second.away, f.away_id);
        EXPECT_EQ(it->second.conference, f.conference);
        it->second.days.insert(f.day);
    }
    for (const auto& [key, s] : series) {
        const std::int32_t w = std::get<0>(key);
        // Friday, Saturday and Sunday. The set would come out short if two games of the series
        // shared a day.
        EXPECT_EQ(s.days, (std::set<std::int32_t>{7 * w + 4, 7 * w + 5, 7 * w + 6}));
    }
    EXPECT_TRUE(std::ranges::is_sorted(games, {}, &Fixture::day));
}

TEST(Schedule, weekend_pairings_avoid_conference_mates_then_repeat_opponents) {
    // Two conferences of two on one campus, so only the penalties and the
    // noise count: first the two cross pairings, then the conference mates
    // (in a series that is not a conference series).
    const std::vector<ProgramSite> programs = {
        {1, 10, 40.0, -90.0}, {2, 10, 40.0, -90.0}, {3, 20, 40.0, -90.0}, {4, 20, 40.0, -90.0}};
    // Four programs can be paired in three ways: 1-3 with 2-4, 1-4 with 2-3, or the mates 1-2 with
    // 3-4. The first two weekends must use up both cross ways in either order, which leaves the
    // mates for week 2.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        const std::vector<Fixture> games = generate(programs, 0, false, seed);
        std::set<std::pair<std::int64_t, std::int64_t>> cross;
        for (std::int32_t w = 0; w < 3; ++w)
            for (const Fixture& f : games) {
                // Fridays only, so a series is looked at once.
                if (f.day != 7 * w + 4) continue;
                const bool mates = (f.home_id <= 2) == (f.away_id <= 2);
                EXPECT_EQ(mates, w == 2) << "seed " << seed << " week " << w;
                EXPECT_FALSE(f.conference);
                if (!mates)
                    cross.insert({std::min(f.home_id, f.away_id), std::max(f.home_id, f.away_id)});
            }
        EXPECT_EQ(cross.size(), 4u) << "seed " << seed;
    }
}

TEST(Schedule, tuesday_opponents_are_not_that_weekends_opponents) {
    const std::vector<ProgramSite> programs = {
        {1, 10, 40.0, -90.0}, {2, 10, 40.0, -90.0}, {3, 20, 40.0, -90.0}, {4, 20, 40.0, -90.0}};
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const std::vector<Fixture> games = generate(programs, 0, true, seed);
        for (const Fixture& tuesday : games) {
            if (!is_midweek(tuesday)) continue;
            // Tuesday is day 7w + 1 and the Friday after it 7w + 4, hence the three days.
            for (const Fixture& f : games)
                if (f.day == tuesday.day + 3) {
                    const bool same = std::minmax(f.home_id, f.away_id) ==
                                      std::minmax(tuesday.home_id, tuesday.away_id);
                    EXPECT_FALSE(same) << "seed " << seed << " day " << tuesday.day;
                }
        }
    }
}

TEST(Schedule, without_midweek_games_tuesdays_stay_empty_and_weekends_are_unchanged) {
    const std::vector<ProgramSite> programs = league({6, 7, 5});
    const std::vector<Fixture> with = generate(programs, 10, true);
    const std::vector<Fixture> without = generate(programs, 10, false);
    EXPECT_TRUE(std::ranges::none_of(without, is_midweek));
    std::vector<Fixture> weekend_only;
    std::ranges::copy_if(with, std::back_inserter(weekend_only),
                         [](const Fixture& f) { return !is_midweek(f); });
    // This can hold only if the draws and home counts of the weekends do not depend on the
    // Tuesdays, so a Tuesday draw made between two weekends would break it.
    EXPECT_EQ(without, weekend_only);
    // Eighteen programs make nine games on each of the 14 Tuesdays.
    EXPECT_EQ(with.size() - without.size(), 14u * 9u);
}

// Replays the home counts in the order games are assigned (each week's
// series in Friday order, then the Tuesdays) and checks that whenever the
// counts differ the program with more home games is the visitor.
TEST(Schedule, the_program_with_fewer_home_games_hosts) {
    const std::vector<Fixture> games = generate(league({2, 5, 6, 7, 12}), 10, true, 99);
    std::map<std::int64_t, int> home;
    int coins = 0;
    // The comparison has to come before the count is raised, since the host was chosen on the
    // counts as they stood. A series adds three home games at once, so it is checked on its Friday
    // only.
    auto check = [&](const Fixture& f, int count) {
        if (home[f.home_id] == home[f.away_id])
            ++coins;
        else
            EXPECT_LT(home[f.home_id], home[f.away_id]) << "day " << f.day;
        home[f.home_id] += count;
    };
    for (std::int32_t w = 0; w < kSeasonWeeks; ++w)
        for (const Fixture& f : games)
            if (f.day == 7 * w + 4) check(f, 3);
    for (const Fixture& f : games)
        if (is_midweek(f)) check(f, 1);
    // With no home games yet the first weekend is all ties, so this also shows that the replay
    // started from the right point.
    EXPECT_GT(coins, 0);
    int total = 0;
    for (const auto& [id, count] : home)
        total += count;
    EXPECT_EQ(total, static_cast<int>(games.size()));
}

TEST(Schedule, equal_seeds_give_identical_seasons) {
    const std::vector<ProgramSite> programs = league({6, 7, 5, 12});
    EXPECT_EQ(generate(programs, 10, true, 41), generate(programs, 10, true, 41));
    EXPECT_NE(generate(programs, 10, true, 41), generate(programs, 10, true, 42));
}

TEST(Schedule, the_built_in_league_plays_56_games_each_on_distinct_days) {
    auto universe =
        read_universe_files("Fictional D1", builtin_programs_csv(), builtin_conferences_csv());
    ASSERT_TRUE(universe.has_value());
    std::map<std::string, std::int64_t> conference_ids;
    for (std::size_t i = 0; i < universe->conferences.size(); ++i)
        conference_ids[universe->conferences[i].abbrev] = static_cast<std::int64_t>(i + 1);
    std::vector<ProgramSite> programs;
    // Ids follow the order of the program list from 1. An unknown conference makes at() throw
    // instead of quietly adding a new one.
    for (const Program& p : universe->programs)
        programs.push_back({static_cast<std::int64_t>(programs.size() + 1),
                            conference_ids.at(p.conference), p.lat, p.lon});
    ASSERT_EQ(programs.size(), 310u);

    const std::vector<Fixture> games = generate(programs, 10, true, 2027);
    EXPECT_EQ(games.size(), 8680u);
    std::map<std::int64_t, std::set<std::int32_t>> days;
    for (const Fixture& f : games) {
        EXPECT_NE(f.home_id, f.away_id);
        // insert reports false for a day already taken, so this fails if a program has two games
        // on one day.
        EXPECT_TRUE(days[f.home_id].insert(f.day).second) << f.home_id << " day " << f.day;
        EXPECT_TRUE(days[f.away_id].insert(f.day).second) << f.away_id << " day " << f.day;
        EXPECT_GE(f.day, 1);
        // The first possible day is the Tuesday of week 0, day 1, and the last the Sunday of week
        // 13, day 7 × 13 + 6 = 97.
        EXPECT_LE(f.day, 97);
    }
    for (const auto& [id, mine] : days)
        EXPECT_EQ(mine.size(), 56u) << id;
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
