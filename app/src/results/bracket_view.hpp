// The postseason as the Postseason screen draws it: every bracket of the
// current year with its display name, format, champion, seeded teams with
// their record in that bracket, and games in slot order. Creating brackets
// and moving them on belong to the season area; this only reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/postseason/bracket.hpp"
#include "engine/stage.hpp"
#include "engine/universe/universe.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

struct BracketTeamView {
    std::uint32_t seed = 0;
    std::int64_t program_id = 0;
    std::string school;
    std::uint32_t w = 0;  // among this bracket's played games
    std::uint32_t l = 0;
};

struct BracketGameView {
    std::int64_t id = 0;
    std::uint32_t slot = 0;
    std::int32_t day = 0;
    std::int64_t home_id = 0;
    std::int64_t away_id = 0;
    std::optional<std::uint32_t> home_runs;  // none until played
    std::optional<std::uint32_t> away_runs;
};

struct BracketView {
    std::int64_t id = 0;
    Stage stage = Stage::Conference;
    std::int64_t number = 0;
    std::string name;
    BracketFormat format = BracketFormat::Single;
    std::optional<std::int64_t> champion_id;
    std::vector<BracketTeamView> teams;  // by seed
    std::vector<BracketGameView> games;  // by slot
};

// The year's brackets by id, named with the save's naming.
Result<std::vector<BracketView>> bracket_views(Sql& db, std::int64_t year, const Naming& naming);

// Out of the bracket: another school won it, or the losses reached the
// format's limit (one in a single game, else two).
bool out_of_bracket(const BracketView& bracket, std::int64_t program);

// Each team carries `out`, so the screens never count losses themselves.
json::Value bracket_view_json(const BracketView& bracket);

// ---- Command -----------------------------------------------------------------

Result<json::Value> brackets_command(OpenSave& save);

}  // namespace tp
