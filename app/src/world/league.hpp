// The league of the open save: the view of its universe name, rules, whether
// it may change now, and its conferences with their programs; and
// realignment, which renames conferences, moves programs and opens new
// conferences in one checked step. The rules themselves are league_rules'.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/types.hpp"
#include "engine/universe/rules.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

struct LeagueMember {
    std::int64_t program_id = 0;
    std::string school;
    std::string nickname;
    std::int64_t prestige = 0;
    std::string primary;
    std::string secondary;
};

struct LeagueConference {
    std::int64_t id = 0;
    std::string abbrev;
    std::string name;
    std::optional<std::int64_t> tier;   // 1 the top rung; none outside the ladder
    std::vector<LeagueMember> members;  // highest prestige first
};

struct LeagueView {
    std::optional<std::string> universe;
    Rules rules;
    bool editable = false;
    std::vector<LeagueConference> conferences;  // those with members first
};

// The league may change from the season review through development.
bool league_editable(Phase phase);

// Read-only; the first failed read is the error.
Result<LeagueView> load_league(Sql& db);
json::Value league_json(const LeagueView& view);

// One conference as the caller wants it; no id for a new conference.
struct ConferenceEdit {
    std::optional<std::int64_t> id;
    std::string abbrev;
    std::string name;
    std::vector<std::int64_t> members;
};

// Checks the whole alignment, then writes all of it in one transaction, or
// nothing. Answers the league as it reads after the commit.
Result<LeagueView> realign(Db& db, const std::vector<ConferenceEdit>& edits);

// Commands
Result<json::Value> league_command(OpenSave& save);
Result<json::Value> realign_command(OpenSave& save, std::vector<ConferenceEdit> conferences);

}  // namespace tp

namespace tp::json {
template <>
struct Decode<ConferenceEdit> {
    static Decoded<ConferenceEdit> read(const Value& v);
};
}  // namespace tp::json
