// Where the user's program stands in the postseason, read from the year's
// brackets: champion, its next game, alive waiting on other games, through to
// the next stage, or out and beaten by whom. The header's Play Next Game, Home
// and the Postseason screen all read this one answer, so they never disagree.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "lib/json.hpp"
#include "lib/session.hpp"
#include "results/bracket_view.hpp"

namespace tp {

enum class RunKind : std::uint8_t {
    Champion,      // won the final
    Next,          // alive with a game set
    Alive,         // alive in a bracket whose next game waits on other games
    Advanced,      // won a bracket; the next stage hasn't placed it yet
    WaitingField,  // out of its conference tournament, or never in one, before the field is set
    Eliminated,    // out of a national bracket
    MissedField,   // the field is set without it
};

struct PostseasonRun {
    RunKind kind = RunKind::WaitingField;
    std::optional<std::string> bracket;  // the deepest bracket it played in
    std::optional<std::string> by;       // who beat it last, when out
    std::string opponent;                // Next: the school it meets
    bool home = false;                   // Next
    std::int64_t game_id = 0;            // Next
    std::uint32_t w = 0;                 // Alive: its record in the bracket
    std::uint32_t l = 0;
};

// None before any bracket exists.
std::optional<PostseasonRun> postseason_run(std::span<const BracketView> brackets,
                                            std::int64_t program);

// Whether Play Next Game has a game of the program's to stop at.
bool has_game_to_play(const std::optional<PostseasonRun>& run);

json::Value postseason_run_json(const std::optional<PostseasonRun>& run);

// ---- Command -----------------------------------------------------------------

// {"run": the user's run or null, "has_game": Play Next Game's condition}.
Result<json::Value> postseason_run_command(OpenSave& save);

}  // namespace tp
