// The development views.
#include "roster/development_report.hpp"

#include <fmt/format.h>

#include <span>
#include <tuple>

#include "engine/offseason/growth.hpp"
#include "engine/ratings.hpp"
#include "store/game_row.hpp"
#include "world/people.hpp"
#include "world/roster.hpp"

namespace tp {
namespace {

// player_history takes its starting point from the first row, so the order by year is needed for a
// right result, not just for display.
constexpr std::string_view kHistory =
    "SELECT year, ovr_before, ovr_after FROM development WHERE player_id = ?1 ORDER BY year";

// Program and status come from the player's row as it stands now, not as it was when he developed,
// so a player who has since changed programs is listed under the new one. development_report reads
// the columns by number, 0 to 9 in this order. Players with an equal gain come in no fixed order.
constexpr std::string_view kReport =
    "SELECT p.id, p.first_name, p.last_name, p.position, p.hs_class, p.potential, d.ovr_before, "
    "d.ovr_after, d.ratings_before, d.ratings_after "
    "FROM development d JOIN players p ON p.id = d.player_id "
    "WHERE d.year = ?1 AND p.program_id = ?2 AND p.status = ?3 "
    "ORDER BY d.ovr_after - d.ovr_before DESC";

}  // namespace

// An empty decode becomes nullopt, so callers can tell an unusable record from real ratings.
std::optional<RatingMap> rating_map_of_record(std::span<const std::uint8_t> record) {
    const auto named = ratings_of_record(record);
    if (named.empty()) return std::nullopt;
    RatingMap out;
    for (const auto& [name, points] : named)
        out.emplace(name, points);
    return out;
}

double expected_gain(std::string_view potential) {
    const auto grade = parse_grade(potential);
    if (!grade) return 0.0;
    // The grade with value 0 promises the most and each later one half a point less. With five
    // grades, for example, value 1 would give (5 - 1) * 0.5 = 2.0.
    return (kGradeCount - static_cast<int>(*grade)) * 0.5;
}

std::optional<std::tuple<std::int64_t, std::int32_t, std::int32_t>> next_development_row(
    Stmt& rows, std::optional<Error>& error) {
    // Keeps each check below to one line: it stores the failure for the caller and yields the same
    // empty result as the end of the rows.
    auto fail = [&](Error e) {
        error = std::move(e);
        return std::nullopt;
    };
    auto more = rows.step();
    if (!more) return fail(more.error());
    // The normal end leaves `error` untouched, which is the only thing that sets it apart from a
    // failure.
    if (!*more) return std::nullopt;
    auto id = rows.get<std::int64_t>(0);
    if (!id) return fail(id.error());
    auto a = rows.get<std::int32_t>(1);
    if (!a) return fail(a.error());
    auto b = rows.get<std::int32_t>(2);
    if (!b) return fail(b.error());
    return std::tuple{*id, *a, *b};
}

// Turns n rows into n + 1 points: the state before the first development, then the state after
// each one.
Result<std::vector<HistoryPoint>> player_history(Sql& db, std::int64_t player_id) {
    using Row = std::tuple<std::int64_t, std::int32_t, std::int32_t>;
    Stmt s = TP_TRY(db.prepare(kHistory));
    TP_TRY(s.bind(player_id));
    std::vector<Row> rows;
    std::optional<Error> failed;
    while (auto row = next_development_row(s, failed))
        rows.push_back(*row);
    // The loop above ends in the same way on a failure as at the last row. Without this check a
    // history cut short would pass as complete.
    if (failed) return std::unexpected(std::move(*failed));
    std::vector<HistoryPoint> out;
    if (rows.empty()) return out;
    // A row of year y is the offseason after season y: its after-state is
    // season y + 1.
    out.push_back({std::get<0>(rows.front()), std::get<1>(rows.front())});
    // Rows of 2030 with 60 to 64 and 2031 with 64 to 67 give the points 2030: 60, 2031: 64 and
    // 2032: 67. The before value of later rows is not used, so a change made between two
    // developments shows only in the next after value.
    for (const auto& [year, before, after] : rows)
        out.push_back({year + 1, after});
    return out;
}

Result<std::vector<DevelopmentReportRow>> development_report(Sql& db, std::int64_t program_id,
                                                             std::int64_t year) {
    // Runs before the query because that filters on the same status column; a failure here ends
    // the report instead of leaving it to the filter.
    TP_TRY(check_player_statuses(db, program_id));
    Stmt s = TP_TRY(db.prepare(kReport));
    // The order of the arguments fills ?1, ?2 and ?3 of kReport.
    TP_TRY(s.bind(year, program_id, PlayerStatus::Rostered));
    std::vector<DevelopmentReportRow> out;
    while (TP_TRY(s.step())) {
        DevelopmentReportRow r;
        r.player_id = TP_TRY(s.get<std::int64_t>(0));
        r.name = fmt::format("{} {}", TP_TRY(s.get<std::string>(1)), TP_TRY(s.get<std::string>(2)));
        // The report shows what developed; a damaged position is no reason to hide it.
        r.position = parse_position(TP_TRY(s.get<std::string>(3))).value_or(Position::DH);
        // The class is worked out for the year of the report, so an older year shows the class he
        // had then.
        r.class_label = std::string(college_class(year, TP_TRY(s.get<std::int64_t>(4))));
        r.potential = TP_TRY(s.get<std::string>(5));
        r.expected = expected_gain(r.potential);
        r.ovr_before = TP_TRY(s.get<std::int32_t>(6));
        r.ovr_after = TP_TRY(s.get<std::int32_t>(7));
        // An unreadable record becomes an empty map, not an error. The player stays in the report
        // with his overall values, and the loop below finds no ratings to list.
        const RatingMap before =
            rating_map_of_record(TP_TRY(s.get<std::vector<std::uint8_t>>(8))).value_or(RatingMap{});
        const RatingMap after =
            rating_map_of_record(TP_TRY(s.get<std::vector<std::uint8_t>>(9))).value_or(RatingMap{});
        // Walks the names of his position and not the maps, so the ratings come in the order of
        // rating_names and stored names outside it are left out. A position that fell back to DH
        // is listed by the names for DH.
        for (std::string_view name : rating_names(r.position)) {
            const auto b = before.find(name);
            const auto a = after.find(name);
            // A change needs both ends, so a rating found in only one of the two records is
            // skipped and not shown as a rise from 0.
            if (b == before.end() || a == after.end()) continue;
            r.ratings.push_back({std::string(name), b->second, a->second});
        }
        out.push_back(std::move(r));
    }
    return out;
}

json::Value history_point_json(const HistoryPoint& point) {
    json::Value v = json::Object{};
    v.add("year", point.year);
    v.add("ovr", point.ovr);
    return v;
}

json::Value development_report_row_json(const DevelopmentReportRow& r) {
    json::Value v = json::Object{};
    v.add("player_id", r.player_id);
    v.add("name", r.name);
    v.add("position", position_text(r.position));
    v.add("class", r.class_label);
    v.add("potential", r.potential);
    v.add("ovr_before", r.ovr_before);
    v.add("ovr_after", r.ovr_after);
    v.add("expected", r.expected);
    // An array of objects keeps the order set in development_report. It is written even when
    // empty, so the "ratings" key is always there.
    json::Array ratings;
    ratings.reserve(r.ratings.size());
    for (const RatingChange& c : r.ratings) {
        json::Value o = json::Object{};
        o.add("name", c.name);
        o.add("before", c.before);
        o.add("after", c.after);
        ratings.push_back(std::move(o));
    }
    v.add("ratings", json::Value(std::move(ratings)));
    return v;
}

// A player with no development rows gives an empty array, not an error.
Result<json::Value> player_history_command(OpenSave& save, std::int64_t player_id) {
    json::Array out;
    for (const HistoryPoint& p : TP_TRY(player_history(save.conn, player_id)))
        out.push_back(history_point_json(p));
    return json::Value(std::move(out));
}

Result<json::Value> development_report_command(OpenSave& save, std::int64_t program_id) {
    // The year comes from the save, so the list is empty until development rows of that year
    // exist.
    const GameRow game = TP_TRY(load_game_row(save.conn));
    json::Array out;
    for (const DevelopmentReportRow& r :
         TP_TRY(development_report(save.conn, program_id, game.year)))
        out.push_back(development_report_row_json(r));
    return json::Value(std::move(out));
}

}  // namespace tp
