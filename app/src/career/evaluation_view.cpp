// Ties the statements leave open are fixed here: offers of equal prestige
// lower program id first, invites read in conference id order before the
// stable sort by mean prestige.
#include "career/evaluation_view.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "budget/books_store.hpp"
#include "career/coach_points.hpp"
#include "career/evaluations.hpp"
#include "conferences/invites.hpp"
#include "engine/career/curves.hpp"
#include "engine/career/evaluation.hpp"
#include "engine/career/mandate.hpp"
#include "engine/finance/conference_payout.hpp"
#include "engine/postseason/finish.hpp"
#include "engine/rounding.hpp"
#include "store/game_row.hpp"
#include "store/offer_status.hpp"
#include "store/rules.hpp"
#include "world/directory.hpp"
#include "world/staff.hpp"

namespace tp {
namespace {

// Assembles the user's season evaluation as one JSON value: his grade and job security, the season
// behind them, job offers, conference invites and the year's coaching changes. evaluation first
// checks the phase, the program and its head coach, then finds the coach's evaluation of the year,
// whose program may differ from the one he coaches now. The evaluated program drives the season
// summary, the recent grades and the invites; the current one serves to find the coach, fill
// moved_to and recognize his own departure in the carousel. A failed read in any section fails the
// whole answer.
constexpr std::string_view kWrongPhase = "evaluations come with Season Review";
constexpr std::string_view kNoProgramToEvaluate = "choose a program first";
constexpr std::string_view kNoEvaluation = "no evaluation this season";
// Shown as the security before this season when he has no earlier evaluation at the program.
constexpr std::int32_t kUngradedSecurity = 50;
constexpr double kTravelBase = 60000.0;
constexpr double kTravelPerMile = 250.0;

// The select lists here are read by position into the Row tuples further down, so the two must
// change together.
constexpr std::string_view kEvaluationRow =
    "SELECT program_id, expectation, score, recruiting, class_rank, expected_class_rank, grade, "
    "security, seasons, outcome, points FROM evaluations WHERE coach_id = ?1 AND year = ?2";
constexpr std::string_view kSeasonSummary =
    "SELECT p.school, s.w, s.l, s.rpi_rank, s.finish FROM seasons s JOIN programs p ON p.id = "
    "s.program_id WHERE s.program_id = ?1 AND s.year = ?2";
// Newest first, which evaluation relies on when it takes the second row as the previous season.
// The year limit keeps out later evaluations, and the program filter keeps out his grades from
// other jobs.
constexpr std::string_view kRecentGrades =
    "SELECT grade, security FROM evaluations WHERE coach_id = ?1 AND program_id = ?2 AND year <= "
    "?3 ORDER BY year DESC LIMIT 4";
// Seasons and evaluations are left joins, so an offer still appears when its program has no season
// row (0 wins, 0 losses, finish 'none') or no departure that year. The test against the kept
// outcome sits in the join condition; in the WHERE clause it would drop offers whose outcome is
// null.
constexpr std::string_view kOffers =
    "SELECT o.program_id, p.school, p.nickname, k.abbrev, p.prestige, COALESCE(s.w, 0), "
    "COALESCE(s.l, 0),\nCOALESCE(s.finish, 'none'), e.outcome, o.status\n"
    "FROM job_offers o JOIN programs p ON p.id = o.program_id JOIN conferences k ON k.id = "
    "p.conference_id\nLEFT JOIN seasons s ON s.program_id = o.program_id AND s.year = o.year\n"
    "LEFT JOIN evaluations e ON e.program_id = o.program_id AND e.year = o.year AND e.outcome != "
    "?2\nWHERE o.year = ?1 ORDER BY p.prestige DESC, o.program_id";
constexpr std::string_view kInvites =
    "SELECT i.conference_id, k.abbrev, k.name, i.from_conference_id, i.swap_id, p.school, "
    "i.exit_fee, i.status\nFROM conference_invites i JOIN conferences k ON k.id = i.conference_id "
    "JOIN programs p ON p.id = i.swap_id\nWHERE i.year = ?1 AND i.program_id = ?2 ORDER BY "
    "i.conference_id";
// Takes every evaluation of the year that did not end with the coach kept, plus the user's own
// when its program is not the one he holds now. That second case is the only way a kept outcome
// gets in.
constexpr std::string_view kCarousel =
    "SELECT e.program_id, p.school, p.prestige, k.first_name || ' ' || k.last_name, e.seasons, "
    "e.outcome, e.coach_id = ?2, e.coach_id\nFROM evaluations e JOIN programs p ON p.id = "
    "e.program_id JOIN coaches k ON k.id = e.coach_id\nWHERE e.year = ?1 AND (e.outcome != ?4 "
    "OR (e.coach_id = ?2 AND e.program_id IS NOT ?3))\nORDER BY p.prestige DESC, p.school";

// Going through the enum means a stored text that does not parse is shown as the word for
// Finish::None, not passed on raw.
std::string_view finish_word(std::string_view stored) {
    return finish_text(parse_finish(stored).value_or(Finish::None));
}

// An empty list answers 0: the divisor is held at 1 or more, so there is no division by zero.
double mean_prestige(std::span<const InviteProgram> members) {
    double sum = 0.0;
    for (const InviteProgram& p : members)
        sum += static_cast<double>(p.prestige);
    return sum / static_cast<double>(std::max<std::size_t>(members.size(), 1));
}

std::vector<InviteProgram> members_of(std::span<const InviteProgram> programs,
                                      std::int64_t conference_id) {
    std::vector<InviteProgram> out;
    for (const InviteProgram& p : programs)
        if (p.conference_id == conference_id) out.push_back(p);
    return out;
}

// Keeps the sort key beside the finished entry, so sorting need not read the prestige back out of
// the JSON.
struct PricedInvite {
    double prestige = 0.0;
    json::Value entry;
};

}  // namespace

// A fixed base plus a rate per mile of mean distance: 400 miles gives 400 * 250 + 60000 = 160000.
std::int64_t travel_cost(const InviteProgram& program, std::span<const InviteProgram> members) {
    return round_saturating(mean_distance_miles(program, members) * kTravelPerMile + kTravelBase);
}

Result<json::Value> load_offers(Sql& db, std::int64_t year) {
    // Team ratings come from the program directory, read once and indexed by id; an offer whose
    // program is not in it shows a rating of 0.
    std::map<std::int64_t, std::int32_t> ratings;
    for (const DirectoryProgram& p : TP_TRY(program_directory(db)))
        ratings[p.id] = p.team_ovr;
    using Row =
        std::tuple<std::int64_t, std::string, std::string, std::string, std::int64_t, std::int64_t,
                   std::int64_t, std::string, std::optional<EvaluationOutcome>, OfferStatus>;
    json::Array out;
    for (const auto& [id, school, nickname, abbrev, prestige, w, l, finish, outcome, status] :
         TP_TRY(db.all<Row>(kOffers, year, EvaluationOutcome::Kept))) {
        const auto rating = ratings.find(id);
        json::Value v = json::Object{};
        v.add("program_id", id);
        v.add("school", school);
        v.add("nickname", nickname);
        v.add("conference", abbrev);
        v.add("prestige", prestige);
        v.add("team_ovr", rating == ratings.end() ? 0 : rating->second);
        v.add("w", w);
        v.add("l", l);
        v.add("finish", finish_word(finish));
        // A program opens by its coach's firing unless he retired; the
        // outcome is none when no evaluation of the year says which.
        v.add("opened", outcome == EvaluationOutcome::Retired ? "retired" : "fired");
        v.add("status", to_stored_text(status));
        out.push_back(std::move(v));
    }
    return json::Value(std::move(out));
}

// Compares each invite with staying put. Payout and travel are worked out once for the home
// conference and once per invite, with the user's program standing in for the one it would swap
// with.
Result<json::Value> load_invites_view(Sql& db, std::int64_t year, std::int64_t program_id) {
    const Rules rules = TP_TRY(load_rules(db));
    const auto moved = TP_TRY(last_conference_move(db, program_id, year));
    std::optional<std::int64_t> next;
    // A move blocks the next one for five years, and next holds the first open year. After a move
    // in 2030, next is 2035 when asked in 2033 and is empty from 2035 on.
    if (moved && *moved + 5 > year) next = *moved + 5;

    using Row = std::tuple<std::int64_t, std::string, std::string, std::int64_t, std::int64_t,
                           std::string, std::int64_t, OfferStatus>;
    auto rows = TP_TRY(db.all<Row>(kInvites, year, program_id));
    // The stored fee is replaced in place by what stored_exit_fee makes of it, which is why rows
    // is not const. A fee it refuses ends the view before anything is priced.
    for (Row& row : rows)
        std::get<6>(row) = TP_TRY(stored_exit_fee(std::get<6>(row)));
    std::vector<InviteProgram> programs = TP_TRY(load_invite_programs(db));

    // Price on the layout from before an accepted invite, so taking one
    // changes no figure on the page.
    const auto accepted = std::find_if(rows.begin(), rows.end(), [](const Row& r) {
        return std::get<7>(r) == OfferStatus::Accepted;
    });
    if (accepted != rows.end()) {
        const auto& [to, a, n, from, swap, s, fee, st] = *accepted;
        // Undoes the swap in the local copy only. If program 12 moved from conference 3 to 5 in
        // exchange for program 40, then 12 is put back in 3 and 40 in 5; the save is not touched.
        for (InviteProgram& p : programs) {
            if (p.id == program_id)
                p.conference_id = from;
            else if (p.id == swap)
                p.conference_id = to;
        }
    }
    // Looked up after the swap is undone, so its conference is the one from before the move. It
    // points into programs, which must not grow or shrink from here on.
    const auto me = std::find_if(programs.begin(), programs.end(),
                                 [&](const InviteProgram& p) { return p.id == program_id; });
    if (me == programs.end()) return std::unexpected(Error::damaged("no such program"));

    // Every invite row carries the conference it would take him from, so the first one settles the
    // home conference; without invites it is the one he is in.
    const std::int64_t home = rows.empty() ? me->conference_id : std::get<3>(rows.front());
    const std::string from =
        TP_TRY(db.one<std::string>("SELECT abbrev FROM conferences WHERE id = ?1", home));
    const std::vector<InviteProgram> home_members = members_of(programs, home);
    const std::int64_t current_payout = conference_payout(mean_prestige(home_members));
    const std::int64_t current_travel = travel_cost(*me, home_members);

    std::vector<PricedInvite> priced;
    for (const auto& [conference, abbrev, name, from_id, swap, swap_school, fee, status] : rows) {
        const std::vector<InviteProgram> members = members_of(programs, conference);
        // The conference as it would be after the swap: the partner goes out and the user's
        // program comes in, so its size stays the same when the partner is a member.
        std::vector<InviteProgram> joined;
        for (const InviteProgram& p : members)
            if (p.id != swap) joined.push_back(p);
        joined.push_back(*me);
        // The prestige shown and sorted by is that of the conference as it stands, while payout
        // uses the one after the swap. With members at 50, 60 and 70, a partner at 50 and the user
        // at 80, it shows 60 but pays on (60 + 70 + 80) / 3 = 70.
        const double prestige = mean_prestige(members);
        json::Value v = json::Object{};
        v.add("conference_id", conference);
        v.add("abbrev", abbrev);
        v.add("name", name);
        v.add("members", static_cast<std::uint64_t>(members.size()));
        v.add("prestige", prestige);
        v.add("payout", conference_payout(mean_prestige(joined)));
        v.add("current_payout", current_payout);
        v.add("travel", travel_cost(*me, joined));
        v.add("current_travel", current_travel);
        v.add("exit_fee", fee);
        v.add("swap_id", swap);
        v.add("swap_school", swap_school);
        v.add("status", to_stored_text(status));
        priced.push_back({prestige, std::move(v)});
    }
    std::stable_sort(
        priced.begin(), priced.end(), [](const PricedInvite& a, const PricedInvite& b) {
            // strong_order gives a total order over doubles, so the sort's ordering rules hold for
            // any value; asking for greater puts the highest prestige first.
            return std::strong_order(a.prestige, b.prestige) == std::strong_ordering::greater;
        });
    json::Array invites;
    for (PricedInvite& p : priced)
        invites.push_back(std::move(p.entry));

    json::Value v = json::Object{};
    // Invites count as on only when the league allows them and its promotion setting is 0.
    v.add("on", rules.conference_invites && rules.promotion == 0);
    v.add("next", next);
    v.add("champion", TP_TRY(won_conference(db, program_id, year)));
    v.add("from", from);
    v.add("invites", json::Value(std::move(invites)));
    return v;
}

Result<json::Value> load_carousel(Sql& db, std::int64_t year, std::int64_t coach_id,
                                  std::int64_t user_program) {
    using Row = std::tuple<std::int64_t, std::string, std::int64_t, std::string, std::int64_t,
                           EvaluationOutcome, bool, std::int64_t>;
    json::Array out;
    for (const auto& [program, school, prestige, name, seasons, outcome, yours, coach] :
         TP_TRY(db.all<Row>(kCarousel, year, coach_id, user_program, EvaluationOutcome::Kept))) {
        // The order of the tests matters: a kept outcome reaches this point only on the user's own
        // row, which means he took another job. Of the rest, a retirement is named and everything
        // else reads as fired.
        const std::string_view departure = yours && outcome == EvaluationOutcome::Kept ? "left"
                                           : outcome == EvaluationOutcome::Retired     ? "retired"
                                                                                       : "fired";
        json::Value v = json::Object{};
        v.add("program_id", program);
        v.add("school", school);
        v.add("prestige", prestige);
        v.add("coach_id", coach);
        v.add("coach", name);
        v.add("seasons", seasons);
        v.add("departure", departure);
        v.add("yours", yours);
        out.push_back(std::move(v));
    }
    return json::Value(std::move(out));
}

Result<json::Value> evaluation(Sql& db) {
    // 1-3. Season Review, a program, its head coach.
    const GameRow game = TP_TRY(load_game_row(db));
    // These refusals are ordinary answers to a player who asks too early or has no team, and they
    // come before the larger reads.
    if (game.phase != Phase::PostseasonWrap) return std::unexpected(Error::fixed(kWrongPhase));
    if (!game.user_program_id) return std::unexpected(Error::fixed(kNoProgramToEvaluate));
    const std::int64_t user_program = *game.user_program_id;
    const auto coach = TP_TRY(head_coach_id(db, user_program));
    if (!coach) return std::unexpected(Error::fixed(kNoProgramToEvaluate));
    const std::int64_t year = game.year;

    // 4. The league.
    const Rules rules = TP_TRY(load_rules(db));
    // Held at 0 or more before the cast, as a negative number would turn into a huge unsigned one.
    const auto programs = static_cast<std::uint64_t>(
        std::max<std::int64_t>(TP_TRY(db.one<std::int64_t>("SELECT COUNT(*) FROM programs")), 0));

    // 5. His evaluation of the year, wherever he coaches now.
    using EvalRow = std::tuple<std::int64_t, double, double, std::optional<double>,
                               std::optional<std::int64_t>, std::optional<std::int64_t>, double,
                               std::int32_t, std::int64_t, EvaluationOutcome, std::int32_t>;
    // Looked up by coach and year without the program, so the evaluation is still found after he
    // has accepted another job.
    const auto row = TP_TRY(db.maybe<EvalRow>(kEvaluationRow, *coach, year));
    if (!row) return std::unexpected(Error::fixed(kNoEvaluation));
    const auto& [program, expectation, score, recruiting, class_rank, expected_class_rank, grade,
                 security, seasons, outcome, points] = *row;

    // 6-7. The season and the grades behind his security.
    using SummaryRow = std::tuple<std::string, std::int64_t, std::int64_t,
                                  std::optional<std::int64_t>, std::string>;
    const auto [school, w, l, rpi, finish] =
        TP_TRY(db.one<SummaryRow>(kSeasonSummary, program, year));
    json::Array grades;
    std::int32_t security_before = kUngradedSecurity;
    const auto recent =
        TP_TRY((db.all<std::tuple<double, std::int32_t>>(kRecentGrades, *coach, program, year)));
    for (const auto& [g, s] : recent)
        grades.push_back(json::Value(g));
    // The first row is this season's own evaluation, so the second holds the security he came in
    // with. Securities of 62, 55 and 48 give 55 as the value before; a single row leaves the
    // default of 50.
    if (recent.size() >= 2) security_before = std::get<1>(recent[1]);

    // 8. Where he coaches now, when he has taken another job.
    std::optional<std::string> moved_to;
    // Set only when his present program is not the one he was graded at; otherwise it stays empty.
    if (user_program != program)
        moved_to =
            TP_TRY(db.one<std::string>("SELECT school FROM programs WHERE id = ?1", user_program));

    // The goal is not read from the evaluation row but worked out again from the stored
    // expectation, the number of programs and the league's field size.
    const Goal goal = season_goal(expectation, programs, rules.field);
    json::Value goal_json = json::Object{};
    goal_json.add("kind", goal_kind_text(goal.kind));
    goal_json.add("rpi", goal.rpi);

    json::Value v = json::Object{};
    v.add("year", year);
    v.add("school", school);
    v.add("expectation", expectation);
    v.add("score", score);
    v.add("goal", std::move(goal_json));
    v.add("rpi", rpi);
    v.add("finish", finish_word(finish));
    v.add("w", w);
    v.add("l", l);
    v.add("class_rank", class_rank);
    v.add("expected_class_rank", expected_class_rank);
    v.add("recruiting", recruiting);
    v.add("grade", grade);
    v.add("verdict", verdict_text(grade_verdict(grade)));
    v.add("grades", json::Value(std::move(grades)));
    v.add("security_before", security_before);
    v.add("security", security);
    v.add("status", security_band_text(security_band(security)));
    v.add("seasons", seasons);
    v.add("fired", outcome == EvaluationOutcome::Fired);
    v.add("firing", rules.coach_firing);
    v.add("moved_to", moved_to);
    // Offers are read by year alone, invites for the program he was graded at. The carousel needs
    // his present program as well, to tell whether he left.
    v.add("offers", TP_TRY(load_offers(db, year)));
    v.add("invites", TP_TRY(load_invites_view(db, year, program)));
    v.add("carousel", TP_TRY(load_carousel(db, year, *coach, user_program)));
    v.add("points", points);
    // These ratings carry the points he holds now, while the points entry above is the figure
    // stored with this evaluation; the two differ once he has spent some or had some left over.
    v.add("coach", coach_ratings_json(TP_TRY(load_coach_ratings(db, *coach))));
    return v;
}

Result<json::Value> evaluation_command(OpenSave& save) {
    return evaluation(save.conn);
}

}  // namespace tp
