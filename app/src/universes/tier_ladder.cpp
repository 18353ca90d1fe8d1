// Reading the ladder and tiering a universe on request.
#include "universes/tier_ladder.hpp"

#include "engine/world/tiers.hpp"
#include "store/universe_json.hpp"

namespace tp {

Result<std::vector<std::int64_t>> tier_ladder(Sql& db) {
    return db.all<std::int64_t>("SELECT id FROM conferences WHERE tier IS NOT NULL ORDER BY tier");
}

// The index is the place in the sorted ladder, not the stored tier: tiers 1, 2 and 4 would give 0,
// 1 and 2. Conferences without a tier are absent from the map.
Result<std::map<std::int64_t, std::uint32_t>> tier_positions(Sql& db) {
    const auto ladder = TP_TRY(tier_ladder(db));
    std::map<std::int64_t, std::uint32_t> out;
    for (std::size_t i = 0; i < ladder.size(); ++i)
        out.emplace(ladder[i], static_cast<std::uint32_t>(i));
    return out;
}

Result<json::Value> tier_universe_command(Universe universe) {
    return serialize_universe(tier_programs(universe));
}

}  // namespace tp
