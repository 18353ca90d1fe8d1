// Building and writing the budget view.
#include "budget/budget_view.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

#include "budget/assistant_market.hpp"
#include "budget/books_store.hpp"
#include "budget/projects.hpp"
#include "engine/development.hpp"
#include "engine/finance/booster_traits.hpp"
#include "engine/world/generation.hpp"
#include "world/facility_store.hpp"

namespace tp {
namespace {

// What the screen reads for a stored wish; "" when it is no wish.
std::string shown_wish(std::string_view key, const Naming& naming) {
    // An unknown key blanks one field instead of failing the whole view, unlike a project's stored
    // level or ready year, which budget_view refuses when out of range.
    const auto wish = parse_wish(key);
    return wish ? wish_text(*wish, naming) : std::string{};
}

// The condition goes into the SQL text as it stands, so it must be fixed text from the code, with
// its values passed as args to fill ?1, ?2 and so on in order. One column list thus serves both
// the present boosters and the departed.
template <class... A>
Result<std::vector<BoosterView>> load_booster_views(Sql& db, std::string_view condition,
                                                    std::optional<std::int64_t> latest_season,
                                                    const Naming& naming, const A&... args) {
    // Columns are read back by position below, so a column added in the middle shifts every index
    // after it. Boosters of equal capacity fall back to id, which keeps their order the same from
    // one read to the next.
    Stmt s = TP_TRY(db.prepare(fmt::format(
        "SELECT id, first_name || ' ' || last_name, background, capacity, enthusiasm, wish, "
        "last_gift, prior_gift, prior_enthusiasm, met_wish, met_year, joined_year, player_id "
        "FROM boosters WHERE {} ORDER BY capacity DESC, id",
        condition)));
    TP_TRY(s.bind(args...));
    std::vector<BoosterView> out;
    while (TP_TRY(s.step())) {
        BoosterView b;
        b.id = TP_TRY(s.get<std::int64_t>(0));
        b.name = TP_TRY(s.get<std::string>(1));
        b.background = TP_TRY(s.get<std::string>(2));
        b.capacity = TP_TRY(s.get<std::int64_t>(3));
        b.enthusiasm = TP_TRY(s.get<std::int32_t>(4));
        b.wish = shown_wish(TP_TRY(s.get<std::string>(5)), naming);
        b.last_gift = TP_TRY(s.get<std::int64_t>(6));
        b.prior_gift = TP_TRY(s.get<std::optional<std::int64_t>>(7));
        const auto prior_enthusiasm = TP_TRY(s.get<std::optional<std::int32_t>>(8));
        const auto met_wish = TP_TRY(s.get<std::optional<std::string>>(9));
        const auto met_year = TP_TRY(s.get<std::optional<std::int64_t>>(10));
        const std::int64_t joined_year = TP_TRY(s.get<std::int64_t>(11));
        b.player_id = TP_TRY(s.get<std::optional<std::int64_t>>(12));
        // What moved is told only of the latest season close.
        if (latest_season) {
            // A wish met by starting a project is stamped with the game year, so it is told only
            // once seasons holds that year as its latest. An empty met_year never equals a set
            // latest_season.
            if (met_wish && met_year == latest_season) {
                if (const auto wish = parse_wish(*met_wish)) b.met = wish_text(*wish, naming);
            }
            // Without a prior figure the change stays unset, which differs from a change of 0: 70
            // now against 55 before gives 15, while 70 against nothing gives no number.
            if (prior_enthusiasm) b.enthusiasm_change = b.enthusiasm - *prior_enthusiasm;
            // With 2030 as the latest season, a booster who joined in 2031 is new and one who
            // joined in 2030 is not. Before there is a season row, is_new stays false for
            // everyone.
            b.is_new = joined_year > *latest_season;
        }
        out.push_back(std::move(b));
    }
    return out;
}

json::Value effect_json(const FacilityEffect& e) {
    json::Value v = json::Object{};
    v.add("growth", e.growth);
    v.add("appeal", e.appeal);
    v.add("ticket", e.ticket);
    return v;
}

// A missing payback, building, next level or renovation is written as null rather than left out,
// so each row carries the same keys and a reader tests the value, not the key.
json::Value facility_row_json(const FacilityRow& r) {
    json::Value v = json::Object{};
    v.add("kind", facility_word(r.kind));
    v.add("label", facility_label(r.kind));
    v.add("level", r.level);
    v.add("opened_year", r.opened_year);
    v.add("condition", condition_text(r.condition));
    v.add("effective", r.effective);
    v.add("capacity", r.capacity);
    v.add("upkeep", r.upkeep);
    v.add("effect", effect_json(r.effect));
    v.add("earned", r.earned);
    if (r.payback) {
        json::Value p = json::Object{};
        p.add("cost", r.payback->cost);
        p.add("returned", r.payback->returned);
        p.add("paid_year", r.payback->paid_year);
        v.add("payback", std::move(p));
    } else {
        v.add("payback", nullptr);
    }
    // The pair goes out as a two-element array, so its reader depends on the order of first and
    // second.
    if (r.building)
        v.add("building", json::Array{r.building->first, r.building->second});
    else
        v.add("building", nullptr);
    v.add("renovating", r.renovating);
    if (r.next) {
        const NextLevel& n = *r.next;
        json::Value j = json::Object{};
        j.add("level", n.level);
        j.add("cost", n.cost);
        j.add("ready_year", n.ready_year);
        j.add("upkeep", n.upkeep);
        j.add("capacity", n.capacity);
        j.add("effect", effect_json(n.effect));
        j.add("new_fans", n.new_fans);
        j.add("gain", n.gain);
        j.add("payback_seasons", n.payback_seasons);
        v.add("next", std::move(j));
    } else {
        v.add("next", nullptr);
    }
    if (r.renovation) {
        json::Value j = json::Object{};
        j.add("cost", r.renovation->cost);
        j.add("ready_year", r.renovation->ready_year);
        v.add("renovation", std::move(j));
    } else {
        v.add("renovation", nullptr);
    }
    return v;
}

// Present and departed boosters both pass through here, so a key added for one list appears in the
// other as well.
json::Value booster_json(const BoosterView& b) {
    json::Value v = json::Object{};
    v.add("id", b.id);
    v.add("name", b.name);
    v.add("background", b.background);
    v.add("capacity", b.capacity);
    v.add("enthusiasm", b.enthusiasm);
    v.add("wish", b.wish);
    v.add("last_gift", b.last_gift);
    v.add("prior_gift", b.prior_gift);
    v.add("enthusiasm_change", b.enthusiasm_change);
    v.add("met", b.met);
    v.add("new", b.is_new);
    v.add("player_id", b.player_id);
    return v;
}

}  // namespace

// Each assistant's worth is found by leaving him out: the rating is computed for the whole staff,
// then again for the staff without him. Running the real formula each time, rather than
// subtracting his own rating, keeps dev_change right however staff_development weighs its list.
Result<std::vector<StaffRow>> load_staff(Sql& db, std::int64_t program_id) {
    std::vector<StaffRow> staff = TP_TRY(load_coaches(db, "program_id = ?1", program_id));
    std::vector<std::int32_t> ratings;
    for (const StaffRow& r : staff)
        ratings.push_back(r.development);
    // A program without coaches passes an empty list here, and a lone assistant leaves an empty
    // one below, so staff_development has to accept that.
    const std::int32_t whole = staff_development(ratings);
    for (std::size_t i = 0; i < staff.size(); ++i) {
        // The head coach counts in both ratings but gets no dev_change of his own here; his row
        // keeps what load_coaches gave it.
        if (staff[i].role != CoachRole::Assistant) continue;
        std::vector<std::int32_t> others;
        for (std::size_t j = 0; j < staff.size(); ++j)
            if (j != i) others.push_back(staff[j].development);
        // The sign is that of losing him: a staff rated 60 that would rate 57 without him gives
        // -3, so a negative number marks an assistant who helps.
        staff[i].dev_change = staff_development(others) - whole;
    }
    return staff;
}

// Takes the general Sql handle because it runs both on the plain connection, for budget_command,
// and on an open transaction, for budget_decision, where it sees writes not yet committed.
Result<BudgetView> budget_view(Sql& db, const GameRow& game) {
    // 1. The user's program.
    if (!game.user_program_id) return std::unexpected(Error::fixed("choose a program first"));
    const std::int64_t program = *game.user_program_id;
    BudgetView v;

    // 2-6. Money and books, the reserves worked back from today's.
    using Money = std::tuple<std::int64_t, std::optional<std::int64_t>>;
    std::tie(v.reserves, v.grant) = TP_TRY(
        db.one<Money>("SELECT reserves, university_grant FROM programs WHERE id = ?1", program));
    const std::vector<Books> books = TP_TRY(load_books(db, program));
    // Needs v.reserves from the query above as its starting point, and facility_rows further down
    // takes the finished history, so these three steps can't be reordered.
    v.history = books_history(books, v.reserves);
    const CurrentBooks latest = current_books(books);
    v.current = latest.current;
    v.previous = latest.previous;

    // 7-11. The facilities, with their projects and the current gate.
    const auto facilities = TP_TRY(load_facilities(db, program, game.year));
    std::vector<OpenProject> open;
    using OpenRow = std::tuple<std::string, std::int64_t, std::int64_t, bool>;
    // Stored numbers are checked as they are read, so one damaged project fails the whole view
    // instead of showing an impossible level or year.
    for (const auto& [kind, to_level, ready_year, renovation] :
         TP_TRY(db.all<OpenRow>("SELECT kind, to_level, ready_year, renovation FROM projects "
                                "WHERE program_id = ?1 AND done = 0",
                                program)))
        open.push_back({kind, TP_TRY(stored_to_level(to_level)),
                        TP_TRY(stored_ready_year(ready_year, game.year)), renovation});
    std::vector<FinishedUpgrade> finished;
    using DoneRow = std::tuple<std::string, std::int64_t, std::int64_t, std::int64_t>;
    // Renovations are left out because they store the level the facility already had: a renovated
    // level 3 would otherwise stand beside the upgrade that built level 3 as a second one.
    for (const auto& [kind, to_level, cost, ready_year] :
         TP_TRY(db.all<DoneRow>("SELECT kind, to_level, cost, ready_year FROM projects "
                                "WHERE program_id = ?1 AND done = 1 AND renovation = 0",
                                program)))
        finished.push_back({kind, cost, TP_TRY(stored_to_level(to_level)),
                            TP_TRY(stored_ready_year(ready_year, game.year))});
    std::optional<FacilityGate> gate;
    // Without books for the year, or before a home game is on them, there is no gate to measure
    // and facility_rows gets none. The test also keeps a zero or negative count from reaching the
    // unsigned cast. The ticket price is booked in hundredths, so 1250 becomes 12.5.
    if (v.current && v.current->home_games > 0)
        gate = FacilityGate{static_cast<std::uint32_t>(v.current->home_games),
                            static_cast<double>(v.current->demand),
                            static_cast<double>(v.current->fans),
                            static_cast<double>(v.current->ticket_price) / 100.0};
    v.facilities = facility_rows(facilities, open, finished, v.history, game.year, gate);

    // 12-15. Boosters, and what moved at the latest season close.
    const Naming naming = TP_TRY(load_naming(db));
    // MAX over an empty table still returns one row, holding NULL, so a save without a finished
    // season gives an empty optional here and not an error.
    const auto latest_season =
        TP_TRY(db.one<std::optional<std::int64_t>>("SELECT MAX(year) FROM seasons"));
    v.boosters = TP_TRY(load_booster_views(db, "program_id = ?1", latest_season, naming, program));
    // The season is passed twice, once to tell what moved and once as ?2. When it is NULL,
    // left_year = ?2 is true of no row, so the list of departed comes out empty.
    v.departed = TP_TRY(load_booster_views(db, "left_program = ?1 AND left_year = ?2",
                                           latest_season, naming, program, latest_season));

    // 16-17. The staff, and what this year's allocation buys.
    v.staff = TP_TRY(load_staff(db, program));
    // The head coach's rating is included, so this is the same whole-staff figure that load_staff
    // measured each dev_change against.
    std::vector<std::int32_t> ratings;
    for (const StaffRow& r : v.staff)
        ratings.push_back(r.development);
    v.staff_development = staff_development(ratings);
    // Without books for the year, the effects keep their default values.
    if (v.current) v.effects = allocation_effects(v.current->development, v.current->recruiting);
    return v;
}

// Serves the current year, the previous one and each history entry, so a new line of the books has
// to be added only here to reach all three.
json::Value books_json(const Books& b) {
    json::Value v = json::Object{};
    v.add("year", b.year);
    v.add("conference", b.conference);
    v.add("tickets", b.tickets);
    v.add("postseason", b.postseason);
    v.add("boosters", b.boosters);
    v.add("donors", b.donors);
    v.add("camps", b.camps);
    v.add("university", b.university);
    v.add("salaries", b.salaries);
    v.add("scholarships", b.scholarships);
    v.add("upkeep", b.upkeep);
    v.add("travel", b.travel);
    v.add("operations", b.operations);
    v.add("exit_fee", b.exit_fee);
    v.add("development", b.development);
    v.add("recruiting", b.recruiting);
    v.add("projects", b.projects);
    v.add("home_games", b.home_games);
    v.add("demand", b.demand);
    v.add("fans", b.fans);
    v.add("ticket_price", b.ticket_price);
    // The sums the books screen shows, so the interface adds up nothing.
    v.add("revenue", books_income(b));
    v.add("fixed_costs", books_fixed_costs(b));
    v.add("net_profit", books_net_profit(b));
    v.add("allocated", books_allocated(b));
    return v;
}

json::Value budget_view_json(const BudgetView& view) {
    json::Value v = json::Object{};
    v.add("reserves", view.reserves);
    v.add("current", view.current ? books_json(*view.current) : json::Value(nullptr));
    v.add("previous", view.previous ? books_json(*view.previous) : json::Value(nullptr));
    json::Array history;
    for (const BooksEntry& e : view.history) {
        json::Value entry = books_json(e.books);
        // The reserves belong to the history entry and not to Books, so they are added on top;
        // current and previous go out without them.
        entry.add("reserves", e.reserves);
        history.push_back(std::move(entry));
    }
    v.add("history", std::move(history));
    v.add("grant", view.grant);
    v.add("development_input", view.effects.development_input);
    v.add("bonus_pitches", view.effects.bonus_pitches);
    v.add("bonus_scouts", view.effects.bonus_scouts);
    json::Array facilities;
    for (const FacilityRow& r : view.facilities)
        facilities.push_back(facility_row_json(r));
    v.add("facilities", std::move(facilities));
    json::Array boosters;
    for (const BoosterView& b : view.boosters)
        boosters.push_back(booster_json(b));
    v.add("boosters", std::move(boosters));
    json::Array departed;
    for (const BoosterView& b : view.departed)
        departed.push_back(booster_json(b));
    v.add("departed", std::move(departed));
    json::Array staff;
    for (const StaffRow& r : view.staff)
        staff.push_back(staff_row_json(r));
    v.add("staff", std::move(staff));
    v.add("staff_development", view.staff_development);
    // Counted from the loaded rows rather than by another query, so the number agrees with the
    // staff list in the same answer.
    const auto assistants = std::ranges::count(view.staff, CoachRole::Assistant, &StaffRow::role);
    v.add("assistants", static_cast<std::int64_t>(assistants));
    v.add("assistant_limit", kMaxAssistants);
    return v;
}

// Checks no phase, so the view can be read all year; a save without a chosen program is still
// refused, by budget_view.
Result<json::Value> budget_command(OpenSave& save) {
    const GameRow game = TP_TRY(load_game_row(save.conn));
    return budget_view_json(TP_TRY(budget_view(save.conn, game)));
}

// The game row read here also serves the view after the writes, so `decide` must not change the
// user's program or the year, or the answer would describe the old ones.
Result<json::Value> budget_decision(OpenSave& save, const BudgetDecision& decide) {
    Db& db = save.conn;
    const GameRow game = TP_TRY(load_game_row(db));
    if (game.phase != Phase::ProgramInvestment)
        return std::unexpected(Error::fixed("budget decisions are made in the budget phase"));
    if (!game.user_program_id) return std::unexpected(Error::fixed("choose a program first"));
    Transaction tx = TP_TRY(Transaction::begin(db));
    Tx& writes = tx.writes();
    TP_TRY(decide(writes, *game.user_program_id, game.year));
    // Read through the transaction's own handle so that the answer shows the decision: after a
    // project costing 400 from reserves of 1000, it says 600.
    json::Value view = budget_view_json(TP_TRY(budget_view(writes, game)));
    TP_TRY(tx.commit());
    return view;
}

}  // namespace tp
