// A year's recruiting classes ranked against each other: every program's
// points from the recruits who committed to it that year, best first, kept
// in the save once the year's signing ends; and the national table of the
// open class for the Class Rankings page.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/error.hpp"
#include "engine/recruiting/class_ranks.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "recruiting/signing/report.hpp"

namespace tp {

// Program id to its class rank that year (1 = best). Every program is
// ranked, those without a commitment with no points; ties go to the lower id.
// None when the year has no ranked commitment: nobody has a class rank then.
Result<std::optional<std::unordered_map<std::int64_t, std::int64_t>>> rank_recruiting_classes(
    Sql& db, std::int64_t year);

// One program's rank in a year before the current one, none without one:
// read alone when the year's ranks are kept, not with the whole table.
Result<std::optional<std::int64_t>> closed_class_rank(Sql& db, std::int64_t year,
                                                      std::int64_t program_id);

// The same ranking worked out from the commitments, never the kept one.
Result<std::optional<std::unordered_map<std::int64_t, std::int64_t>>> rank_classes_afresh(
    Sql& db, std::int64_t year);

// Keeps the year's ranks in the save, replacing any kept before: its
// signing has ended, so they never change again.
Result<void> keep_class_ranks(Tx& db, std::int64_t year);

// A save from before the ranks were kept gets those of every class signed
// before the current year; nothing is written when none is missing.
Result<void> fill_kept_class_ranks(Db& db);

// The recruiting state's `class` entry: the standing, or null without one.
void class_field_json(json::Value& object, const std::optional<ClassStanding>& standing);

// The national table of the open class, best class first.
Result<std::vector<ClassRanking>> class_rankings(Sql& db);

// Commands
Result<json::Value> class_rankings_command(OpenSave& save);

}  // namespace tp
