// The record book's commands: the ten leaders of every statistic, the full
// ranking of one, and the index of years, award years, conferences and
// programs the record screens offer as choices. All of them only read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/stats/scope.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "records/record_args.hpp"

namespace tp {

struct RecordsIndex {
    struct Conference {
        std::int64_t id = 0;
        std::string name;
        std::string abbrev;
        friend bool operator==(const Conference&, const Conference&) = default;
    };
    struct Program {
        std::int64_t id = 0;
        std::string school;
        friend bool operator==(const Program&, const Program&) = default;
    };
    std::vector<std::int64_t> years;        // with a played game or stored totals, newest first
    std::vector<std::int64_t> award_years;  // newest first
    std::vector<Conference> conferences;    // by name
    std::vector<Program> programs;          // by school

    friend bool operator==(const RecordsIndex&, const RecordsIndex&) = default;
};

Result<RecordsIndex> records_index(Sql& db);
json::Value records_index_json(const RecordsIndex& index);

Result<json::Value> leaders_command(OpenSave& save, Span span, Scope scope);
// The whole ranking of one statistic, or with `page` one page of it; with
// `filter` only the lines it shows, in its order.
Result<json::Value> leaderboard_command(OpenSave& save, Span span, Scope scope, std::string stat,
                                        bool pitching, std::optional<RankingPage> page,
                                        std::optional<RankingFilter> filter);
Result<json::Value> records_meta_command(OpenSave& save);

}  // namespace tp
