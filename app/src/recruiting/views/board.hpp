// The recruit board: one row per recruit of the open class as the user's
// program sees him (what it knows of him, his interest in it, its place in
// his race and its nearest rival, its pitches to him, how he fits its
// roster, and on signing day its place in his line). Built once for each
// state of the save and kept in its cache; reads only. Whole, or as the page its screen shows: one
// tab, filtered, searched and sorted as the screen does it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/recruiting/commitments.hpp"
#include "engine/recruiting/fog.hpp"
#include "engine/types.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "recruiting/signing/signing.hpp"
#include "recruiting/world/needs.hpp"
#include "recruiting/world/world.hpp"

namespace tp {

// The recruits a program sees without scouting: the nearest first, as many
// as its staff's scouting and its recruiting budget reach.
Result<std::uint64_t> program_scouting_total(Sql& db, std::int64_t program_id);
Result<std::set<std::int64_t>> coverage_set(Sql& db, const RecruitingWorld& world,
                                            std::size_t program,
                                            std::span<const std::int64_t> national_ranks);

struct PitchTotals {
    std::uint32_t pitches = 0;
    std::int32_t gained = 0;
    std::uint32_t busts = 0;
};

// Everything a board row reads besides the world, read once per request.
struct BoardInputs {
    std::size_t user = 0;  // the user's program in the world
    std::int32_t week = 0;
    std::set<std::int64_t> scouted;
    std::set<std::int64_t> pitched_this_week;
    std::map<std::int64_t, PitchTotals> totals;
    std::set<std::int64_t> favorites;
    std::optional<CommitmentState> signing;  // the signing week only
    std::vector<std::int64_t> national;      // per class index
    std::vector<std::int64_t> position;      // per class index
    std::set<std::int64_t> coverage;
    SignedCounts signed_counts{};
};

// None when the save has no program or the world lacks it.
Result<std::optional<BoardInputs>> load_board_inputs(Sql& db, const RecruitingWorld& world);

struct RecruitRow {
    std::int64_t id = 0;
    std::string first_name;
    std::string last_name;
    Position position = Position::C;
    std::string hometown;
    std::string home_state;
    std::uint8_t stars = 0;
    std::optional<Window> ovr;
    std::optional<std::string> potential;
    bool scouted = false;
    std::int32_t interest = 0;
    std::uint64_t rank = 1;
    bool pitched_this_week = false;
    PitchTotals pitches;
    bool favorite = false;
    std::optional<std::string> signed_with;
    std::optional<std::int64_t> signed_program;  // not shown; whose signee he is
    bool leading = false;
    std::optional<SigningLine> line;
    std::int64_t national_rank = 0;
    std::int64_t position_rank = 0;
    std::int32_t miles = 0;
    std::uint64_t depth = 0;
    double need = 0.0;
    std::optional<std::string> rival;
    std::int32_t margin = 0;
    std::int32_t gap = 0;
};

RecruitRow board_row(const RecruitingWorld& world, const BoardInputs& inputs, std::size_t recruit);

// The whole board in class order; empty without a program.
Result<std::vector<RecruitRow>> recruit_board_rows(Sql& db);

json::Value recruit_row_json(const RecruitRow& row);

// The page of the board its screen shows: the rows of one tab ("all",
// "favorites", "scouted", "unscouted", "pitched", "leading", "signed" (the
// signees of `program`, the user's program when none), "unsigned") that pass
// the filters (positions, stars, the user's rank or on
// signing day his place in line at most `reach`, within `range` miles, the
// need, and the search in the names and home ignoring case and accents; 0
// and empty keep all), in the board's order or sorted by one column (equal
// rows keep the board's order), `limit` rows from the `offset`-th.
struct BoardView {
    std::string tab = "all";
    std::vector<Position> positions = {};
    std::optional<std::uint8_t> stars = {};
    std::uint64_t reach = 0;
    std::uint64_t range = 0;
    std::string need = "all";  // "all", "high" or "med"
    std::string search = {};
    std::optional<std::string> sort = {};  // a column key of the board
    bool desc = true;
    std::uint64_t offset = 0;
    std::uint64_t limit = 400;
    std::optional<std::int64_t> program = {};
};

json::Decoded<BoardView> deserialize_board_view(const json::Value& v);

// Commands
// Without a view the whole board in class order; with one {"rows", "total"
// (the rows of the tab that pass), "all" (the class), "offset" (the page's
// first row, the last page when asked past the end), "counts" (per tab, the
// rows that pass the filters), "signing" (on signing day the unsigned rows
// the user leads or waits on with a pitch or a star; else empty)}.
Result<json::Value> recruits_command(OpenSave& save, std::optional<BoardView> view);

}  // namespace tp

namespace tp::json {

template <>
struct Decode<BoardView> {
    static Decoded<BoardView> read(const Value& v) { return deserialize_board_view(v); }
};

}  // namespace tp::json
