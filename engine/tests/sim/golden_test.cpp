// The recorded signatures of the fixed runs of the simulation
// (tools/game_signatures.hpp; the benchmarks print the same runs). Any change
// of a tuning value moves at least one of them, and the failure names the
// part that moved. When a change is meant to move one, record the new value
// here in the same commit and say why in its message.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game_signatures.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

std::string hex(std::uint64_t v) {
    return fmt::format("{:016x}", v);
}

struct Part {
    const char* name;
    std::uint64_t got;
    std::uint64_t recorded;
};

TEST(Golden, box_scores_of_the_fixed_games) {
    const signature::BoxScores s = signature::fixed_games();
    const Part parts[] = {
        {"runs, hits, errors and linescores", s.score.h, 0xe2001a4d623b8f11},
        {"batting lines", s.batting.h, 0x2d9fbabc3c6193c3},
        {"pitching lines and decisions", s.pitching.h, 0xa594214a0e1dc67e},
        {"fielding runs credited", s.fielding.h, 0x80eb5512d62dde6b},
        {"play-by-play", s.plays.h, 0x2ca110751983e510},
        {"signature the benchmark prints", s.combined(), 0x631eb08850fb14a2},
    };
    for (const Part& p : parts)
        EXPECT_EQ(hex(p.got), hex(p.recorded)) << "the " << p.name << " of the fixed games moved";
}

TEST(Golden, live_replays_to_the_ninth) {
    struct Replay {
        const char* user;
        std::uint8_t side;
        std::size_t plays;
        std::uint64_t state;
    };
    const Replay replays[] = {
        {"home", kHome, 74, 0x9719d4179b1444bf},
        {"away", kAway, 74, 0x4047b03deb159722},
    };
    for (const Replay& r : replays) {
        const signature::LiveReplay got = signature::live_at_the_ninth(r.side);
        EXPECT_EQ(got.plays, r.plays) << "plays replayed with the user " << r.user;
        EXPECT_EQ(hex(got.state), hex(r.state))
            << "the snapshot at the ninth with the user " << r.user << " moved";
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
