/*
 * Builds both sides of a scheduled game from the save, and decodes the pregame pick that can alter
 * one of them. The rosters are loaded first, then the cards that belong to them, then the recent
 * pitching and batting both sides share through one DayContext. Each side is then built on its
 * own, with the pick applied where its program id matches. The first failure ends the work and is
 * handed back, so a caller gets two sides or none.
 */
#include "gameday/setup.hpp"

#include <algorithm>
#include <utility>

#include "engine/sim/day_side.hpp"
#include "engine/sim/manager.hpp"
#include "engine/stage.hpp"
#include "lineup/fatigue.hpp"
#include "store/game_row.hpp"
#include "store/json_fields.hpp"
#include "store/side_json.hpp"

namespace tp {

namespace {

constexpr std::string_view kNoRoster = "no roster";
constexpr std::string_view kNotOnRoster = "he isn't on your roster";

// The order as places in the roster's hitter list, checked as a lineup.
Result<Lineup> checked_order(const TeamRoster& roster, const std::vector<Slot>& order) {
    // A place is an index into roster.hitters, so the lineup holds good for this roster in this
    // order alone. A slot naming the third hitter in the list is stored as 2.
    Lineup lineup;
    for (const Slot& slot : order) {
        const auto it = std::find_if(roster.hitters.begin(), roster.hitters.end(),
                                     [&](const Hitter& h) { return h.id == slot.player_id; });
        if (it == roster.hitters.end()) return std::unexpected(Error::fixed(kNotOnRoster));
        lineup.emplace_back(static_cast<std::size_t>(it - roster.hitters.begin()), slot.position);
    }
    // The loop only turns ids into places; whether the slots together make a lineup is judged
    // here, and the answer's text goes on as a message.
    if (auto ok = validate_lineup(lineup); !ok)
        return std::unexpected(Error::message(std::move(ok.error())));
    return lineup;
}

Result<Side> build_team_side(std::int64_t program_id, const RosterMap& rosters,
                             const CheckedCardMap& cards, const DayContext& context,
                             const SidePick& pick) {
    const auto roster = rosters.find(program_id);
    if (roster == rosters.end()) return std::unexpected(Error::fixed(kNoRoster));
    // Without a pregame, or for the other program, both the order and the starter stay empty and
    // build_day_side gets no pick.
    const bool applies = pick.pregame && pick.program_id == program_id;

    std::optional<Lineup> order;
    if (applies && pick.pregame->order)
        order = TP_TRY(checked_order(roster->second, *pick.pregame->order));

    // A program without a card is no error: the empty optional goes on to the roster check and to
    // build_day_side.
    const auto found = cards.find(program_id);
    const std::optional<CheckedCard> card =
        found == cards.end() ? std::nullopt : std::optional(found->second);
    // The engine cannot field a roster short of a pitcher or nine hitters;
    // such a program has no team to send out.
    if (auto fielded = check_team_roster(roster->second, card); !fielded && !order)
        return std::unexpected(Error::fixed(kNoRoster));
    // A picked order lets a roster past the check above even when it failed, so a staff with no
    // pitchers has to be caught here.
    if (roster->second.pitchers.empty()) return std::unexpected(Error::fixed(kNoRoster));

    const std::optional<std::int64_t> starter =
        applies ? pick.pregame->starter : std::optional<std::int64_t>{};
    return build_day_side(roster->second, card, context, starter, order);
}

}  // namespace

Result<std::array<Side, 2>> build_game_sides(Sql& db, const ScheduledGame& game, std::int32_t day,
                                             const SidePick& pick) {
    const GameRow row = TP_TRY(load_game_row(db));
    RosterMap rosters;
    rosters.merge(TP_TRY(load_roster_players(db, game.away_id)));
    rosters.merge(TP_TRY(load_roster_players(db, game.home_id)));
    // Needs both rosters in the map already, as one call fetches the cards for the two programs.
    const CheckedCardMap cards = TP_TRY(load_valid_cards(db, rosters));

    DayContext context;
    // Pitching and batting are read from the same first day, recent_since(day), and within the
    // save's current year.
    context.recent_pitching = TP_TRY(load_recent_pitching(db, row.year, recent_since(day)));
    context.recent_batting = TP_TRY(hitter_condition(db, row.year, recent_since(day)));
    context.day = day;
    context.regular = game.stage == Stage::Regular;

    Side away = TP_TRY(build_team_side(game.away_id, rosters, cards, context, pick));
    Side home = TP_TRY(build_team_side(game.home_id, rosters, cards, context, pick));
    return std::array<Side, 2>{std::move(away), std::move(home)};
}

}  // namespace tp

namespace tp::json {

namespace {

Decoded<Slot> read_slot(const Value& v) {
    Slot s;
    const Field fields[] = {
        {"player_id", Presence::Required, into(s.player_id)},
        {"position", Presence::Required, gameday_json::read_into(s.position, read_position)},
    };
    if (auto err = read_record(v, Source::Value, "struct Slot", fields, UnknownKeys::Ignore))
        return std::unexpected(std::move(*err));
    return s;
}

Decoded<std::optional<std::vector<Slot>>> read_order(const Value& v) {
    // Null means no pick, while an empty array gives an order that is present with no slots, which
    // checked_order then passes to validate_lineup.
    if (v.is_null()) return std::optional<std::vector<Slot>>{};
    if (v.kind() != Kind::Array) return std::unexpected(invalid_type(v, "a sequence"));
    std::vector<Slot> out;
    for (const Value& item : v.as_array()) {
        auto s = read_slot(item);
        if (!s) return std::unexpected(std::move(s.error()));
        out.push_back(*s);
    }
    return std::optional(std::move(out));
}

}  // namespace

Decoded<Pregame> Decode<Pregame>::read(const Value& v) {
    Pregame p;
    const Field fields[] = {
        {"starter", Presence::Defaulted, into(p.starter)},
        {"order", Presence::Defaulted, gameday_json::read_into(p.order, read_order)},
    };
    // Text order: a key given twice is refused rather than overwritten.
    if (auto err = read_record(v, Source::Text, "struct Pregame", fields, UnknownKeys::Ignore))
        return std::unexpected(std::move(*err));
    return p;
}

}  // namespace tp::json
