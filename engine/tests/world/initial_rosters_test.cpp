/*
 * Checks the reader of the packed roster table, first on small blocks built byte by byte and then
 * on the full table that initial_rosters() returns. Block writes the records without judging them,
 * so a test can make a sound block or spoil one in a chosen place, and load_error turns the
 * outcome into a single string to compare. The full table is checked for its counts, shares and
 * order, and for being one object across threads.
 */
#include "engine/world/initial_rosters.hpp"

#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "engine/ratings.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// A small block in the packed form, built record by record.
struct Block {
    // The eight-byte header, present in every default Block, so records can be appended straight
    // away.
    std::vector<std::uint8_t> bytes = {'T', 'P', 'R', '1', 0, 0, 0, 0};

    void key(std::uint8_t k) { bytes.push_back(k); }
    // Writes three single bytes and then each rating as two, low byte first: 500 is 0x01f4 and
    // goes out as f4, 01. No count of ratings is written, so the reader has to take it from the
    // position. Values are not checked here, which lets tests write bad ones.
    void player(int years, int position, int potential, std::initializer_list<int> ratings) {
        bytes.push_back(static_cast<std::uint8_t>(years));
        bytes.push_back(static_cast<std::uint8_t>(position));
        bytes.push_back(static_cast<std::uint8_t>(potential));
        for (int r : ratings) {
            bytes.push_back(static_cast<std::uint8_t>(r & 0xff));
            bytes.push_back(static_cast<std::uint8_t>((r >> 8) & 0xff));
        }
    }
    // A full roster: hitters at 500 and pitchers at 600, with `tag` as the
    // first hitter's contact so that rosters can be told apart.
    void roster(std::uint8_t k, int tag = 500) {
        key(k);
        // The 18 hitters fill positions 0 to 8 twice with years running 3, 2, 1, 0; the 16
        // pitchers alternate between 9 and 10. The last player, index 33, is odd and so gets 10, a
        // reliever.
        for (std::size_t i = 0; i < kInitialRosterSize; ++i) {
            if (i < 18)
                player(3 - static_cast<int>(i % 4), static_cast<int>(i % 9), 4,
                       {i == 0 ? tag : 500, 500, 500, 500, 500, 500, 500, 500});
            else
                player(0, 9 + static_cast<int>(i % 2), 7, {600, 600, 600, 600, 600});
        }
    }
};

std::string load_error(const Block& b, std::size_t count) {
    auto r = load_initial_rosters(b.bytes, count);
    return r ? std::string("loaded") : r.error();
}

TEST(InitialRosters, hitters_take_nineteen_bytes_and_pitchers_thirteen) {
    Block b;
    b.roster(50);
    // A hitter takes 3 + 8 * 2 = 19 bytes and a pitcher 3 + 5 * 2 = 13, so with header and key the
    // block is 8 + 1 + 342 + 208 = 559 bytes.
    EXPECT_EQ(b.bytes.size(), 8u + 1 + 18 * 19 + 16 * 13);
    auto rosters = load_initial_rosters(b.bytes, 1);
    ASSERT_TRUE(rosters.has_value()) << rosters.error();
    const InitialRoster& r = rosters->front();
    EXPECT_EQ(r.key, 50);
    ASSERT_EQ(r.players.size(), kInitialRosterSize);
    EXPECT_EQ(r.players[0].years, 3);
    EXPECT_EQ(r.players[0].ratings.size(), 8u);
    EXPECT_EQ(r.players[33].position, Position::RP);
    EXPECT_EQ(r.players[33].potential, Grade::C);
    EXPECT_EQ(r.players[33].ratings, (std::vector<std::int32_t>{600, 600, 600, 600, 600}));
}

TEST(InitialRosters, a_pitcher_with_a_hitters_ratings_breaks_the_length) {
    Block b;
    b.roster(50);
    // Give the last pitcher three ratings too many: six stray bytes at the end.
    for (int i = 0; i < 3; ++i)
        b.bytes.insert(b.bytes.end(), {0xf4, 0x01});
    // The reader takes five ratings for a pitcher whatever follows, so the records end at byte 559
    // and the block at 565.
    EXPECT_TRUE(load_error(b, 1).starts_with("initial roster length")) << load_error(b, 1);
}

TEST(InitialRosters, rating_bounds_are_inclusive) {
    struct Row {
        int rating;
        std::string result;
    };
    const Row rows[] = {{200, "loaded"},
                        {800, "loaded"},
                        {199, "initial rating bounds"},
                        {801, "initial rating bounds"},
                        {0, "initial rating bounds"}};
    for (const Row& r : rows) {
        Block b;
        // The tag becomes the first hitter's first rating while the others stay in range, so the
        // outcome hangs on this one value.
        b.roster(30, r.rating);
        EXPECT_EQ(load_error(b, 1), r.result) << r.rating;
    }
}

TEST(InitialRosters, faults_are_reported_in_reading_order) {
    // The block ends after one player although a roster needs 34. The year and rating faults below
    // are still the ones reported, so they are found while reading, before the missing players
    // are.
    auto with_first_player = [](int years, int position, int potential, int rating) {
        Block b;
        b.key(20);
        b.player(years, position, potential, {rating, 500, 500, 500, 500, 500, 500, 500});
        return b;
    };
    EXPECT_EQ(load_error(with_first_player(4, 0, 0, 500), 1), "assertion failed: years < 4");
    // A bad rating is met before a bad year.
    EXPECT_EQ(load_error(with_first_player(4, 0, 0, 900), 1), "initial rating bounds");
    // A bad position or potential before either.
    EXPECT_TRUE(load_error(with_first_player(4, 11, 0, 900), 1).starts_with("index out of range"));
    EXPECT_TRUE(load_error(with_first_player(0, 0, 12, 500), 1).starts_with("index out of range"));

    // A missing byte is met when a read runs past the end, while an extra one shows up when the
    // length is compared; hence the two different errors.
    Block truncated;
    truncated.roster(20);
    truncated.bytes.pop_back();
    EXPECT_TRUE(load_error(truncated, 1).starts_with("index out of range"));
    Block longer;
    longer.roster(20);
    longer.bytes.push_back(0);
    EXPECT_TRUE(load_error(longer, 1).starts_with("initial roster length"));
    // The braces replace the default header, so the block is two bytes long and ends inside it.
    EXPECT_TRUE(load_error(Block{{'T', 'P'}}, 1).starts_with("index out of range"));
    // A bare header is the right length for zero rosters, so the fault left to report is the empty
    // table.
    EXPECT_EQ(load_error(Block{}, 0), "assertion failed: !rosters.is_empty()");
}

TEST(InitialRosters, sorted_by_key_with_equal_keys_in_table_order) {
    for (std::size_t count : {4u, 40u}) {  // the short and the long sorting path
        Block b;
        std::vector<std::uint8_t> keys;
        for (std::size_t i = 0; i < count; ++i) {
            // Keys repeat as 40, 12, 40, 95, so even four rosters hold an equal pair and start out
            // of order. The next call tags each roster with 200 + i, its place in the table, which
            // stays within the rating bounds.
            const std::uint8_t k = i % 4 == 1 ? 12 : (i % 2 == 0 ? 40 : 95);
            keys.push_back(k);
            b.roster(k, 200 + static_cast<int>(i));
        }
        auto rosters = load_initial_rosters(b.bytes, count);
        ASSERT_TRUE(rosters.has_value()) << rosters.error();
        ASSERT_EQ(rosters->size(), count);
        EXPECT_EQ(rosters->front().key, 12);
        for (std::size_t i = 1; i < count; ++i) {
            const InitialRoster& a = (*rosters)[i - 1];
            const InitialRoster& c = (*rosters)[i];
            ASSERT_LE(a.key, c.key);
            if (a.key == c.key) {
                // Among equal keys the tag must rise, which an unstable sort could break without
                // upsetting the key order.
                ASSERT_LT(a.players[0].ratings[0], c.players[0].ratings[0]) << "table order kept";
            }
        }
    }
}

TEST(InitialRosters, shipped_table_has_its_shape) {
    const auto& rosters = initial_rosters();
    ASSERT_EQ(rosters.size(), kInitialRosterCount);
    EXPECT_EQ(rosters.front().key, 12);
    EXPECT_EQ(rosters.back().key, 95);

    std::array<int, kGradeCount> grades{};
    int standard = 0, three_catchers = 0, players = 0;
    double weak_sum = 0, strong_sum = 0;
    int weak_n = 0, strong_n = 0;
    for (const InitialRoster& r : rosters) {
        ASSERT_EQ(r.players.size(), kInitialRosterSize);
        int hitters = 0, catchers = 0;
        for (std::size_t i = 0; i < r.players.size(); ++i) {
            const InitialPlayer& p = r.players[i];
            // Players are stored from the oldest class down: 8 with three years, 8 with two, 9
            // with one and 9 with none, 34 in all.
            const int expected_years = i < 8 ? 3 : i < 16 ? 2 : i < 25 ? 1 : 0;
            ASSERT_EQ(p.years, expected_years);
            hitters += is_hitter(p.position);
            catchers += p.position == Position::C;
            ++grades[static_cast<int>(p.potential)];
            ++players;
            const int overall = overall_rating_tenths(p.position, p.ratings);
            if (r.key <= 20) weak_sum += overall, ++weak_n;
            if (r.key >= 85) strong_sum += overall, ++strong_n;
        }
        standard += hitters == 18;
        three_catchers += catchers == 3;
    }
    // 25 of the 1860 rosters depart from 18 hitters, so code that uses the table must not count on
    // that split.
    EXPECT_EQ(standard, 1835);
    EXPECT_GE(three_catchers, 1800);
    // Stronger keys carry better players.
    EXPECT_GT(strong_sum / strong_n, weak_sum / weak_n + 5);

    const double shares[kGradeCount] = {2.2,  3.3,  5.3,  8.3, 12.5, 14.1,
                                        15.0, 13.6, 10.8, 7.6, 4.6,  2.8};
    for (int g = 0; g < kGradeCount; ++g)
        EXPECT_NEAR(100.0 * grades[g] / players, shares[g], 1.0) << grade_text(Grade(g));
}

TEST(InitialRosters, read_once_and_shared_between_threads) {
    // Each thread writes its own slot, and both are joined before the slots are read, so the test
    // adds no race of its own. Equal addresses show that both callers got the same table.
    const std::vector<InitialRoster>* seen[2] = {};
    std::thread a([&] { seen[0] = &initial_rosters(); });
    std::thread b([&] { seen[1] = &initial_rosters(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], &initial_rosters());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
