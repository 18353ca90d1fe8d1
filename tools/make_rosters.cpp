// Writes the initial-rosters block that the engine embeds:
//   make_rosters OUTPUT            (normally engine/data/initial_rosters.bin)
// 1,860 rosters of 34 players, keys 12 to 95 evenly, each roster listing its
// players seniors first (8, 8, 9 and 9 by class). Most rosters carry 18
// hitters (three catchers) and 16 pitchers; 13 carry an extra hitter and one
// reliever fewer, 12 a catcher fewer and one more reliever. Strength rises
// with the key and with the class; potential grades follow the shares below.
// The generator is seeded with a fixed key, so the block is reproducible.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/ratings.hpp"
#include "engine/rng.hpp"
#include "engine/world/generation.hpp"
#include "engine/world/initial_rosters.hpp"

namespace {

using tp::Position;

constexpr std::uint64_t kSeed = 0x7e5a1e2027ULL;
constexpr int kKeyLow = 12;
constexpr int kKeyHigh = 95;
constexpr int kExtraHitterRosters = 13;
constexpr int kExtraPitcherRosters = 12;

// Players per class, seniors (3 years played) first.
constexpr std::array<int, 4> kClassSizes = {8, 8, 9, 9};

// Shares of the potential grades, A+ to D-, in percent.
constexpr std::array<double, tp::kGradeCount> kPotentialShares = {2.2,  3.3,  5.3,  8.3, 12.5, 14.1,
                                                                  15.0, 13.6, 10.8, 7.6, 4.6,  2.8};

enum class Shape { Standard, ExtraHitter, ExtraPitcher };

std::vector<Position> roster_positions(Shape shape, tp::Rng& rng) {
    std::array<int, tp::kPositionCount> counts = tp::kRosterTargets;
    if (shape == Shape::ExtraHitter) {
        constexpr Position kUtility[] = {Position::Second, Position::Short,  Position::Third,
                                         Position::Left,   Position::Center, Position::Right};
        ++counts[tp::index_of(kUtility[tp::rng_range(rng, 0, 5)])];
        --counts[tp::index_of(Position::RP)];
    } else if (shape == Shape::ExtraPitcher) {
        --counts[tp::index_of(Position::C)];
        ++counts[tp::index_of(Position::RP)];
    }
    std::vector<Position> positions;
    for (int i = 0; i < tp::kPositionCount; ++i)
        for (int k = 0; k < counts[i]; ++k)
            positions.push_back(static_cast<Position>(i));
    return positions;
}

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

std::vector<std::uint8_t> make_roster(int key, Shape shape, tp::Rng& rng) {
    std::vector<Position> positions = roster_positions(shape, rng);
    tp::rng_shuffle(rng, std::span<Position>(positions));

    std::vector<std::uint8_t> out;
    out.push_back(static_cast<std::uint8_t>(key));
    std::size_t next = 0;
    for (int c = 0; c < 4; ++c) {
        const int years = 3 - c;
        std::vector<Position> cls(positions.begin() + next,
                                  positions.begin() + next + kClassSizes[c]);
        next += kClassSizes[c];
        std::stable_sort(cls.begin(), cls.end());
        for (Position position : cls) {
            const auto grade = tp::rng_weighted(
                rng, std::span<const double>(kPotentialShares.data(), kPotentialShares.size()));
            const double talent = 32.0 + 0.12 * key + 3.0 * years + 4.0 * tp::rng_normal(rng);
            const std::vector<std::int32_t> ratings = tp::draw_ratings(position, talent, rng);
            out.push_back(static_cast<std::uint8_t>(years));
            out.push_back(static_cast<std::uint8_t>(tp::index_of(position)));
            out.push_back(static_cast<std::uint8_t>(grade));
            for (std::int32_t r : ratings)
                put_u16(out, static_cast<std::uint32_t>(r));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_rosters OUTPUT\n");
        return 2;
    }
    tp::Rng rng = tp::rng_from_key(tp::seed_hash({kSeed}));
    constexpr std::size_t n = tp::kInitialRosterCount;

    std::vector<Shape> shapes(n, Shape::Standard);
    for (int i = 0; i < kExtraHitterRosters; ++i)
        shapes[i] = Shape::ExtraHitter;
    for (int i = 0; i < kExtraPitcherRosters; ++i)
        shapes[kExtraHitterRosters + i] = Shape::ExtraPitcher;
    tp::rng_shuffle(rng, std::span<Shape>(shapes));

    std::vector<std::vector<std::uint8_t>> rosters;
    for (std::size_t i = 0; i < n; ++i) {
        const int key = kKeyLow + static_cast<int>((kKeyHigh - kKeyLow + 1) * i / n);
        rosters.push_back(make_roster(key, shapes[i], rng));
    }
    // The table is not in key order; the reader sorts it.
    tp::rng_shuffle(rng, std::span<std::vector<std::uint8_t>>(rosters));

    std::vector<std::uint8_t> block = {'T', 'P', 'R', '1'};
    for (int b = 0; b < 4; ++b)
        block.push_back(static_cast<std::uint8_t>((n >> (8 * b)) & 0xff));
    for (const auto& r : rosters)
        block.insert(block.end(), r.begin(), r.end());

    // Never write a block the engine would refuse.
    if (auto check = tp::load_initial_rosters(block); !check) {
        std::fprintf(stderr, "make_rosters: %s\n", check.error().c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(block.data()),
              static_cast<std::streamsize>(block.size()));
    if (!out) {
        std::fprintf(stderr, "make_rosters: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%zu rosters, %zu bytes\n", n, block.size());
    return 0;
}
