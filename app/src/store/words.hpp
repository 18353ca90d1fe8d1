// The JSON words of a season's finish and of a player award's kind, written
// once here for every view that shows them. A finish goes under the key its
// caller names (`finish`, `best_finish`, `best`); an award kind always under
// `kind`.
#pragma once

#include <string_view>

#include "engine/postseason/finish.hpp"
#include "engine/stats/award_kind.hpp"
#include "lib/json.hpp"

namespace tp {

void write_finish_field(json::Value& object, std::string_view key, Finish finish);
void write_award_kind_field(json::Value& object, AwardKind kind);

}  // namespace tp
