// The position board and position changes.
#include "roster/positions.hpp"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <tuple>

#include "engine/ratings.hpp"
#include "store/game_row.hpp"
#include "world/people.hpp"
#include "world/roster.hpp"

namespace tp {
namespace {

// Builds the position board for a program and year, and moves one player of the user's program to
// another position. The board merges three reads by player id: the roster rows, the year's
// position_changes and the year's training picks. relist_player runs its checks, updates players
// and position_changes, then calls build_position_board on the same connection before it commits,
// so its answer already shows the move. Both commands take the year and the program from the game
// row rather than from the caller, and turn the rows into JSON through position_board_json.
constexpr std::string_view kNoProgramForPositions = "choose a program first";

// The order here is the order of ovr_at for a hitter: index 0 is his overall at C, index 8 his
// overall at DH. Reordering the list changes what each number in the board's JSON means.
constexpr std::array<Position, kHitterPositionCount> kHitterGroup = {
    Position::C,    Position::First,  Position::Second, Position::Short, Position::Third,
    Position::Left, Position::Center, Position::Right,  Position::DH};
constexpr std::array<Position, 2> kPitcherGroup = {Position::SP, Position::RP};

std::vector<std::int32_t> overalls_across_group(Position listed,
                                                std::span<const std::int32_t> ratings) {
    std::vector<std::int32_t> out;
    // A generic lambda, because the two groups are arrays of different sizes and so of different
    // types.
    const auto add = [&](auto group) {
        for (Position p : group)
            out.push_back(overall_rating(p, ratings));
    };
    if (is_pitcher(listed))
        add(kPitcherGroup);
    else
        add(kHitterGroup);
    return out;
}

}  // namespace

Result<std::vector<BoardRow>> build_position_board(Sql& db, std::int64_t program_id,
                                                   std::int64_t year) {
    const ProgramRoster roster = TP_TRY(load_roster_rows(db, program_id, year));
    using Change = std::tuple<std::int64_t, std::string>;
    // Holds the opening position of players moved this year. The query covers every program, so
    // some entries may never be looked up; a player without an entry has not moved.
    std::map<std::int64_t, std::string> opening;
    for (auto& [player, from] : TP_TRY(db.all<Change>(
             "SELECT player_id, from_position FROM position_changes WHERE year = ?1", year)))
        opening.emplace(player, std::move(from));
    std::set<std::int64_t> trained;
    for (std::int64_t player : TP_TRY(
             db.all<std::int64_t>("SELECT DISTINCT player_id FROM training WHERE year = ?1", year)))
        trained.insert(player);

    std::vector<BoardRow> board;
    board.reserve(roster.rows.size());
    for (const RosterRow& r : roster.rows) {
        BoardRow b;
        b.id = r.id;
        b.name = r.first_name + " " + r.last_name;
        b.class_label = r.class_label;
        b.potential = r.potential;
        b.listed = r.position;
        auto from = opening.find(r.id);
        // With no change row the listed position is also the opening one. A player moved from
        // Short to Third has a row saying Short, so he shows listed Third and original Short.
        b.original = from == opening.end() ? r.position : TP_TRY(stored_position(from->second));
        // The group follows the listed position, which keeps the overalls within the ratings he
        // carries: nine values for a hitter, two for a pitcher.
        b.ovr_at = overalls_across_group(r.position, r.ratings);
        b.trained = trained.contains(r.id);
        board.push_back(std::move(b));
    }
    return board;
}

json::Value position_board_json(const std::vector<BoardRow>& board) {
    json::Array rows;
    rows.reserve(board.size());
    for (const BoardRow& b : board) {
        json::Value v = json::Object{};
        v.add("id", b.id);
        v.add("name", b.name);
        v.add("class", b.class_label);
        v.add("potential", b.potential);
        v.add("listed", position_text(b.listed));
        v.add("original", position_text(b.original));
        ratings_json(v, "ovr_at", b.ovr_at);
        v.add("trained", b.trained);
        rows.push_back(std::move(v));
    }
    return json::Value(std::move(rows));
}

Result<std::vector<BoardRow>> relist_player(Db& db, std::int64_t player_id,
                                            std::string_view position) {
    // Checks, writes and the board read back all sit in one transaction: a
    // refusal or a failed write leaves the save as it was.
    auto tx = TP_TRY(Transaction::begin(db));
    const GameRow game = TP_TRY(load_game_row(db));
    const auto target = parse_position(position);
    if (!target) return std::unexpected(Error::fixed("no such position"));
    if (game.phase != Phase::Preseason)
        return std::unexpected(Error::fixed("positions change in the preseason"));
    if (!game.user_program_id) return std::unexpected(Error::fixed(kNoProgramForPositions));
    const std::int64_t program_id = *game.user_program_id;

    using Player = std::tuple<std::string, std::int64_t>;
    // The program and the rostered status are part of the lookup, so an unknown id, another
    // program's player and a departed player all end in the same refusal below.
    const auto player = TP_TRY(
        db.maybe<Player>("SELECT position, hs_class FROM players WHERE id = ?1 AND program_id = ?2 "
                         "AND status = ?3",
                         player_id, program_id, PlayerStatus::Rostered));
    if (!player) return std::unexpected(Error::fixed("that player isn't on your roster"));
    const auto& [stored_text, hs_class] = *player;
    // Someone whose hs_class is the current year is already stored as rostered but has not arrived
    // yet, so he can't be moved.
    if (hs_class == game.year) return std::unexpected(Error::fixed("signees arrive next season"));
    const Position current = TP_TRY(stored_position(stored_text));
    if (is_pitcher(current) && !is_pitcher(*target))
        return std::unexpected(Error::fixed("pitchers move between SP and RP"));
    if (!is_pitcher(current) && is_pitcher(*target))
        return std::unexpected(Error::fixed("hitters can't move to the mound"));
    if (TP_TRY(db.one<bool>(
            "SELECT EXISTS (SELECT 1 FROM training WHERE player_id = ?1 AND year = ?2)", player_id,
            game.year)))
        return std::unexpected(
            Error::fixed("he's already been trained at his position this preseason"));

    // Asking for the position he already has writes nothing, but still passes the checks above and
    // answers the board.
    if (*target != current) {
        const std::string_view to = position_text(*target);
        // Example: Short to Second inserts a row with Short; Second to Third finds that row and
        // leaves it; Third to Short matches it and deletes it. The row must be read before it is
        // written, since it alone tells these cases apart.
        const auto from = TP_TRY(db.maybe<std::string>(
            "SELECT from_position FROM position_changes WHERE player_id = ?1 AND year = ?2",
            player_id, game.year));
        if (!from)
            TP_TRY(
                db.execute("INSERT INTO position_changes (player_id, year, from_position) "
                           "VALUES (?1, ?2, ?3)",
                           player_id, game.year, stored_text));
        else if (*from == to)
            TP_TRY(db.execute("DELETE FROM position_changes WHERE player_id = ?1 AND year = ?2",
                              player_id, game.year));
        TP_TRY(db.execute("UPDATE players SET position = ?1 WHERE id = ?2", to, player_id));
    }

    auto board = TP_TRY(build_position_board(db, program_id, game.year));
    // The board is built before this, so a failed read also undoes the move; if the commit fails,
    // the error is returned in place of the board.
    TP_TRY(tx.commit());
    return board;
}

Result<json::Value> position_board_command(OpenSave& save) {
    const GameRow game = TP_TRY(load_game_row(save.conn));
    if (!game.user_program_id) return std::unexpected(Error::fixed(kNoProgramForPositions));
    return position_board_json(
        TP_TRY(build_position_board(save.conn, *game.user_program_id, game.year)));
}

Result<json::Value> relist_player_command(OpenSave& save, std::int64_t player_id,
                                          std::string position) {
    return position_board_json(TP_TRY(relist_player(save.conn, player_id, position)));
}

}  // namespace tp
