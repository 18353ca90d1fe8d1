/*
 * Joins this year's roster, last year's stat lines and the card in force by player id.
 * preview_roster first builds two maps, one of the players on the roster and one of last season's
 * lines, and the helpers that fill departures, card slots and breakouts read from them, so both
 * must be complete before those helpers run. An id with a line but no roster entry is a player who
 * left; that one test decides both the departures and the share of wins above replacement that
 * stays. The JSON writers reshape finished values and read nothing from the save.
 */
#include "previews/preview_roster.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "engine/ratings.hpp"
#include "lib/stored_range.hpp"
#include "lineup/lineup_view.hpp"
#include "lineup/team_sheets.hpp"
#include "roster/development_report.hpp"
#include "store/game_row.hpp"
#include "world/people.hpp"
#include "world/roster.hpp"

namespace tp {

namespace {

// Two queries splice this list in at different places, at column 0 for departures and column 5 for
// newcomers, and stored_overall is told where it starts. Reordering the names changes which value
// read_ratings finds in which column.
constexpr std::string_view kRatingColumns =
    "contact, power, eye, speed, c_glove, if_glove, of_glove, arm, "
    "stamina, fastball, offspeed, control, iq";

// Looks a player up by id alone, with no test of program or status, because the players it is used
// for are no longer on this roster.
constexpr std::string_view kDeparted =
    "SELECT first_name || ' ' || last_name, position, hs_class FROM players WHERE id = ?1";

// Keeps only players whose overall went up, so the list can hold fewer than three or none. The
// order is by size of gain, not final rating: 60 to 66 comes before 70 to 74, and equal gains go
// to the lower id.
constexpr std::string_view kBreakouts =
    "SELECT d.player_id, d.ovr_before, d.ovr_after FROM development d "
    "JOIN players p ON p.id = d.player_id "
    "WHERE d.year = ?1 AND p.program_id = ?2 AND p.status = ?3 "
    "AND d.ovr_after > d.ovr_before "
    "ORDER BY d.ovr_after - d.ovr_before DESC, d.player_id LIMIT 3";

// Position k in the card's rotation is shown under day k, and the length of this array caps how
// many starters are listed.
constexpr std::array<std::string_view, 4> kStaffDays = {"Fri", "Sat", "Sun", "Tue"};

struct LastLine {
    std::string text;
    double war = 0.0;
};

// Rates a player from his stored ratings at his listed position; the ratings
// start at column `first` of the row.
Result<std::int32_t> stored_overall(const Stmt& row, int first, Position position) {
    const std::vector<std::int32_t> points = TP_TRY(read_ratings(row, first, position));
    return overall_rating(position, points);
}

}  // namespace

std::string hitter_season_text(const BattingTotals& t) {
    const double avg = t.ab == 0 ? 0.0 : static_cast<double>(t.h) / static_cast<double>(t.ab);
    std::string a = fmt::format("{:.3f}", avg);
    // Only a leading zero is dropped, so a perfect average still reads 1.000.
    if (a.starts_with("0")) a.erase(0, 1);
    return fmt::format("{} · {} HR · {} RBI", a, t.hr, t.rbi);
}

// An earned run average is per nine innings, which is 27 outs, so it comes straight from outs: 6
// earned runs in 47 outs is 162 / 47, or 3.45.
std::string pitcher_season_text(const PitchingTotals& t) {
    const double era =
        t.outs == 0 ? 0.0 : static_cast<double>(t.er) * 27.0 / static_cast<double>(t.outs);
    // The digit after the point is leftover outs, not a decimal fraction: 47 outs is 15 full
    // innings and 2 outs, written 15.2.
    const std::string ip = fmt::format("{}.{}", t.outs / 3, t.outs % 3);
    if (t.sv >= 5) return fmt::format("{:.2f} ERA · {} IP · {} SV", era, ip, t.sv);
    return fmt::format("{:.2f} ERA · {} IP · {} SO", era, ip, t.so);
}

namespace {

struct Rostered {
    std::string class_label;
    Position position;
    std::string name;
};

using RosteredMap = std::map<std::int64_t, Rostered>;
using LastLines = std::map<std::int64_t, LastLine>;

// Departures: last season's players no longer on the roster, most wins
// above replacement first.
Result<std::vector<PreviewPlayer>> read_departures(Sql& db, std::int64_t year,
                                                   const LastLines& last,
                                                   const RosteredMap& rostered) {
    std::vector<PreviewPlayer> out;
    // Both statements are prepared once and reused for each departed player, which is why each is
    // reset before the next id is bound.
    Stmt who = TP_TRY(db.prepare(kDeparted));
    Stmt rated =
        TP_TRY(db.prepare(fmt::format("SELECT {} FROM players WHERE id = ?1", kRatingColumns)));
    for (const auto& [id, line] : last) {
        if (rostered.contains(id)) continue;
        who.reset();
        TP_TRY(who.bind(id));
        // A player with a stat line must still have a row in the players table even after leaving.
        // If he has none, the save is reported as damaged and no shorter list is returned.
        if (!TP_TRY(who.step()))
            return std::unexpected(Error::damaged(fmt::format("player {} is missing", id)));
        PreviewPlayer p;
        p.id = id;
        p.name = TP_TRY(who.get<std::string>(0));
        p.position = TP_TRY(stored_position(TP_TRY(who.get<std::string>(1))));
        // The class is worked out for last year, the season the shown line belongs to.
        p.class_label = std::string(college_class(year - 1, TP_TRY(who.get<std::int64_t>(2))));
        rated.reset();
        TP_TRY(rated.bind(id));
        if (!TP_TRY(rated.step()))
            return std::unexpected(Error::damaged(fmt::format("player {} is missing", id)));
        p.ovr = TP_TRY(stored_overall(rated, 0, p.position));
        p.line = line.text;
        p.war = line.war;
        out.push_back(std::move(p));
    }
    // Dereferencing war relies on the loop above having set it for each entry. The order matters
    // beyond display, since the outlook takes the first departure as the top one.
    std::ranges::stable_sort(out, [](const PreviewPlayer& a, const PreviewPlayer& b) {
        if (*a.war != *b.war) return *a.war > *b.war;
        return a.id < b.id;
    });
    return out;
}

// Newcomers: this year's freshmen on the roster, best first.
Result<std::vector<Newcomer>> read_newcomers(Sql& db, std::int64_t program_id, std::int64_t year) {
    std::vector<Newcomer> out;
    Stmt fresh = TP_TRY(db.prepare(fmt::format(
        "SELECT id, first_name || ' ' || last_name, position, stars, potential, {} FROM players "
        "WHERE program_id = ?1 AND status = ?3 AND hs_class = ?2",
        kRatingColumns)));
    // A freshman of this year finished high school the year before, so for 2030 the query wants
    // hs_class 2029. Values bind by number: ?2 is the class and ?3 the status, though ?3 comes
    // first in the SQL text.
    TP_TRY(fresh.bind(program_id, year - 1, PlayerStatus::Rostered));
    while (TP_TRY(fresh.step())) {
        Newcomer n;
        n.id = TP_TRY(fresh.get<std::int64_t>(0));
        n.name = TP_TRY(fresh.get<std::string>(1));
        n.position = TP_TRY(stored_position(TP_TRY(fresh.get<std::string>(2))));
        // A null star rating stays empty. A stored one is checked against the range 1 to 5, and a
        // failed check ends the whole read.
        if (const auto stars = TP_TRY(fresh.get<std::optional<std::int64_t>>(3)))
            n.stars = TP_TRY(stored_within<std::int32_t>("players.stars", *stars, 1, 5));
        n.potential = TP_TRY(fresh.get<std::string>(4));
        // The ratings follow id, name, position, stars and potential, so they begin at column 5.
        // Adding a column before them means changing this number too.
        n.ovr = TP_TRY(stored_overall(fresh, 5, n.position));
        out.push_back(std::move(n));
    }
    std::ranges::stable_sort(out, [](const Newcomer& a, const Newcomer& b) {
        if (a.ovr != b.ovr) return a.ovr > b.ovr;
        return a.id < b.id;
    });
    return out;
}

// The card in force as the preview shows it: the lineup in batting order,
// then the weekend and midweek starters, the setup man and the closer.
void preview_card_slots(const CardInForce& in_force, const RosteredMap& rostered,
                        const LastLines& last, PreviewRoster& out) {
    const Card& card = in_force.card;
    // Position and overall come from the caller, because a card slot can put a player somewhere
    // other than his listed position. Someone on the card but not on the roster gets an empty name
    // and the class "--". Without a line from last season war stays empty and the text depends on
    // the class.
    auto player = [&](std::int64_t id, Position position, std::int32_t ovr) {
        PreviewPlayer p;
        p.id = id;
        p.position = position;
        p.ovr = ovr;
        const auto r = rostered.find(id);
        p.name = r == rostered.end() ? "" : r->second.name;
        p.class_label = r == rostered.end() ? "--" : r->second.class_label;
        if (const auto l = last.find(id); l != last.end()) {
            p.line = l->second.text;
            p.war = l->second.war;
        } else {
            p.line = p.class_label == "FR" ? "Freshman" : "Did not play";
        }
        return p;
    };
    // Rates the hitter at the slot's position. The index test keeps positions outside the hitter
    // range from reading past the array; those, and ids not among the card's hitters, give 0.
    auto hitter_ovr = [&](std::int64_t id, Position at) {
        for (const Hitter& h : in_force.roster.hitters)
            if (h.id == id && index_of(at) < kHitterPositionCount)
                return hitter_overalls(h)[static_cast<std::size_t>(index_of(at))];
        return std::int32_t{0};
    };
    // Starting and relief overalls, or zeros for a pitcher off the roster.
    auto pitcher_ovr = [&](std::int64_t id) {
        for (const Pitcher& p : in_force.roster.pitchers)
            if (p.id == id) return pitcher_overalls(p);
        return std::array<std::int32_t, 2>{};
    };

    for (std::size_t k = 0; k < card.order.size(); ++k) {
        const Slot& s = card.order[k];
        out.lineup.push_back({std::to_string(k + 1), player(s.player_id, s.position,
                                                            hitter_ovr(s.player_id, s.position))});
    }
    // A rotation of five shows its first four starters, and one of three stops at Sunday.
    const std::size_t starters = std::min(card.rotation.size(), kStaffDays.size());
    for (std::size_t k = 0; k < starters; ++k) {
        const std::int64_t id = card.rotation[k];
        out.staff.push_back(
            {std::string(kStaffDays[k]), player(id, Position::SP, pitcher_ovr(id)[0])});
    }
    // Either role may be unfilled, and then its entry is left out, not shown blank.
    for (const auto& [slot, id] : {std::pair{"SU", card.setup}, std::pair{"CL", card.closer}}) {
        if (!id) continue;
        out.staff.push_back({slot, player(*id, Position::RP, pitcher_ovr(*id)[1])});
    }
}

// The roster's biggest risers of the offseason that just ended, which is
// filed under last year.
Result<std::vector<Breakout>> read_breakouts(Sql& db, std::int64_t program_id, std::int64_t year,
                                             const RosteredMap& rostered) {
    std::vector<Breakout> out;
    Stmt risers = TP_TRY(db.prepare(kBreakouts));
    TP_TRY(risers.bind(year - 1, program_id, PlayerStatus::Rostered));
    std::optional<Error> failed;
    // next_development_row yields nothing both when the rows run out and when a read fails;
    // `failed` tells the two apart. It has to be checked after the loop, or a broken read would
    // pass for a short list.
    while (const auto row = next_development_row(risers, failed)) {
        const auto& [id, before, after] = *row;
        Breakout b{id, "", Position::DH, before, after};
        if (const auto r = rostered.find(id); r != rostered.end()) {
            b.name = r->second.name;
            b.position = r->second.position;
        }
        out.push_back(std::move(b));
    }
    if (failed) return std::unexpected(std::move(*failed));
    return out;
}

}  // namespace

Result<PreviewRoster> preview_roster(Sql& db, std::int64_t program_id, std::int64_t year) {
    const ProgramRoster roster = TP_TRY(load_roster_rows(db, program_id, year));
    // Lines come from the year before while the roster is this year's; that offset is what makes
    // the comparison of the two maps show who left.
    const TeamSeasonLines lines = TP_TRY(program_season_lines(db, program_id, year - 1));
    // The card and the ratings alone: a player's overall is his stored
    // ratings' whatever his rest, so the lineup screen's day is not worked out.
    const CardInForce in_force = TP_TRY(card_in_force(db, program_id));

    RosteredMap rostered;
    for (const RosterRow& r : roster.rows)
        rostered[r.id] = {r.class_label, r.position, r.first_name + " " + r.last_name};

    PreviewRoster out;
    // Counted by class label alone, so an older player who sat out last season still counts as
    // returning.
    for (const RosterRow& r : roster.rows)
        if (r.class_label != "IN" && r.class_label != "FR") ++out.returning;

    // Last season's lines; a two-way player ends with his pitching.
    LastLines last;
    for (const SeasonBattingLine& b : lines.batting)
        last[b.player_id] = {hitter_season_text(b.totals), b.war};
    // Runs after the batting loop because the assignment replaces the whole entry, wins above
    // replacement as well as text.
    for (const SeasonPitchingLine& p : lines.pitching)
        last[p.player_id] = {pitcher_season_text(p.totals), p.war};

    // With 20 wins in all and 12 from players still here, the share is 0.6. Departed players can
    // sum below zero, as when 12 returning wins meet a total of 10; the ratio of 1.2 is then
    // clamped to 1.
    double total = 0.0;
    double back = 0.0;
    for (const auto& [id, line] : last) {
        total += line.war;
        if (rostered.contains(id)) back += line.war;
    }
    // Half a win or less says too little to split.
    if (total > 0.5) out.war_returning = std::clamp(back / total, 0.0, 1.0);

    out.departures = TP_TRY(read_departures(db, year, last, rostered));
    out.newcomers = TP_TRY(read_newcomers(db, program_id, year));
    preview_card_slots(in_force, rostered, last, out);
    out.breakouts = TP_TRY(read_breakouts(db, program_id, year, rostered));
    return out;
}

json::Value preview_player_json(const PreviewPlayer& p) {
    json::Value v = json::Object{};
    v.add("id", p.id);
    v.add("name", p.name);
    v.add("position", position_text(p.position));
    v.add("class", p.class_label);
    v.add("ovr", p.ovr);
    v.add("line", p.line);
    v.add("war", p.war);
    return v;
}

// Serves lineup and staff alike; the slot text tells them apart, "1" being a batting place and
// "Fri" or "CL" a pitching role.
json::Value preview_slots_json(const std::vector<PreviewSlot>& slots) {
    json::Array out;
    for (const PreviewSlot& s : slots) {
        json::Value v = json::Object{};
        v.add("slot", s.slot);
        v.add("player", preview_player_json(s.player));
        out.push_back(std::move(v));
    }
    return out;
}

// No class is written, since read_newcomers selects a single high school class.
json::Value newcomers_json(const std::vector<Newcomer>& rows) {
    json::Array out;
    for (const Newcomer& n : rows) {
        json::Value v = json::Object{};
        v.add("id", n.id);
        v.add("name", n.name);
        v.add("position", position_text(n.position));
        v.add("ovr", n.ovr);
        v.add("stars", n.stars);
        v.add("potential", n.potential);
        out.push_back(std::move(v));
    }
    return out;
}

// Writes both ratings and not the gain, keeping the order of biggest rise first.
json::Value breakouts_json(const std::vector<Breakout>& rows) {
    json::Array out;
    for (const Breakout& b : rows) {
        json::Value v = json::Object{};
        v.add("id", b.id);
        v.add("name", b.name);
        v.add("position", position_text(b.position));
        v.add("before", b.before);
        v.add("after", b.after);
        out.push_back(std::move(v));
    }
    return out;
}

}  // namespace tp
