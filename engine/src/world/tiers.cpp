// Cutting a universe into tiers.
#include "engine/world/tiers.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/rng.hpp"

namespace tp {

std::uint64_t school_hash(std::string_view name) {
    std::uint64_t h = kGoldenGamma;
    // The cast keeps bytes above 127 from sign-extending where char is signed, so a name hashes
    // alike on every platform.
    for (const char c : name)
        h = seed_hash_step(h, static_cast<unsigned char>(c));
    return h;
}

std::vector<std::size_t> tier_order(const std::vector<Program>& programs) {
    struct Key {
        std::uint8_t prestige;
        std::uint64_t hash;
    };
    std::vector<Key> keys;
    keys.reserve(programs.size());
    // Each name is hashed once here, not at every comparison of the sort; keys[i] belongs to
    // programs[i].
    for (const Program& p : programs)
        keys.push_back({p.prestige, school_hash(p.school)});

    std::vector<std::size_t> order(programs.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (keys[a].prestige != keys[b].prestige) return keys[a].prestige > keys[b].prestige;
        if (keys[a].hash != keys[b].hash) return keys[a].hash < keys[b].hash;
        // std::string compares its chars as unsigned bytes.
        return programs[a].school < programs[b].school;
    });
    return order;
}

std::vector<std::size_t> tier_sizes(std::size_t n) {
    // Below 12 the split can break down: 11 programs would make 2 tiers with 3 of them short, and
    // the unsigned subtraction would wrap. An empty universe gets one tier of size 0.
    if (n < 12) return {n};
    const std::size_t tiers = (n + 9) / 10;
    const std::size_t shortfall = 10 * tiers - n;  // 0 to 9
    // Rounding up takes at most 4 places from a short tier, so none falls below 6. For n = 23
    // there are 3 tiers and a shortfall of 7, so 2 are short; the 13 programs left after one full
    // tier split 7 and 6.
    const std::size_t short_tiers = (shortfall + 3) / 4;
    std::vector<std::size_t> sizes(tiers - short_tiers, 10);
    if (short_tiers > 0) {
        const std::size_t rest = n - 10 * (tiers - short_tiers);
        for (std::size_t i = 0; i < short_tiers; ++i)
            sizes.push_back(rest / short_tiers + (i < rest % short_tiers ? 1 : 0));
    }
    return sizes;
}

Universe tier_programs(const Universe& universe) {
    Universe out{universe.name, universe.naming, {}, universe.programs};
    const std::vector<std::size_t> sizes = tier_sizes(out.programs.size());
    for (std::size_t t = 1; t <= sizes.size(); ++t)
        out.conferences.push_back({fmt::format("T{}", t), fmt::format("Tier {}", t)});

    const std::vector<std::size_t> order = tier_order(universe.programs);
    // The sizes add up to the program count, so next passes through order exactly once.
    std::size_t next = 0;
    for (std::size_t t = 0; t < sizes.size(); ++t)
        for (std::size_t k = 0; k < sizes[t]; ++k)
            out.programs[order[next++]].conference = out.conferences[t].abbrev;
    return out;
}

}  // namespace tp
