// What the rest of the game keeps of a finished game: the score, the runs by
// half inning, every batting line in box-score order, every pitching line with
// the win, loss and save, and the play-by-play. finish_game turns the game
// record into it; the result owns everything and refers to nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sim/game.hpp"

namespace tp {

struct GameResult {
    std::array<std::vector<std::uint32_t>, 2> innings;
    std::array<std::vector<BattingLine>, 2> batting;    // box-score order
    std::array<std::vector<PitchingLine>, 2> pitching;  // order of appearance
    std::vector<PlayEvent> plays;
    std::array<std::uint32_t, 2> runs{};
    std::array<std::uint32_t, 2> hits{};
    std::array<std::uint32_t, 2> errors{};

    friend bool operator==(const GameResult&, const GameResult&) = default;
};

// Hands out the win, loss and save of a decided game (the sides' runs differ
// and a go-ahead run was scored). Deciding the same game again picks the same
// pitchers, so a live game can show its final before it is finished.
void decide_game(GameSim& game);

// Consumes a decided game: decide_game, then everything the result keeps.
GameResult finish_game(GameSim&& game);

// A side's lines by batting-order spot, and within a spot in order of entry.
std::vector<BattingLine> batting_lines(const FieldedTeam& team);

std::vector<PitchingLine> pitching_lines(const std::vector<PitcherStint>& stints);

// The away side's runs by half inning, a bar, then the home side's: "0,1,0|2,0".
std::string linescore_text(const GameResult& result);

}  // namespace tp
