/*
 * Assembles the lineup screen's data for one program and writes it as JSON. lineup_command finds
 * the user's program, build_lineup_model gathers everything into a LineupModel, and
 * lineup_model_json turns that into the answer. The model starts from the card in force, which is
 * the stored card if it passes its check and the staff's otherwise. It then settles a reference
 * day, sets readiness and condition for that day, and only afterwards copies the players into
 * rows. Engine results refer to players by index, cards by player id, and staff_card_ids and
 * depth_ids translate from the first to the second.
 */
#include "lineup/lineup_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/sim/manager.hpp"
#include "engine/sim/roster.hpp"
#include "engine/sim/staff.hpp"
#include "lineup/card_json.hpp"
#include "lineup/team_sheets.hpp"
#include "season/season_state.hpp"
#include "stats/team_lines.hpp"
#include "store/game_row.hpp"
#include "store/side_json.hpp"
#include "world/people.hpp"

namespace tp {

namespace {

// The span must hold at least N points, since exactly N are read without a length check.
template <std::size_t N>
std::array<std::int32_t, N> rounded_points(std::span<const double> points) {
    std::array<std::int32_t, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = round_points(points[i]);
    return out;
}

Result<std::map<std::int64_t, std::string>> load_names(Sql& db, std::int64_t program_id) {
    // Runs before the query filters on status, so an error from it ends the load before any name
    // is read.
    TP_TRY(check_player_statuses(db, program_id));
    Stmt s =
        TP_TRY(db.prepare("SELECT id, first_name || ' ' || last_name FROM players "
                          "WHERE program_id = ?1 AND status = ?2"));
    TP_TRY(s.bind(program_id, PlayerStatus::Rostered));
    std::map<std::int64_t, std::string> out;
    while (TP_TRY(s.step()))
        out.emplace(TP_TRY(s.get<std::int64_t>(0)), TP_TRY(s.get<std::string>(1)));
    return out;
}

// The program's next game; without one the league's next open day, and once
// the year is played out the day after its last games.
struct ReferenceDay {
    // Rest is worked out for this day in every case. next_game is either empty or equal to it, and
    // it stays empty when the day is only a stand-by for a program with no game left.
    std::int32_t day = 0;
    std::optional<std::int32_t> next_game;
};

// Tries three sources in turn and stops at the first that answers. Only the first belongs to the
// program itself, so only it fills next_game; the last always gives a day, 0 if nothing has been
// played this year.
Result<ReferenceDay> reference_day(Sql& db, std::int64_t year, std::int64_t program_id) {
    if (const auto next = TP_TRY(next_program_game(db, year, program_id)))
        return ReferenceDay{next->day, next->day};
    if (const auto open = TP_TRY(next_open_day(db, year))) return ReferenceDay{*open, std::nullopt};
    return ReferenceDay{TP_TRY(day_after_last_played(db, year)), std::nullopt};
}

// An id without a name gives an empty string, so a row is still built for that player.
std::string name_of(const std::map<std::int64_t, std::string>& names, std::int64_t id) {
    const auto it = names.find(id);
    return it == names.end() ? std::string() : it->second;
}

// A player without a season line gets a JSON null, which keeps the key present in his row.
json::Value value_or_null(const std::map<std::int64_t, json::Value>& lines, std::int64_t id) {
    const auto it = lines.find(id);
    return it == lines.end() ? json::Value() : it->second;
}

// The ratings are one sequence: the first four are shown as batting, the last four as fielding.
// Condition is copied as it stands, so it must already be set for the reference day.
HitterRow hitter_row(const Hitter& h, const std::map<std::int64_t, std::string>& names,
                     const SeasonLineMaps& lines) {
    HitterRow row;
    row.player_id = h.id;
    row.name = name_of(names, h.id);
    row.listed = h.listed;
    row.bats = h.bats;
    row.ovr_at = hitter_overalls(h);
    row.batting = rounded_points<4>(std::span(h.ratings).first<4>());
    row.fielding = rounded_points<4>(std::span(h.ratings).last<4>());
    row.stats = value_or_null(lines.batting, h.id);
    if (const auto it = lines.fielding.find(h.id); it != lines.fielding.end())
        row.fielding_stats = it->second;
    row.condition = h.condition;
    return row;
}

PitcherRow pitcher_row(const Pitcher& p, const std::map<std::int64_t, std::string>& names,
                       const SeasonLineMaps& lines) {
    PitcherRow row;
    row.player_id = p.id;
    row.name = name_of(names, p.id);
    row.listed = p.listed;
    const auto [sp, rp] = pitcher_overalls(p);
    row.sp = sp;
    row.rp = rp;
    row.pitching = rounded_points<5>(p.ratings);
    // Stamina is the first pitching rating, taken after rounding so that it matches the first
    // number of the pitching list.
    row.stamina = row.pitching[0];
    row.stats = value_or_null(lines.pitching, p.id);
    row.readiness = p.readiness;
    row.start_limit = starter_limit(p);
    row.relief_limit = relief_limit(p);
    return row;
}

template <std::size_t N>
json::Value int_numbers(const std::array<std::int32_t, N>& values) {
    return json::Array(values.begin(), values.end());
}

json::Value hitter_row_json(const HitterRow& r) {
    json::Value o = json::Object{};
    o.add("player_id", r.player_id);
    o.add("name", r.name);
    o.add("listed", position_text(r.listed));
    o.add("bats", hand_text(r.bats));
    o.add("ovr_at", int_numbers(r.ovr_at));
    o.add("batting", int_numbers(r.batting));
    o.add("fielding", int_numbers(r.fielding));
    o.add("stats", r.stats);
    o.add("fielding_stats", json::Array(r.fielding_stats.begin(), r.fielding_stats.end()));
    // The condition is an 8-bit value, a character type to C++; the cast makes sure it is written
    // as a number.
    o.add("condition", static_cast<unsigned>(r.condition));
    return o;
}

json::Value pitcher_row_json(const PitcherRow& r) {
    json::Value o = json::Object{};
    o.add("player_id", r.player_id);
    o.add("name", r.name);
    o.add("listed", position_text(r.listed));
    o.add("sp", r.sp);
    o.add("rp", r.rp);
    o.add("stamina", r.stamina);
    o.add("pitching", int_numbers(r.pitching));
    o.add("stats", r.stats);
    o.add("readiness", readiness_to_json(r.readiness));
    o.add("start_limit", r.start_limit);
    o.add("relief_limit", r.relief_limit);
    return o;
}

json::Value sit_json(const Sit& s) {
    json::Value o = json::Object{};
    o.add("player_id", s.player_id);
    o.add("replaced_by", s.replaced_by);
    o.add("position", position_text(s.position));
    return o;
}

// A fielding line as the player's own views write it: without his id and name.
json::Value fielding_json(const TeamFieldingRow& row) {
    json::Value o = json::Object{};
    add_fielding_figures(o, row);
    return o;
}

json::Value weekly_starts_json(const WeeklyStartsTable& table) {
    json::Array rows;
    rows.reserve(table.size());
    for (const auto& row : table)
        rows.emplace_back(json::Array(row.begin(), row.end()));
    return rows;
}

}  // namespace

// Batting and pitching keep one line per player, and emplace would keep the first if a player came
// up twice. Fielding can have several rows for one player, so those are collected in a list in the
// order the query gave them. Players without lines get no entry, which the row builders turn into
// null or an empty list.
Result<SeasonLineMaps> load_season_line_maps(Sql& db, std::int64_t program_id, std::int64_t year) {
    const TeamSeasonLines lines = TP_TRY(program_season_lines(db, program_id, year));
    SeasonLineMaps out;
    for (const SeasonBattingLine& line : lines.batting)
        out.batting.emplace(line.player_id, batting_line_json(line));
    for (const SeasonPitchingLine& line : lines.pitching)
        out.pitching.emplace(line.player_id, pitching_line_json(line));
    for (const TeamFieldingRow& row : lines.fielding)
        out.fielding[row.player_id].push_back(fielding_json(row));
    return out;
}

Card staff_card_ids(const TeamRoster& roster) {
    Card card;
    // Too few hitters leave the order and depth chart empty, but the pitching half of the card
    // below is still filled in.
    if (roster.hitters.size() >= kSpots) {
        const Lineup order = auto_lineup(roster.hitters);
        for (const auto& [hitter, position] : order)
            card.order.push_back(Slot{roster.hitters[hitter].id, position});
        card.depth = depth_ids(auto_depth_chart(roster.hitters, order), roster.hitters);
    }
    const std::vector<std::size_t> rotation = rotation_order(roster.pitchers);
    for (const std::size_t i : rotation)
        card.rotation.push_back(roster.pitchers[i].id);
    // The bullpen is worked out from the rotation, so the rotation has to be settled first. The
    // first of the bullpen becomes closer and the second setup man; with one reliever there is a
    // closer only, and with none both stay empty.
    const std::vector<std::size_t> bullpen = bullpen_order(roster.pitchers, rotation);
    if (!bullpen.empty()) card.closer = roster.pitchers[bullpen[0]].id;
    if (bullpen.size() > 1) card.setup = roster.pitchers[bullpen[1]].id;
    return card;
}

// Each backup index must refer to this same hitters list, as it is used without a range check. A
// spot without a backup stays without one.
std::vector<Depth> depth_ids(std::span<const ResolvedDepth> depth,
                             std::span<const Hitter> hitters) {
    std::vector<Depth> out;
    out.reserve(depth.size());
    for (const ResolvedDepth& d : depth) {
        Depth entry;
        entry.position = d.position;
        if (d.backup) entry.backup = hitters[*d.backup].id;
        entry.rest_below = d.rest_below;
        out.push_back(entry);
    }
    return out;
}

// Gives the roster and the card the program plays with today. A card that fails its check is
// dropped silently and the staff's is used, whereas a database error still ends the call. An empty
// `checked` therefore means that the card came from the staff.
Result<CardInForce> card_in_force(Sql& db, std::int64_t program_id) {
    RosterMap rosters = TP_TRY(load_roster_players(db, program_id));
    const auto found = rosters.find(program_id);
    if (found == rosters.end()) return std::unexpected(Error::fixed("no roster"));
    CardInForce out;
    out.roster = std::move(found->second);
    const CardMap stored = TP_TRY(load_cards(db, program_id));
    if (const auto it = stored.find(program_id); it != stored.end()) {
        if (auto c = check_card(it->second, out.roster)) {
            out.card = it->second;
            // The checked chart replaces the stored one, because the check may have removed
            // backups that cannot apply or filled in an empty chart. It must be read here, before
            // the next statement moves the checked card away.
            out.card.depth = depth_ids(c->depth, out.roster.hitters);
            out.checked = std::move(*c);
        }
    }
    if (!out.checked) out.card = staff_card_ids(out.roster);
    return out;
}

Result<LineupModel> build_lineup_model(Sql& db, std::int64_t program_id) {
    // 1. The roster, its names and the stored card as it checks today.
    CardInForce in_force = TP_TRY(card_in_force(db, program_id));
    // Both references point into in_force, so it has to live to the end of the function. Later
    // steps change the roster through the first one.
    TeamRoster& roster = in_force.roster;
    const std::optional<CheckedCard>& checked = in_force.checked;
    const auto names = TP_TRY(load_names(db, program_id));

    // 2. The staff's card beside the card in force.
    LineupModel model;
    model.custom = checked.has_value();
    // Without a valid stored card the card in force already is the staff's, so it is copied
    // instead of worked out again. The copy has to happen before the next line moves that card
    // out.
    model.auto_card = checked ? staff_card_ids(roster) : in_force.card;
    model.card = std::move(in_force.card);

    // 3. The reference day, and everybody's rest on it.
    const GameRow game = TP_TRY(load_game_row(db));
    const SeasonLineMaps lines = TP_TRY(load_season_line_maps(db, program_id, game.year));
    const ReferenceDay when = TP_TRY(reference_day(db, game.year, program_id));
    model.readiness_day = when.day;
    model.next_game_day = when.next_game;
    // The window is seven days long and includes the reference day: for day 10 it starts at day 4.
    const std::int64_t since = recent_since(when.day);
    const RecentPitching pitching = TP_TRY(load_recent_pitching(db, game.year, since));
    roster.pitchers = pitcher_readiness(roster.pitchers, pitching, when.day);
    const RecentBatting batting = TP_TRY(hitter_condition(db, game.year, since));

    // 4. Who the depth chart rests. A roster too short for the staff to field
    // and without a card of its own has no lineup, so nobody rests.
    const Lineup carded = card_order(checked, roster.hitters);
    if (carded.empty()) {
        set_hitter_condition(roster.hitters, batting, when.day);
    } else {
        // The returned hitters carry the day's condition and replace the roster's own. The carded
        // order was taken before this and is compared by index, so the engine's list must keep the
        // roster's sequence.
        DayLineup today = staff_card(roster.hitters, checked, batting, when.day);
        roster.hitters = std::move(today.hitters);
        // Sits are reported only when the program has a game to play; otherwise the list stays
        // empty although condition is still shown.
        if (when.next_game) model.sits = lineup_sits(carded, today.lineup, roster.hitters);
    }

    // 5. A row for every player.
    model.hitters.reserve(roster.hitters.size());
    // Rows copy their values, so they come last, once readiness and condition are final.
    for (const Hitter& h : roster.hitters)
        model.hitters.push_back(hitter_row(h, names, lines));
    model.pitchers.reserve(roster.pitchers.size());
    for (const Pitcher& p : roster.pitchers)
        model.pitchers.push_back(pitcher_row(p, names, lines));
    return model;
}

json::Value lineup_model_json(const LineupModel& m) {
    json::Array hitters, pitchers, sits;
    for (const HitterRow& r : m.hitters)
        hitters.push_back(hitter_row_json(r));
    for (const PitcherRow& r : m.pitchers)
        pitchers.push_back(pitcher_row_json(r));
    for (const Sit& s : m.sits)
        sits.push_back(sit_json(s));
    json::Value o = json::Object{};
    o.add("custom", m.custom);
    o.add("card", card_json(m.card));
    o.add("auto", card_json(m.auto_card));
    o.add("hitters", std::move(hitters));
    o.add("pitchers", std::move(pitchers));
    o.add("readiness_day", m.readiness_day);
    o.add("next_game_day", m.next_game_day);
    o.add("sits", std::move(sits));
    // This table does not come from the model and is the same whichever program is shown.
    o.add("weekly_starts", weekly_starts_json(weekly_starts_table()));
    return o;
}

// A save in which no program has been chosen yet is answered with a fixed message, so
// lineup_command stops before any roster is read.
Result<std::int64_t> user_program(Sql& db) {
    const GameRow game = TP_TRY(load_game_row(db));
    if (!game.user_program_id) return std::unexpected(Error::fixed("choose a program first"));
    return *game.user_program_id;
}

Result<json::Value> lineup_command(OpenSave& save) {
    const std::int64_t program = TP_TRY(user_program(save.conn));
    const LineupModel model = TP_TRY(build_lineup_model(save.conn, program));
    return lineup_model_json(model);
}

}  // namespace tp
