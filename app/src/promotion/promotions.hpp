// Promotion and relegation in a tiered league: the year's moves recorded as
// Season Review opens, carried out as it is left, and the view of them the
// Promotion & Relegation screen draws. Who moves is the engine's; a closed
// season's rows keep the tier it was played in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

// Entering Season Review of `year`, right after the season rows are written:
// one `promotions` row per moving program, in the order the moves are decided.
Result<void> record_promotions(Tx& tx, std::int64_t year);

// Leaving Season Review of `year`: every program with a row of the year joins
// its new tier, whatever the rules say by then.
Result<void> apply_promotions(Tx& tx, std::int64_t year);

struct PromotionMover {
    std::int64_t program_id = 0;
    std::string school;
    std::int64_t conf_w = 0;
    std::int64_t conf_l = 0;
    std::int64_t conf_rank = 0;
    std::optional<std::int64_t> rpi_rank;
    std::string to;  // the destination's abbreviation
};

struct PromotionTier {
    std::int64_t conference_id = 0;
    std::string abbrev;
    std::string name;
    std::int64_t tier = 0;  // 1 the top
    std::vector<PromotionMover> promoted;
    std::vector<PromotionMover> relegated;
};

struct PromotionsView {
    std::uint8_t moving = 0;           // the rule's count each way
    std::optional<std::int64_t> home;  // the conference the program played the year in
    std::vector<PromotionTier> tiers;  // only tiers with movers, top first
};

// The current year's moves, each under the tier it leaves, movers by
// conference rank; `home` for `program_id`.
Result<PromotionsView> promotions_view(Sql& db, std::int64_t program_id);
json::Value promotions_json(const PromotionsView& view);

Result<json::Value> promotions_command(OpenSave& save, std::int64_t program_id);

}  // namespace tp
