// Class points and ranks from the year's commitments, and the national
// table of the open class.
#include "recruiting/signing/class_ranks.hpp"

#include <algorithm>
#include <compare>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "lib/save_cache.hpp"
#include "lib/stored_range.hpp"
#include "recruiting/world/world.hpp"
#include "stats/season_lines.hpp"

namespace tp {

namespace {

using ClassRanks = std::optional<std::unordered_map<std::int64_t, std::int64_t>>;

Result<ClassRanks> rank_classes_of(Sql& db, std::int64_t year) {
    const auto commitments = TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT c.program_id, p.national_rank FROM commitments c JOIN players p ON p.id = "
        "c.recruit_id\nWHERE c.year = ?1 AND p.national_rank IS NOT NULL",
        year)));
    if (commitments.empty()) return std::nullopt;

    std::unordered_map<std::int64_t, double> points;
    for (const auto& [program, rank] : commitments)
        points[program] += signee_points(rank);

    std::vector<std::pair<std::int64_t, double>> order;
    std::size_t counted = 0;
    for (auto id : TP_TRY(db.all<std::int64_t>("SELECT id FROM programs"))) {
        const auto it = points.find(id);
        if (it != points.end()) ++counted;
        order.emplace_back(id, it == points.end() ? 0.0 : it->second);
    }
    // Points of a program the league doesn't have: a commitment to nobody.
    if (counted != points.size())
        for (const auto& [program, _] : points)
            if (std::ranges::find(order, program, &std::pair<std::int64_t, double>::first) ==
                order.end())
                return std::unexpected(stored_orphan("commitments.program_id", program, "program"));
    std::ranges::stable_sort(order, [](const auto& a, const auto& b) {
        if (const auto c = std::strong_order(a.second, b.second); c != 0) return c > 0;
        return a.first < b.first;
    });
    std::unordered_map<std::int64_t, std::int64_t> ranks;
    for (std::size_t i = 0; i < order.size(); ++i)
        ranks.emplace(order[i].first, static_cast<std::int64_t>(i + 1));
    return ranks;
}

// The ranks kept for the year, or none when the year's are not kept.
Result<std::optional<ClassRanks>> kept_ranks_of(Sql& db, std::int64_t year) {
    const auto rows = TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT program_id, rank FROM kept_class_ranks WHERE year = ?1", year)));
    if (rows.empty()) {
        // A year kept without ranks had no ranked commitment.
        if (TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM kept_class_years WHERE year = ?1)",
                                year)))
            return std::optional<ClassRanks>(ClassRanks{});
        return std::optional<ClassRanks>{};
    }
    std::unordered_map<std::int64_t, std::int64_t> ranks;
    ranks.reserve(rows.size());
    for (const auto& [program, rank] : rows)
        ranks.emplace(program, rank);
    return std::optional<ClassRanks>(std::move(ranks));
}

// A year before the current one has signed its last recruit: its kept
// ranks stand for it, or it is ranked from its commitments when a save
// still lacks them.
Result<ClassRanks> closed_ranks_of(Sql& db, std::int64_t year) {
    if (auto kept = TP_TRY(kept_ranks_of(db, year))) return std::move(*kept);
    return rank_classes_of(db, year);
}

}  // namespace

Result<ClassRanks> rank_classes_afresh(Sql& db, std::int64_t year) {
    return rank_classes_of(db, year);
}

Result<void> keep_class_ranks(Tx& db, std::int64_t year) {
    const ClassRanks ranks = TP_TRY(rank_classes_of(db, year));
    TP_TRY(db.execute("DELETE FROM kept_class_ranks WHERE year = ?1", year));
    TP_TRY(db.execute("INSERT OR REPLACE INTO kept_class_years (year) VALUES (?1)", year));
    if (!ranks) return {};
    std::vector<std::pair<std::int64_t, std::int64_t>> rows(ranks->begin(), ranks->end());
    std::ranges::sort(rows);
    Stmt insert = TP_TRY(
        db.prepare("INSERT INTO kept_class_ranks (year, program_id, rank) VALUES (?1, ?2, ?3)"));
    for (const auto& [program, rank] : rows) {
        insert.reset();
        TP_TRY(insert.bind(year, program, rank));
        TP_TRY(insert.step());
    }
    return {};
}

Result<void> fill_kept_class_ranks(Db& db) {
    // The signing years before the current one, one seek a year along the
    // commitments' year index, less those already kept.
    const auto current = TP_TRY(db.one<std::int64_t>("SELECT year FROM game WHERE id = 1"));
    const auto kept_list = TP_TRY(db.all<std::int64_t>("SELECT year FROM kept_class_years"));
    const std::set<std::int64_t> kept(kept_list.begin(), kept_list.end());
    std::vector<std::int64_t> missing;
    for (const std::int64_t year :
         TP_TRY(years_along_index(db, "SELECT MIN(year) FROM commitments WHERE year > ?1")))
        if (year < current && !kept.contains(year)) missing.push_back(year);
    if (missing.empty()) return {};
    Transaction tx = TP_TRY(Transaction::begin(db));
    for (const std::int64_t year : missing)
        TP_TRY(keep_class_ranks(tx.writes(), year));
    return tx.commit();
}

namespace {

// A closed year's ranks while the save stays as it was: a program's history
// asks for every year of the league on each call.
struct ClosedClassRanksSlot {
    using Key = std::int64_t;  // the signing year
    using Value = ClassRanks;
    static constexpr std::size_t kKeys = std::numeric_limits<std::size_t>::max();
};

}  // namespace

Result<ClassRanks> rank_recruiting_classes(Sql& db, std::int64_t year) {
    // A year before the current one has signed its last recruit: its ranks
    // are read as kept, one short seek along the year.
    const auto current = TP_TRY(db.one<std::int64_t>("SELECT year FROM game"));
    if (year >= current) return rank_classes_of(db, year);
    return *TP_TRY(save_cache(db).remembered<ClosedClassRanksSlot>(
        db, year, [&]() -> Result<std::shared_ptr<const ClassRanks>> {
            return std::make_shared<const ClassRanks>(TP_TRY(closed_ranks_of(db, year)));
        }));
}

Result<std::optional<std::int64_t>> closed_class_rank(Sql& db, std::int64_t year,
                                                      std::int64_t program_id) {
    if (const auto kept = TP_TRY(db.maybe<std::int64_t>(
            "SELECT rank FROM kept_class_ranks WHERE year = ?1 AND program_id = ?2", year,
            program_id)))
        return kept;
    // A kept year without the program's row did not rank it.
    if (TP_TRY(
            db.one<bool>("SELECT EXISTS (SELECT 1 FROM kept_class_years WHERE year = ?1)", year)))
        return std::nullopt;
    const ClassRanks ranks = TP_TRY(rank_recruiting_classes(db, year));
    if (!ranks) return std::nullopt;
    const auto found = ranks->find(program_id);
    if (found == ranks->end()) return std::nullopt;
    return found->second;
}

void class_field_json(json::Value& object, const std::optional<ClassStanding>& standing) {
    if (standing)
        object.add("class", class_standing_json(*standing));
    else
        object.add("class", nullptr);
}

namespace {

json::Value class_ranking_json(const ClassRanking& r) {
    json::Value v = json::Object{};
    v.add("program_id", r.program_id);
    v.add("school", r.school);
    v.add("conference", r.conference);
    v.add("rank", r.rank);
    v.add("points", std::int64_t{r.points});
    v.add("signees", r.signees);
    v.add("five", r.five);
    v.add("four", r.four);
    v.add("three", r.three);
    v.add("two", r.two);
    v.add("one", r.one);
    v.add("avg_stars", r.avg_stars);
    v.add("best", r.best);
    v.add("best_id", r.best_id);
    return v;
}

}  // namespace

Result<std::vector<ClassRanking>> class_rankings(Sql& db) {
    // Only the class and the schools: the rest of the recruiting world (interest,
    // staff, depth) plays no part in the table and costs most of the load.
    const GameRow game = TP_TRY(load_game_row(db));
    const std::vector<ClassRecruit> recruits = TP_TRY(load_class_recruits(db, game.year));
    const RecruitRanks ranks = rank_recruits(game.seed, recruits);

    std::map<std::int64_t, std::vector<std::size_t>> signees;
    for (std::size_t i = 0; i < recruits.size(); ++i)
        if (const auto program = recruits[i].signed_with) signees[*program].push_back(i);

    const auto schools = TP_TRY((db.all<std::tuple<std::int64_t, std::string>>(
        "SELECT id, school FROM programs ORDER BY id")));

    std::map<std::int64_t, std::int64_t> conference_by_program;
    for (const auto& [id, conference] :
         TP_TRY((db.all<std::tuple<std::int64_t, std::optional<std::int64_t>>>(
             "SELECT id, conference_id FROM programs"))))
        if (conference) conference_by_program.emplace(id, *conference);
    std::map<std::int64_t, std::string> abbrev_by_conference;
    for (const auto& [id, abbrev] :
         TP_TRY((db.all<std::tuple<std::int64_t, std::optional<std::string>>>(
             "SELECT id, abbrev FROM conferences"))))
        if (abbrev) abbrev_by_conference.emplace(id, *abbrev);

    std::vector<ClassProgram> programs;
    programs.reserve(schools.size());
    for (const auto& [id, school] : schools)
        programs.push_back({id, school});
    // A recruit signed with a program the league doesn't have would fall out
    // of the table unseen.
    for (const auto& [program, _] : signees)
        if (std::ranges::find(programs, program, &ClassProgram::id) == programs.end())
            return std::unexpected(stored_orphan("players.program_id", program, "program"));
    auto rows = build_class_rankings(programs, signees, ranks.national, recruits,
                                     conference_by_program, abbrev_by_conference);
    sort_class_rankings(rows);
    return number_class_rankings(std::move(rows));
}

Result<json::Value> class_rankings_command(OpenSave& save) {
    json::Array out;
    for (const ClassRanking& r : TP_TRY(class_rankings(save.conn)))
        out.push_back(class_ranking_json(r));
    return json::Value(std::move(out));
}

}  // namespace tp
