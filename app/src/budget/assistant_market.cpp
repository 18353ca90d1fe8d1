// The market is read once per step and then kept in memory: a released coach
// joins it at once, so a program served later may hire him the same night.
#include "budget/assistant_market.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>

#include "budget/books_store.hpp"
#include "budget/budget_view.hpp"
#include "engine/development.hpp"
#include "engine/finance/finances.hpp"
#include "engine/rounding.hpp"
#include "engine/world/generation.hpp"

namespace tp {
namespace {

constexpr std::string_view kBudgetPhase = "budget decisions are made in the budget phase";
constexpr std::string_view kNoProgram = "choose a program first";
constexpr double kSwapMargin = 8.0;  // a swap must be clearly better
constexpr std::size_t kKeptWhenBroke = 3;

struct MarketPersona {
    std::int64_t wanted = 3;
    double share = 0.10;
};

MarketPersona persona_of(std::string_view word) {
    if (word == "builder") return {4, 0.15};
    if (word == "win_now") return {5, 0.25};
    return {3, 0.10};
}

struct MarketCoach {
    std::int64_t id = 0;
    double average = 0.0;
    std::int64_t salary = 0;
};

struct MarketProgram {
    std::int64_t id = 0;
    std::int64_t net = 0;
    MarketPersona persona;
};

double average_of(const StaffRow& r) {
    return (r.recruiting + r.scouting + r.development) / 3.0;
}

// The net profit the budget screen shows: the allocations are not counted.
std::int64_t net_profit(const Books& b) {
    return books_income(b) -
           (b.salaries + b.scholarships + b.upkeep + b.travel + b.operations + b.exit_fee);
}

// After every coach as good or better.
void rejoin_market(std::vector<MarketCoach>& market, MarketCoach coach) {
    const auto at = std::ranges::find_if(
        market, [&](const MarketCoach& m) { return m.average < coach.average; });
    market.insert(at, coach);
}

// One computer program's releases and hires, in that order.
Result<void> serve_program(Tx& db, const MarketProgram& program, std::vector<MarketCoach>& market) {
    // 1. Its assistants, in id order, at their stored salaries.
    std::vector<MarketCoach> staff;
    for (const StaffRow& r : TP_TRY(load_coaches(db, "program_id = ?1 AND role = ?2", program.id)))
        staff.push_back(MarketCoach{r.id, average_of(r), r.salary});
    std::vector<MarketCoach> release;
    std::vector<MarketCoach> hire;

    if (program.net < 0) {
        // 2. Money lost: the dearest go until three are left, and nobody is hired.
        if (staff.size() > kKeptWhenBroke) {
            std::vector<MarketCoach> dearest = staff;
            std::ranges::stable_sort(dearest, std::ranges::greater{}, &MarketCoach::salary);
            release.assign(dearest.begin(), dearest.begin() + static_cast<std::ptrdiff_t>(
                                                                  staff.size() - kKeptWhenBroke));
        }
    } else {
        // 3. Hires up to the staff it wants, the best affordable coach first.
        std::int64_t budget =
            trunc_saturating(static_cast<double>(program.net) * program.persona.share);
        std::vector<MarketCoach> left = market;
        while (static_cast<std::int64_t>(staff.size() + hire.size()) < program.persona.wanted) {
            const auto it = std::ranges::find_if(
                left, [&](const MarketCoach& m) { return m.salary <= budget; });
            if (it == left.end()) break;
            budget -= it->salary;
            hire.push_back(*it);
            left.erase(it);
        }
        // 4. At most one swap: the weakest assistant for a clearly better coach.
        if (!staff.empty() && !left.empty()) {
            const MarketCoach weakest = *std::ranges::min_element(staff, {}, &MarketCoach::average);
            const auto better = std::ranges::find_if(left, [&](const MarketCoach& m) {
                return m.average >= weakest.average + kSwapMargin &&
                       m.salary - weakest.salary <= budget;
            });
            if (better != left.end()) {
                release.push_back(weakest);
                hire.push_back(*better);
            }
        }
    }

    // 5. Releases join the market at once; hires leave it at their asking salary.
    for (const MarketCoach& c : release) {
        TP_TRY(db.execute("UPDATE coaches SET program_id = NULL WHERE id = ?1", c.id));
        rejoin_market(market, MarketCoach{c.id, c.average, asking_salary(c.average)});
    }
    for (const MarketCoach& c : hire) {
        std::erase_if(market, [&](const MarketCoach& m) { return m.id == c.id; });
        TP_TRY(
            db.execute("UPDATE coaches SET program_id = ?1, role = ?4, salary = ?2 WHERE id = ?3",
                       program.id, c.salary, c.id, CoachRole::Assistant));
    }
    return {};
}

// Refusals of the user's hires and releases, in the order he meets them.
Result<std::int64_t> budget_phase_program(Sql& db) {
    const GameRow game = TP_TRY(load_game_row(db));
    if (game.phase != Phase::ProgramInvestment) return std::unexpected(Error::fixed(kBudgetPhase));
    if (!game.user_program_id) return std::unexpected(Error::fixed(kNoProgram));
    return *game.user_program_id;
}

Result<json::Value> budget_answer(Sql& db) {
    const GameRow game = TP_TRY(load_game_row(db));
    return budget_view_json(TP_TRY(budget_view(db, game)));
}

}  // namespace

std::int64_t asking_salary(double average) {
    return coach_salary(average, CoachRole::Assistant);
}

Result<std::vector<StaffRow>> load_market(Sql& db) {
    std::vector<StaffRow> rows =
        TP_TRY(load_coaches(db, "program_id IS NULL AND retired = 0 AND ?1 IS NULL", std::nullopt));
    for (StaffRow& r : rows)
        r.salary = asking_salary(average_of(r));
    std::ranges::stable_sort(rows, std::ranges::greater{}, [](const StaffRow& r) {
        return std::int64_t{r.recruiting} + r.scouting + r.development;
    });
    return rows;
}

Result<void> ai_assistant_market(Tx& tx, const GameRow& game) {
    // 1. Every computer program with books of the year, richest first.
    const auto programs = TP_TRY((tx.all<std::tuple<std::int64_t, std::string>>(
        "SELECT id, persona FROM programs ORDER BY id")));
    std::vector<MarketProgram> served;
    for (const auto& [id, persona] : programs) {
        if (game.user_program_id && *game.user_program_id == id) continue;
        const std::optional<Books> books = TP_TRY(load_books_of_year(tx, id, game.year));
        if (!books) continue;
        served.push_back(MarketProgram{id, net_profit(*books), persona_of(persona)});
    }
    std::ranges::stable_sort(served, std::ranges::greater{}, &MarketProgram::net);

    // 2. The market, read once.
    std::vector<MarketCoach> market;
    for (const StaffRow& r : TP_TRY(load_market(tx)))
        market.push_back(MarketCoach{r.id, average_of(r), r.salary});

    // 3. Each program in turn against the market as the earlier ones left it.
    for (const MarketProgram& p : served)
        TP_TRY(serve_program(tx, p, market));
    return {};
}

Result<json::Value> coach_market_command(OpenSave& save) {
    Sql& db = save.conn;
    const GameRow game = TP_TRY(load_game_row(db));
    std::vector<StaffRow> market = TP_TRY(load_market(db));
    if (game.user_program_id) {
        std::vector<std::int32_t> ratings;
        for (const StaffRow& r : TP_TRY(load_coaches(db, "program_id = ?1", *game.user_program_id)))
            ratings.push_back(r.development);
        const std::int32_t base = staff_development(ratings);
        for (StaffRow& r : market) {
            ratings.push_back(r.development);
            r.dev_change = staff_development(ratings) - base;
            ratings.pop_back();
        }
    }
    json::Array out;
    out.reserve(market.size());
    for (const StaffRow& r : market)
        out.push_back(staff_row_json(r));
    return json::Value(std::move(out));
}

Result<json::Value> hire_coach_command(OpenSave& save, std::int64_t coach_id) {
    Db& db = save.conn;
    const std::int64_t program = TP_TRY(budget_phase_program(db));
    const std::int64_t assistants = TP_TRY(
        db.one<std::int64_t>("SELECT COUNT(*) FROM coaches WHERE program_id = ?1 AND role = ?2",
                             program, CoachRole::Assistant));
    if (assistants >= kMaxAssistants) return std::unexpected(Error::fixed("your staff is full"));
    const auto average = TP_TRY(db.maybe<double>(
        "SELECT (recruiting + scouting + development) / 3.0 FROM coaches WHERE id = ?1", coach_id));
    const std::int64_t salary = average ? asking_salary(*average) : 0;
    // The view answered is read before the commit, so a stored hire is never
    // answered as a failure.
    Transaction tx = TP_TRY(Transaction::begin(db));
    Tx& w = tx.writes();
    TP_TRY(
        w.execute("UPDATE coaches SET program_id = ?1, role = ?4, salary = ?3\n"
                  "WHERE id = ?2 AND program_id IS NULL AND retired = 0",
                  program, coach_id, salary, CoachRole::Assistant));
    if (w.changes() == 0) return std::unexpected(Error::fixed("that coach isn't available"));
    json::Value answer = TP_TRY(budget_answer(w));
    TP_TRY(tx.commit());
    return answer;
}

Result<json::Value> fire_coach_command(OpenSave& save, std::int64_t coach_id) {
    Db& db = save.conn;
    const std::int64_t program = TP_TRY(budget_phase_program(db));
    Transaction tx = TP_TRY(Transaction::begin(db));
    Tx& w = tx.writes();
    TP_TRY(w.execute(
        "UPDATE coaches SET program_id = NULL WHERE id = ?1 AND program_id = ?2 AND role = ?3",
        coach_id, program, CoachRole::Assistant));
    if (w.changes() == 0)
        return std::unexpected(Error::fixed("that coach isn't one of your assistants"));
    json::Value answer = TP_TRY(budget_answer(w));
    TP_TRY(tx.commit());
    return answer;
}

}  // namespace tp
