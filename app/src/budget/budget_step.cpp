// Opening every program's books for the year.
#include "budget/budget_step.hpp"

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "budget/allocation.hpp"
#include "budget/books_store.hpp"
#include "budget/projects.hpp"
#include "engine/finance/budget.hpp"
#include "engine/stage.hpp"
#include "engine/world/world_data.hpp"
#include "engine/world/world_plan.hpp"
#include "store/offer_status.hpp"
#include "store/rules.hpp"
#include "world/facility_store.hpp"
#include "world/people.hpp"

namespace tp {
namespace {

// Opens the year's books for every program. The pool of free coaches is topped up first, then
// facts about the whole league are read once into BudgetLeague. Each program in id order then has
// its inputs gathered, its lines worked out by budget_lines, its budgets row inserted and its
// reserves moved. Computer programs invest last, after those writes, because the plan starts from
// the updated reserves. Exit fees from conference moves enter the inputs in yearly parts.
constexpr std::int64_t kInstallments = 5;

struct LeagueProgram {
    std::int64_t id = 0;
    std::int64_t conference_id = 0;
    std::int64_t prestige = 0;
    double lat = 0.0;
    double lon = 0.0;
    std::string persona;
};

struct SeasonWinLoss {
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    Finish finish = Finish::None;
};

struct Hosting {
    bool regional = false;
    bool super = false;
};

// Everything read once for the whole league.
struct BudgetLeague {
    std::vector<LeagueProgram> programs;
    std::unordered_map<std::int64_t, std::pair<std::int64_t, std::int64_t>>
        conferences;  // sum, count
    std::unordered_map<std::int64_t, SeasonWinLoss> seasons;
    std::unordered_map<std::int64_t, std::int32_t> home_games;
    std::unordered_map<std::int64_t, Hosting> hosts;
    FacilitiesByProgram facilities;
    bool promotion_on = false;
};

Result<void> refill_coach_pool(Tx& db, const GameRow& game) {
    std::int64_t free = TP_TRY(db.one<std::int64_t>(
        "SELECT COUNT(*) FROM coaches WHERE program_id IS NULL AND retired = 0"));
    // A pool at or above the target size is left alone and nobody is removed from it; the world
    // data is loaded only when coaches must be drawn.
    if (free >= kFreeCoachPool) return {};
    Rng rng = rng_from_key(seed_hash({game.seed, kSaltBudgets, key_input(game.year)}));
    const WorldData world = load_world_data();
    for (; free < kFreeCoachPool; ++free)
        TP_TRY(insert_coach(db, std::nullopt, draw_free_coach(world, rng)));
    return {};
}

Result<BudgetLeague> read_league(Sql& db, std::int64_t year) {
    BudgetLeague l;
    using ProgramRow =
        std::tuple<std::int64_t, std::int64_t, std::int64_t, double, double, std::string>;
    for (const auto& [id, conference, prestige, lat, lon, persona] : TP_TRY(db.all<ProgramRow>(
             "SELECT id, conference_id, prestige, lat, lon, persona FROM programs ORDER BY id"))) {
        l.programs.push_back({id, conference, prestige, lat, lon, persona});
        // A conference seen for the first time starts at 0 and 0, and these references write
        // straight into the map. Prestige values of 40, 60 and 80 leave 180 and 3, which
        // compute_budgets turns into a mean of 60.
        auto& [sum, count] = l.conferences[conference];
        sum += prestige;
        ++count;
    }
    using SeasonRow = std::tuple<std::int64_t, std::int32_t, std::int32_t, std::string>;
    for (const auto& [program, w, l_, finish] : TP_TRY(db.all<SeasonRow>(
             "SELECT program_id, w, l, finish FROM seasons WHERE year = ?1", year)))
        l.seasons[program] = {w, l_, parse_finish(finish).value_or(Finish::None)};
    using GamesRow = std::tuple<std::int64_t, std::int32_t>;
    for (const auto& [program, games] : TP_TRY(db.all<GamesRow>(
             "SELECT home_id, COUNT(*) FROM games WHERE year = ?1 AND home_runs IS NOT NULL "
             "GROUP BY home_id",
             year)))
        l.home_games[program] = games;
    using HostRow = std::tuple<std::int64_t, Stage>;
    for (const auto& [program, stage] : TP_TRY(db.all<HostRow>(
             "SELECT t.program_id, b.stage FROM bracket_teams t JOIN brackets b ON b.id = "
             "t.bracket_id\nWHERE b.year = ?1 AND t.seed = 1 AND b.stage IN (?2, ?3)",
             year, Stage::Regional, Stage::Super))) {
        // Seed 1 in a bracket counts as hosting it. A program can have a row for each stage, so a
        // flag is set on the existing entry instead of replacing it.
        if (stage == Stage::Regional) l.hosts[program].regional = true;
        if (stage == Stage::Super) l.hosts[program].super = true;
    }
    l.facilities = TP_TRY(load_facilities_by_program(db, year));
    l.promotion_on = TP_TRY(load_rules(db)).promotion > 0;
    return l;
}

// Mean miles to the other programs of the conference; 0 alone.
double mate_miles(const BudgetLeague& league, const LeagueProgram& p) {
    double sum = 0.0;
    std::int64_t mates = 0;
    for (const LeagueProgram& o : league.programs) {
        if (o.conference_id != p.conference_id || o.id == p.id) continue;
        sum += distance_miles(p.lat, p.lon, o.lat, o.lon);
        ++mates;
    }
    // The divisor is at least 1, so a program alone in its conference gets 0 / 1 = 0 instead of 0
    // / 0. Mates at 100 and 300 miles give 200.
    return sum / static_cast<double>(std::max<std::int64_t>(mates, 1));
}

// Pays each booster's gift, keeping the one before; the year's total.
Result<std::vector<std::int64_t>> pay_gifts(Tx& db, std::int64_t program_id) {
    using BoosterRow = std::tuple<std::int64_t, std::int64_t, std::int32_t>;
    // One entry for each booster, not summed here; budget_lines is given the list.
    std::vector<std::int64_t> gifts;
    for (const auto& [id, capacity, enthusiasm] : TP_TRY(db.all<BoosterRow>(
             "SELECT id, capacity, enthusiasm FROM boosters WHERE program_id = ?1", program_id))) {
        const std::int64_t gift = booster_gift(capacity, enthusiasm);
        TP_TRY(db.execute(
            "UPDATE boosters SET prior_gift = last_gift, last_gift = ?1 WHERE id = ?2", gift, id));
        gifts.push_back(gift);
    }
    return gifts;
}

Result<void> invest(Tx& db, const LeagueProgram& p, std::int64_t year, const BudgetLines& lines,
                    std::span<const FacilityState> facilities) {
    // Read afresh because compute_budgets has already added the year's net: 500,000 held before
    // and a net of -120,000 make 380,000 here.
    const auto reserves =
        TP_TRY(db.one<std::int64_t>("SELECT reserves FROM programs WHERE id = ?1", p.id));
    const auto building = TP_TRY(projects_in_progress(db, p.id));
    const InvestmentPlan plan = plan_investment(parse_persona(p.persona), lines.net, reserves,
                                                lines.raw_demand, facilities, building);
    // The development and recruiting amounts are applied even when the plan holds no project.
    TP_TRY(apply_allocation(db, p.id, year, plan.development, plan.recruiting));
    if (!plan.project) return {};
    const ProjectChoice choice = plan.project->type == ProjectType::Renovation
                                     ? ProjectChoice::Renovation
                                     : ProjectChoice::Upgrade;
    return start_facility_project(db, p.id, year, plan.project->kind, choice);
}

}  // namespace

Result<std::int64_t> exit_fee_due(Sql& db, std::int64_t program_id, std::int64_t year) {
    // Every invite of the program is read, so a status outside its words is
    // damage rather than an invite silently never charged.
    using InviteRow = std::tuple<std::int64_t, std::int64_t, OfferStatus>;
    std::int64_t due = 0;
    for (const auto& [moved, fee, status] : TP_TRY(db.all<InviteRow>(
             "SELECT year, exit_fee, status FROM conference_invites WHERE program_id = ?1",
             program_id))) {
        if (status != OfferStatus::Accepted) continue;
        const std::int64_t whole = TP_TRY(stored_exit_fee(fee));
        // The year of the move is the first of five: a move in 2030 is charged from 2030 to 2034,
        // and one dated after the given year isn't charged yet. Integer division drops the
        // remainder for each invite, so a fee of 1,000,003 costs 200,000 a year and 3 stay
        // uncharged.
        if (year - moved >= 0 && year - moved < kInstallments) due += whole / kInstallments;
    }
    return due;
}

Result<void> compute_budgets(Tx& db, const GameRow& game) {
    const std::int64_t year = game.year;
    // 1. The free assistants' market, back to its size.
    TP_TRY(refill_coach_pool(db, game));

    // 2. The league read once.
    const BudgetLeague league = TP_TRY(read_league(db, year));

    // 3. Every program's books, in id order.
    for (const LeagueProgram& p : league.programs) {
        BudgetInputs in;
        in.prestige = p.prestige;
        // The lookup can't miss and the count can't be 0, since read_league entered each of these
        // programs under its conference. The program's own prestige is part of the mean.
        const auto& [sum, count] = league.conferences.at(p.conference_id);
        in.conference_prestige = static_cast<double>(sum) / static_cast<double>(count);
        // A program without a season row keeps the values BudgetInputs starts with; home games and
        // hosting below work the same way.
        if (const auto s = league.seasons.find(p.id); s != league.seasons.end()) {
            in.wins = s->second.wins;
            in.losses = s->second.losses;
            in.finish = s->second.finish;
        }
        if (const auto g = league.home_games.find(p.id); g != league.home_games.end())
            in.home_games = g->second;
        if (const auto h = league.hosts.find(p.id); h != league.hosts.end()) {
            in.hosted_regional = h->second.regional;
            in.hosted_super = h->second.super;
        }
        const auto f = league.facilities.find(p.id);
        const std::span<const FacilityState> facilities =
            f == league.facilities.end() ? std::span<const FacilityState>{} : f->second;
        in.facilities = facilities;
        in.mate_miles = mate_miles(league, p);
        in.promotion_on = league.promotion_on;

        const std::vector<std::int64_t> gifts = TP_TRY(pay_gifts(db, p.id));
        in.gifts = gifts;
        // The salaries of all the program's coaches count, whatever their role; COALESCE turns the
        // null sum of a program without coaches into 0.
        in.salaries = TP_TRY(db.one<std::int64_t>(
            "SELECT COALESCE(SUM(salary), 0) FROM coaches WHERE program_id = ?1", p.id));
        // The class must lie before the budget year: in 2030 a rostered player of class 2029
        // counts and one of class 2030 doesn't.
        in.roster = TP_TRY(db.one<std::int64_t>(
            "SELECT COUNT(*) FROM players WHERE program_id = ?1 AND status = ?3 AND hs_class < ?2",
            p.id, year, PlayerStatus::Rostered));
        in.exit_fee = TP_TRY(exit_fee_due(db, p.id, year));
        using MoneyRow = std::tuple<std::optional<std::int64_t>, std::int64_t>;
        // A null university_grant arrives as an empty optional. The reserves taken here are those
        // from before this year's net.
        std::tie(in.grant, in.reserves) = TP_TRY(db.one<MoneyRow>(
            "SELECT university_grant, reserves FROM programs WHERE id = ?1", p.id));

        const BudgetLines b = budget_lines(in);
        // The development, recruiting and projects columns are left out, so they start at the
        // table's defaults. The row has to exist before a computer program's allocation for the
        // year is applied.
        TP_TRY(db.execute(
            "INSERT INTO budgets (program_id, year, conference, tickets, postseason, boosters, "
            "donors, camps, university, salaries, scholarships, upkeep, travel, operations, "
            "home_games, demand, fans, ticket_price, exit_fee) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
            "?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)",
            p.id, year, b.books.conference, b.books.tickets, b.books.postseason, b.books.boosters,
            b.books.donors, b.books.camps, b.books.university, b.books.salaries,
            b.books.scholarships, b.books.upkeep, b.books.travel, b.books.operations,
            b.books.home_games, b.books.demand, b.books.fans, b.books.ticket_price,
            b.books.exit_fee));
        // The net is added to the reserves and lowers them when negative, while next_grant
        // replaces the grant read above. This has to come before invest, which reads the reserves
        // again.
        TP_TRY(db.execute(
            "UPDATE programs SET reserves = reserves + ?1, university_grant = ?2 WHERE id = ?3",
            b.net, b.next_grant, p.id));

        // 4. A computer program spends by its persona; the user decides alone.
        if (p.id != game.user_program_id) TP_TRY(invest(db, p, year, b, facilities));
    }
    return {};
}

}  // namespace tp
