/*
 * Writes the Game Day view as JSON, working from the outside in: the view calls on the live state,
 * the state on its teams, and a team on its batting and pitching lines. Each helper builds a fresh
 * value from a const reference and shares nothing with the others. Optional values that are
 * missing are written as null instead of being left out, so their keys are there for the reader in
 * every answer. The keys come out in the order of the add calls, so moving a call changes the
 * text.
 */
#include "gameday/view_json.hpp"

#include <fmt/format.h>

#include <utility>

#include "results/plays_json.hpp"
#include "store/action_json.hpp"
#include "store/side_json.hpp"
#include "world/roster.hpp"

namespace tp {

namespace {

// Copies the values in their own order into an array; an empty range gives an empty array, not
// null.
template <class Range>
json::Value ints(const Range& values) {
    json::Array out;
    for (const auto v : values)
        out.emplace_back(v);
    return out;
}

// A list of id and odds pairs rather than an object keyed by id, so the order of the entries
// survives.
json::Value odds_entries(const std::vector<PlayerOdds>& entries) {
    json::Array out;
    out.reserve(entries.size());
    for (const PlayerOdds& e : entries) {
        json::Value o = json::Object{};
        o.add("id", e.id);
        o.add("odds", odds_to_json(e.odds));
        out.push_back(std::move(o));
    }
    return out;
}

json::Value batting_line(const BattingLine& l) {
    json::Value o = json::Object{};
    o.add("player_id", l.id);
    o.add("position", position_text(l.position));
    // Null stands for a player who started; a text appears only for one who came in some other
    // way.
    o.add("entered",
          l.entered == Entered::Started ? json::Value() : json::Value(entered_text(l.entered)));
    // The first entry alone names std::pair, and the list takes its type from it, so the counts
    // after it are held in the type of l.pa. A new count goes in as another pair, at the place
    // where its key should appear.
    for (const auto& [key, count] : {std::pair{"pa", l.pa},
                                     {"ab", l.ab},
                                     {"r", l.r},
                                     {"h", l.h},
                                     {"doubles", l.doubles},
                                     {"triples", l.triples},
                                     {"hr", l.hr},
                                     {"rbi", l.rbi},
                                     {"bb", l.bb},
                                     {"so", l.so},
                                     {"hbp", l.hbp},
                                     {"sb", l.sb},
                                     {"cs", l.cs},
                                     {"sf", l.sf},
                                     {"sh", l.sh},
                                     {"fo", l.fo},
                                     {"po", l.po},
                                     {"a", l.a},
                                     {"e", l.e}})
        o.add(key, count);
    o.add("oaa", l.oaa);
    o.add("rng", l.rng);
    o.add("arm", l.arm);
    o.add("frm", l.frm);
    o.add("fld", l.fld);
    return o;
}

json::Value pitching_line(const PitchingLine& l) {
    json::Value o = json::Object{};
    o.add("player_id", l.id);
    o.add("started", l.started);
    // Built like the batting list: the type of l.outs sets the type for the counts that follow.
    // Innings are not worked out here; the reader gets outs, so 17 outs is written as 17 and means
    // five innings and two outs.
    for (const auto& [key, count] : {std::pair{"outs", l.outs},
                                     {"bf", l.bf},
                                     {"pitches", l.pitches},
                                     {"h", l.h},
                                     {"r", l.r},
                                     {"er", l.er},
                                     {"bb", l.bb},
                                     {"so", l.so},
                                     {"hbp", l.hbp},
                                     {"hr", l.hr}})
        o.add(key, count);
    o.add("def", l.def);
    // Null for a pitcher without a decision, so a reader tests for null and not for a word meaning
    // none.
    o.add("decision",
          l.decision == Decision::None ? json::Value() : json::Value(decision_text(l.decision)));
    return o;
}

// The parts are built as locals first and then moved into the object, so no add may use lineup,
// pitcher, batting or pitching a second time.
json::Value team_state(const LiveTeam& t) {
    json::Array lineup;
    for (const LiveSpot& s : t.lineup) {
        json::Value spot = json::Object{};
        spot.add("id", s.id);
        spot.add("position", position_text(s.position));
        lineup.push_back(std::move(spot));
    }
    json::Value pitcher = json::Object{};
    pitcher.add("id", t.pitcher.id);
    pitcher.add("pitches", t.pitcher.pitches);
    pitcher.add("limit", t.pitcher.limit);
    pitcher.add("fatigue", t.pitcher.fatigue);

    json::Array batting;
    for (const BattingLine& l : t.batting)
        batting.push_back(batting_line(l));
    json::Array pitching;
    for (const PitchingLine& l : t.pitching)
        pitching.push_back(pitching_line(l));

    json::Value o = json::Object{};
    o.add("lineup", std::move(lineup));
    // The cast hands json::Value a plain unsigned number, whatever integer type the field has.
    o.add("up", static_cast<unsigned>(t.up));
    o.add("pitcher", std::move(pitcher));
    o.add("bench", ints(t.bench));
    o.add("bullpen", ints(t.bullpen));
    o.add("runs", t.runs);
    o.add("hits", t.hits);
    o.add("errors", t.errors);
    o.add("innings", ints(t.innings));
    o.add("batting", std::move(batting));
    o.add("pitching", std::move(pitching));
    return o;
}

// Two keys differ from their fields: play is written as "at" and side as "team". Renaming a field
// is harmless, but changing a key changes what the reader has to look for.
json::Value substitution(const SubEvent& s) {
    json::Value o = json::Object{};
    o.add("at", static_cast<std::uint64_t>(s.play));
    o.add("inning", static_cast<unsigned>(s.inning));
    o.add("top", s.top);
    o.add("team", static_cast<unsigned>(s.side));
    o.add("kind", sub_kind_text(s.kind));
    o.add("player_in", s.player_in);
    o.add("player_out", s.player_out);
    position_field_json(o, "position", s.position);
    return o;
}

json::Value team_sheet(const TeamSheet& t) {
    json::Value o = json::Object{};
    o.add("program_id", t.program_id);
    o.add("school", t.school);
    o.add("nickname", t.nickname);
    // Writes into the same object, so the colors come after the nickname and before the record.
    colors_json(o, t.colors);
    o.add("w", t.w);
    o.add("l", t.l);
    return o;
}

// The id is not part of the sheet; game_day_view_to_json uses it as the key the sheet is stored
// under.
json::Value player_sheet(const PlayerSheet& s) {
    json::Value o = json::Object{};
    o.add("name", s.name);
    o.add("last", s.last);
    o.add("face_key", s.face_key);
    o.add("class", s.year_class);
    o.add("listed", position_text(s.listed));
    o.add("hand", hand_text(s.hand));
    o.add("ratings", ints(s.ratings));
    o.add("ovr", ints(s.ovr));
    // The test asks whether a condition is present, not whether it is above zero: a condition of 0
    // is written as 0, a missing one as null. The limit below follows the same rule.
    o.add("condition",
          s.condition ? json::Value(static_cast<unsigned>(*s.condition)) : json::Value());
    o.add("readiness", s.readiness ? readiness_to_json(*s.readiness) : json::Value());
    o.add("limit", s.limit ? json::Value(*s.limit) : json::Value());
    o.add("batting", s.batting);
    o.add("pitching", s.pitching);
    return o;
}

}  // namespace

json::Value odds_to_json(const ExpectedRates& odds) {
    json::Value o = json::Object{};
    o.add("reach", odds.reach);
    o.add("k", odds.k);
    o.add("hr", odds.hr);
    return o;
}

// Used for the "state" part of the view, and can be called on its own since it needs nothing but
// the state.
json::Value live_state_to_json(const LiveState& state) {
    json::Array bases;
    // An empty base is written as null so that a runner's place in the array still tells his base.
    // With player 41 on the second base and no one else on, the array begins null, 41.
    for (const auto& runner : state.bases)
        bases.push_back(runner ? json::Value(*runner) : json::Value());
    json::Array subs;
    for (const SubEvent& s : state.subs)
        subs.push_back(substitution(s));
    json::Array calls;
    for (const PlateCall c : state.calls)
        calls.emplace_back(plate_call_text(c));

    json::Value o = json::Object{};
    o.add("inning", static_cast<unsigned>(state.inning));
    o.add("top", state.top);
    o.add("outs", static_cast<unsigned>(state.outs));
    o.add("over", state.over);
    o.add("bases", std::move(bases));
    // The place in the array is the team's number, so the two calls must keep this order.
    o.add("teams", json::Array{team_state(state.teams[0]), team_state(state.teams[1])});
    o.add("plays", plays_to_json(state.plays));
    o.add("subs", std::move(subs));
    o.add("calls", std::move(calls));
    // Advice and current odds become null when there are none, whereas the bench and bullpen odds
    // below become empty arrays.
    o.add("advice", state.advice ? action_to_json(*state.advice) : json::Value());
    o.add("odds", state.odds ? odds_to_json(*state.odds) : json::Value());
    o.add("bench_odds", odds_entries(state.bench_odds));
    o.add("pen_odds", odds_entries(state.pen_odds));
    return o;
}

json::Value game_day_view_to_json(const GameDayView& view) {
    // JSON object keys are text, so the number 41 becomes the key "41". A reader has to turn the
    // ids found in the lineup, bench or bases into text before looking up a sheet.
    json::Value players = json::Object{};
    for (const auto& [id, sheet] : view.players)
        players.add(fmt::format("{}", id), player_sheet(sheet));
    json::Array card;
    for (const CardSlot& s : view.card) {
        json::Value slot = json::Object{};
        slot.add("player_id", s.player_id);
        slot.add("position", position_text(s.position));
        card.push_back(std::move(slot));
    }

    json::Value o = json::Object{};
    o.add("game_id", view.game_id);
    o.add("started", view.started);
    o.add("stage", stage_text(view.stage));
    o.add("week", view.week);
    o.add("weekday", view.weekday);
    o.add("user_side", static_cast<unsigned>(view.user_side));
    // The sheets sit at the same places, 0 and 1, as in the view; the game state has a "teams"
    // array of its own with the live figures.
    o.add("teams", json::Array{team_sheet(view.teams[0]), team_sheet(view.teams[1])});
    o.add("players", std::move(players));
    o.add("state", live_state_to_json(view.state));
    o.add("starters", ints(view.starters));
    o.add("card", std::move(card));
    o.add("start_odds", odds_entries(view.start_odds));
    o.add("bat_odds", odds_entries(view.bat_odds));
    return o;
}

// The text form of the same value, for callers that don't need to build it into a larger one.
std::string game_day_view_json(const GameDayView& view) {
    return json::write(game_day_view_to_json(view));
}

}  // namespace tp
