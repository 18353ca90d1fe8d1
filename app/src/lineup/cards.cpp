/*
 * Loads rosters and lineup cards from the save and checks cards against rosters. Player rows
 * become hitters and pitchers in id order, and the rows of two tables are gathered into one card
 * per program. Checking a card turns its player ids into indices in the roster's vectors, so a
 * checked card holds only together with the roster it was checked against, in unchanged order.
 * load_valid_cards joins the two sides and keeps the cards that pass.
 */
#include "lineup/cards.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "store/game_row.hpp"
#include "world/people.hpp"
#include "world/rostered.hpp"

namespace tp {

namespace {

// The order of these names is the order of the ratings array in Hitter, since read_points fills it
// by place; the pitching list below does the same for Pitcher.
constexpr std::string_view kHittingColumns =
    "contact, power, eye, speed, c_glove, if_glove, of_glove, arm";
constexpr std::string_view kPitchingColumns = "stamina, fastball, offspeed, control, iq";

// Column places in the roster query.
constexpr int kBatsColumn = 3;
constexpr int kThrowsColumn = 4;
// The five columns before it take places 0 to 4, the eight hitting columns 5 to 12 and the five
// pitching columns 13 to 17. A rating added to the hitting list moves the pitching start as well.
constexpr int kCardFirstHittingColumn = 5;
constexpr int kCardFirstPitchingColumn = 13;

constexpr std::uint8_t kMaxRestLine = 100;

// The whole league reads every row in one pass; one program reads through
// its own index.
std::string program_filter(std::optional<std::int64_t> program_id) {
    // Both forms mention ?1, so the caller binds the same optional either way; an empty one is
    // bound as NULL and lets every row through.
    return program_id ? "program_id = ?1" : "?1 IS NULL";
}

// One program reads through its own index; the whole league program by
// program through the same index, since a pass over the table would visit
// every departed player of every past year. A rostered player without a
// program has no place in the map: the read in one pass refuses him.
Result<std::string> roster_query(Sql& db, std::optional<std::int64_t> program_id) {
    // Each form of the query gives these columns in this order and takes the program as ?1 and the
    // status as ?2, so load_roster_players binds and reads them all alike.
    constexpr std::string_view kColumns = "id, program_id, position, bats, throws";
    if (program_id)
        return fmt::format(
            "SELECT {}, {}, {} FROM players WHERE status = ?2 AND program_id = ?1 ORDER BY id",
            kColumns, kHittingColumns, kPitchingColumns);
    // The join below would pass over a player without a program in silence, since NULL matches no
    // owner.
    if (TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM players WHERE program_id IS NULL AND "
                            "status = ?1)",
                            PlayerStatus::Rostered)))
        return fmt::format(
            "SELECT {}, {}, {} FROM players WHERE status = ?2 AND ?1 IS NULL ORDER BY id", kColumns,
            kHittingColumns, kPitchingColumns);
    // In SQLite a CROSS JOIN keeps the tables in the written order, so owners stays the outer
    // loop. This form has no ORDER BY; the caller sorts.
    return fmt::format(
        "{}SELECT p.id, p.program_id, p.position, p.bats, p.throws, {}, {} FROM owners o CROSS "
        "JOIN players p ON p.program_id = o.id AND p.status = ?2 WHERE ?1 IS NULL",
        kPlayerOwners, kHittingColumns, kPitchingColumns);
}

Result<Position> read_position_column(const Stmt& row, int column) {
    return stored_position(TP_TRY(row.get<std::string>(column)));
}

// Stored hands are "L", "R" or "S"; anything else reads as right-handed.
Result<Hand> read_hand_column(const Stmt& row, int column) {
    // A failed read passes its error on; only a text that was really read can fall through to
    // right-handed.
    auto text = row.get<std::string>(column);
    if (!text) return std::unexpected(std::move(text.error()));
    if (*text == "L") return Hand::L;
    if (*text == "S") return Hand::S;
    return Hand::R;
}

// Stored tenths become points, unrounded.
template <std::size_t N>
Result<std::array<double, N>> read_points(const Stmt& row, int first_column) {
    // A stored 655 becomes 65.5.
    std::array<double, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] =
            static_cast<double>(TP_TRY(row.get<std::int64_t>(first_column + static_cast<int>(i)))) /
            10.0;
    return out;
}

// The index is a place in the vector as it stands now, so reordering the vector afterwards would
// make it name another player.
template <class T>
std::optional<std::size_t> first_index_of(const std::vector<T>& players, std::int64_t id) {
    const auto it =
        std::find_if(players.begin(), players.end(), [id](const T& p) { return p.id == id; });
    if (it == players.end()) return std::nullopt;
    return static_cast<std::size_t>(it - players.begin());
}

Error card_refusal(std::string_view text) {
    return Error::fixed(text);
}

}  // namespace

Result<RosterMap> load_roster_players(Sql& db, std::optional<std::int64_t> program_id) {
    // Comes before the query, whose status filter would simply skip a row with a status it doesn't
    // match.
    TP_TRY(check_player_statuses(db, program_id));
    const std::string sql = TP_TRY(roster_query(db, program_id));
    Stmt s = TP_TRY(db.prepare(sql));
    TP_TRY(s.bind(program_id, PlayerStatus::Rostered));

    RosterMap out;
    while (TP_TRY(s.step())) {
        const auto id = TP_TRY(s.get<std::int64_t>(0));
        const auto program = TP_TRY(s.get<std::int64_t>(1));
        const Position listed = TP_TRY(read_position_column(s, 2));
        // The first player of a program makes its entry, so a program with no rostered player is
        // missing from the map.
        TeamRoster& roster = out[program];
        // The listed position alone decides the side, and only that side's hand and ratings are
        // read.
        if (is_hitter(listed)) {
            Hitter h;
            h.id = id;
            h.listed = listed;
            h.bats = TP_TRY(read_hand_column(s, kBatsColumn));
            h.ratings = TP_TRY(read_points<8>(s, kCardFirstHittingColumn));
            roster.hitters.push_back(h);
        } else {
            Pitcher p;
            p.id = id;
            p.listed = listed;
            p.throws = TP_TRY(read_hand_column(s, kThrowsColumn));
            p.ratings = TP_TRY(read_points<5>(s, kCardFirstPitchingColumn));
            roster.pitchers.push_back(p);
        }
    }
    // Each side in id order whatever order the rows came in.
    for (auto& [program, roster] : out) {
        // Checked cards point into these vectors by index, so the order must not depend on which
        // form of the query ran.
        std::ranges::sort(roster.hitters, {}, &Hitter::id);
        std::ranges::sort(roster.pitchers, {}, &Pitcher::id);
    }
    return out;
}

Result<CardMap> load_cards(Sql& db, std::optional<std::int64_t> program_id) {
    CardMap out;
    {
        // Sorting by slot matters: rotation and order are built by appending, so the row order
        // becomes the pitching and batting order.
        Stmt s = TP_TRY(db.prepare(
            fmt::format("SELECT program_id, kind, player_id, position FROM lineup_cards WHERE {} "
                        "ORDER BY program_id, kind, slot",
                        program_filter(program_id))));
        TP_TRY(s.bind(program_id));
        while (TP_TRY(s.step())) {
            // Either table can make a program's card, so one with only depth rows still gets a
            // card, with an empty order.
            Card& card = out[TP_TRY(s.get<std::int64_t>(0))];
            const std::string kind = TP_TRY(s.get<std::string>(1));
            const auto player = TP_TRY(s.get<std::int64_t>(2));
            if (kind == "rotation") {
                card.rotation.push_back(player);
            } else if (kind == "order") {
                card.order.push_back(Slot{player, TP_TRY(read_position_column(s, 3))});
            } else if (kind == "setup") {
                card.setup = player;
            } else {
                // Takes whatever kind the branches above leave, so a new kind needs its own branch
                // before this one.
                card.closer = player;
            }
        }
    }
    Stmt s = TP_TRY(db.prepare(
        fmt::format("SELECT program_id, position, player_id, rest_below FROM depth_charts WHERE {} "
                    "ORDER BY program_id, position",
                    program_filter(program_id))));
    TP_TRY(s.bind(program_id));
    while (TP_TRY(s.step())) {
        const auto program = TP_TRY(s.get<std::int64_t>(0));
        Depth depth;
        depth.position = TP_TRY(read_position_column(s, 1));
        depth.backup = TP_TRY(s.get<std::optional<std::int64_t>>(2));
        depth.rest_below = TP_TRY(s.get<std::uint8_t>(3));
        out[program].depth.push_back(depth);
    }
    return out;
}

// Gives pairs of hitter index and position in batting order. An unknown player is reported before
// any fault in the shape of the order, since the shape is checked on indices.
Result<Lineup> resolve_order(std::span<const Slot> order, const TeamRoster& roster) {
    // 1. Every batter is one of the roster's hitters; a pitcher is never found.
    Lineup out;
    out.reserve(order.size());
    for (const Slot& slot : order) {
        const auto hitter = first_index_of(roster.hitters, slot.player_id);
        if (!hitter)
            return std::unexpected(card_refusal("a player in the lineup isn't on the roster"));
        out.emplace_back(*hitter, slot.position);
    }

    // 2. Nine different hitters covering every position and DH.
    if (auto shape = validate_lineup(out); !shape)
        return std::unexpected(card_refusal(shape.error()));
    return out;
}

// The checks run in their numbered order and the first refusal ends them, so the order decides
// which message a card with several faults gets.
Result<CheckedCard> check_card(const Card& card, const TeamRoster& roster) {
    CheckedCard out;
    out.order = TP_TRY(resolve_order(card.order, roster));

    // 3. Four different starters from the roster's pitchers. A missing arm is
    // reported before a wrong count.
    constexpr std::string_view kFourStarters = "the rotation needs four starters";
    // With three starters, one of them unknown, the answer is that a starter isn't on the roster;
    // with three known ones it is that four are needed.
    if (card.rotation.empty()) return std::unexpected(card_refusal(kFourStarters));
    std::vector<std::size_t> rotation;
    rotation.reserve(card.rotation.size());
    for (const std::int64_t id : card.rotation) {
        const auto pitcher = first_index_of(roster.pitchers, id);
        if (!pitcher) return std::unexpected(card_refusal("a starter isn't on the roster"));
        rotation.push_back(*pitcher);
    }
    // The copy into out.rotation further down relies on this count.
    if (rotation.size() != kRotationSize) return std::unexpected(card_refusal(kFourStarters));
    for (std::size_t i = 0; i < rotation.size(); ++i)
        for (std::size_t j = i + 1; j < rotation.size(); ++j)
            if (rotation[i] == rotation[j])
                return std::unexpected(
                    card_refusal("a pitcher can only start once in the rotation"));
    std::copy(rotation.begin(), rotation.end(), out.rotation.begin());
    // Compares roster indices, not player ids, so the closer and the setup man are looked up
    // before they are tested.
    const auto starts = [&](std::size_t i) {
        return std::find(rotation.begin(), rotation.end(), i) != rotation.end();
    };

    // 4. The closer, then 5. the setup man: on the roster and out of the rotation.
    if (card.closer) {
        out.closer = first_index_of(roster.pitchers, *card.closer);
        if (!out.closer) return std::unexpected(card_refusal("the closer isn't on the roster"));
        if (starts(*out.closer))
            return std::unexpected(card_refusal("the closer can't also start"));
    }
    if (card.setup) {
        out.setup = first_index_of(roster.pitchers, *card.setup);
        if (!out.setup) return std::unexpected(card_refusal("the setup man isn't on the roster"));
        if (starts(*out.setup))
            return std::unexpected(card_refusal("the setup man can't also start"));
        // The setup man is known to be set here, so a card without a closer can't match.
        if (out.setup == out.closer)
            return std::unexpected(card_refusal("the setup man can't also close"));
    }

    // 6. The depth chart, spot by spot in the staff's fill order. A spot the
    // card leaves out has no entry; a backup who is gone or starts is none.
    if (card.depth.empty()) {
        // Only a card with no entries at all gets the automatic chart; a single entry is enough to
        // leave the other spots without one.
        out.depth = auto_depth_chart(roster.hitters, out.order);
        return out;
    }
    // The result follows kFillOrder whatever order the card lists its spots in. If a position is
    // listed twice, the first entry counts.
    for (const Position position : kFillOrder) {
        const auto entry = std::find_if(card.depth.begin(), card.depth.end(),
                                        [&](const Depth& d) { return d.position == position; });
        if (entry == card.depth.end()) continue;
        ResolvedDepth spot;
        spot.position = position;
        // A rest line of 120 is cut to 100 instead of refusing the card.
        spot.rest_below = std::min(entry->rest_below, kMaxRestLine);
        if (entry->backup) {
            const auto backup = first_index_of(roster.hitters, *entry->backup);
            const bool starts_today =
                backup && std::any_of(out.order.begin(), out.order.end(),
                                      [&](const LineupPair& p) { return p.first == *backup; });
            // The spot is kept with its rest line even when the backup is dropped, so a departed
            // backup doesn't cost the program its card. Anyone in the batting order counts as
            // starting, the DH too.
            if (backup && !starts_today) spot.backup = backup;
        }
        out.depth.push_back(spot);
    }
    return out;
}

Result<CheckedCardMap> load_valid_cards(Sql& db, const RosterMap& rosters) {
    // One program's caller reads only that program's rows; the answer is the same.
    const std::optional<std::int64_t> only =
        rosters.size() == 1 ? std::optional(rosters.begin()->first) : std::nullopt;
    const CardMap cards = TP_TRY(load_cards(db, only));
    CheckedCardMap out;
    for (const auto& [program, card] : cards) {
        const auto roster = rosters.find(program);
        if (roster == rosters.end()) continue;
        // A refused card is left out without its reason, and the program is then missing from the
        // result; only a failed load ends the whole call with an error.
        if (auto checked = check_card(card, roster->second))
            out.emplace(program, std::move(*checked));
    }
    return out;
}

}  // namespace tp
