// The milestones' SQL, the achievements file and the two commands.
#include "achievements/achievements.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <system_error>
#include <tuple>
#include <unordered_map>

#include "engine/career/evaluation.hpp"
#include "engine/stage.hpp"
#include "engine/world/generation.hpp"
#include "lib/log.hpp"
#include "platform/data_dir.hpp"
#include "platform/files.hpp"
#include "recruiting/signing/class_ranks.hpp"
#include "season/form.hpp"
#include "store/offer_status.hpp"

namespace tp {

namespace {

namespace fs = std::filesystem;

// A stored word quoted into the text of a query: these queries are put
// together from parts, so the words go in from their enums as text.
std::string quoted(std::string_view word) {
    return fmt::format("'{}'", word);
}

std::string quoted(std::initializer_list<Stage> stages) {
    std::string out;
    for (const Stage s : stages)
        out += (out.empty() ? "" : ", ") + quoted(stage_text(s));
    return out;
}

// The user's coach (the head coach of the user's program), and every
// (program, year) he was evaluated for plus the current season. The game
// row leads: led by the coaches, every coach ever hired was read.
const std::string& user_years() {
    static const std::string text = fmt::format(
        "WITH me AS (SELECT c.id FROM game g CROSS JOIN coaches c ON c.program_id = "
        "g.user_program_id WHERE c.role = {}), "
        "mine AS (SELECT program_id, year FROM evaluations WHERE coach_id = (SELECT id FROM me) "
        "UNION SELECT user_program_id, year FROM game WHERE user_program_id IS NOT NULL)",
        quoted(coach_role_text(CoachRole::Head)));
    return text;
}

// The user's wins in one of his (program, year) pairs, found through the
// games' program indexes: a finished game at home, and one away; then how
// many of them he managed.
constexpr std::string_view kSeasonWins =
    "SELECT COUNT(*), COALESCE(SUM(w.managed = 1), 0) FROM (SELECT g.managed FROM games g "
    "WHERE g.home_id = ?1 AND g.year = ?2 AND g.home_runs IS NOT NULL AND " TP_HOME_WON("g.")
    " UNION ALL SELECT g.managed FROM games g WHERE g.away_id = ?1 AND g.year = ?2 "
    "AND g.home_runs IS NOT NULL AND NOT " TP_HOME_WON("g.") ") w";

constexpr std::string_view kMe = "(SELECT id FROM me)";
constexpr std::int64_t kFiftyWins = 50;

std::string titles() {
    return "SELECT b.year FROM brackets b JOIN mine m ON m.program_id = b.champion_id AND "
           "m.year = b.year WHERE b.stage = " +
           quoted({Stage::Final});
}

std::string reached_stage(std::initializer_list<Stage> stages) {
    return fmt::format(
        "SELECT 1 FROM bracket_teams t JOIN brackets b ON b.id = t.bracket_id JOIN mine m ON "
        "m.program_id = t.program_id AND m.year = b.year WHERE b.stage IN ({})",
        quoted(stages));
}

struct Existence {
    std::string_view id;
    std::string query;
};

// Each is met when its query finds a row.
std::vector<Existence> existence_conditions() {
    return {
        {"conference_title",
         "SELECT 1 FROM seasons s JOIN mine m ON m.program_id = s.program_id AND m.year = "
         "s.year WHERE s.conf_rank = 1"},
        {"tournament_title",
         "SELECT 1 FROM brackets b JOIN mine m ON m.program_id = b.champion_id AND m.year = "
         "b.year WHERE b.stage = " +
             quoted({Stage::Conference})},
        {"field", reached_stage({Stage::Regional, Stage::Super, Stage::Cws, Stage::Final})},
        {"super", reached_stage({Stage::Super, Stage::Cws, Stage::Final})},
        {"omaha", reached_stage({Stage::Cws, Stage::Final})},
        {"champion", titles()},
        {"repeat", fmt::format("SELECT 1 FROM ({}) a JOIN ({}) b ON b.year = a.year + 1", titles(),
                               titles())},
        // The prestige when he took over: before his first evaluated season
        // there, else what the program had when he was hired.
        {"cinderella",
         fmt::format(
             "SELECT 1 FROM brackets b JOIN mine m ON m.program_id = b.champion_id AND m.year = "
             "b.year WHERE b.stage = {} AND COALESCE((SELECT s.prestige_before FROM "
             "evaluations e JOIN seasons s ON s.program_id = e.program_id AND s.year = e.year "
             "WHERE e.coach_id = {} AND e.program_id = b.champion_id ORDER BY e.year LIMIT 1), "
             "(SELECT hire_prestige FROM coaches WHERE id = {})) < 50",
             quoted({Stage::Final}), kMe, kMe)},
        {"builder",
         "SELECT 1 FROM seasons s JOIN mine m ON m.program_id = s.program_id AND m.year = s.year "
         "GROUP BY s.program_id HAVING MAX(s.prestige_after) - (SELECT s2.prestige_before FROM "
         "seasons s2 JOIN mine m2 ON m2.program_id = s2.program_id AND m2.year = s2.year WHERE "
         "s2.program_id = s.program_id ORDER BY s2.year LIMIT 1) >= 20"},
        // His years lead: led by the players, every player the save ever
        // had was read on each move, a list that grows every year.
        {"five_star",
         "SELECT 1 FROM mine m CROSS JOIN commitments c ON c.program_id = m.program_id AND "
         "c.year = m.year CROSS JOIN players p ON p.id = c.recruit_id WHERE p.stars = 5"},
        {"facility_max",
         "SELECT 1 FROM projects p JOIN mine m ON m.program_id = p.program_id AND m.year = "
         "p.started_year WHERE p.to_level = 5 AND p.done = 1"},
        {"poy",
         "SELECT 1 FROM awards a JOIN mine m ON m.program_id = a.program_id AND m.year = a.year "
         "WHERE a.kind = 'player_of_year' AND a.conference_id IS NULL"},
        {"all_american",
         "SELECT 1 FROM awards a JOIN mine m ON m.program_id = a.program_id AND m.year = a.year "
         "WHERE a.kind = 'all_american' AND a.team = 1"},
        {"exceeded",
         fmt::format("SELECT 1 FROM evaluations WHERE coach_id = {} AND grade >= 15", kMe)},
        {"survivor",
         fmt::format("SELECT 1 FROM evaluations a JOIN evaluations b ON b.coach_id = a.coach_id "
                     "AND b.program_id = a.program_id AND b.year > a.year WHERE a.coach_id = {} "
                     "AND a.security < 35 AND b.security >= 60",
                     kMe)},
        {"fired", fmt::format("SELECT 1 FROM evaluations WHERE coach_id = {} AND outcome = '{}'",
                              kMe, evaluation_outcome_text(EvaluationOutcome::Fired))},
        {"lifer",
         fmt::format("SELECT 1 FROM evaluations WHERE coach_id = {} GROUP BY program_id HAVING "
                     "COUNT(*) >= 20",
                     kMe)},
    };
}

constexpr std::int64_t kDecadeSeasons = 10;
constexpr std::int64_t kDynastyTitles = 3;
constexpr std::int64_t kTopTenClass = 10;

std::size_t achievement_index(std::string_view id) {
    for (std::size_t i = 0; i < kAchievements.size(); ++i)
        if (kAchievements[i].id == id) return i;
    return kAchievements.size();
}

bool every_achievement_in(const UnlockTimes& times) {
    for (const auto& a : kAchievements)
        if (!times.contains(std::string(a.id))) return false;
    return true;
}

std::string read_text(const fs::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    std::ostringstream text;
    text << in.rdbuf();
    ok = !in.bad();
    return text.str();
}

}  // namespace

std::optional<UnlockTimes> parse_achievements(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed || parsed->kind() != json::Kind::Object) return std::nullopt;
    UnlockTimes times;
    for (const auto& member : parsed->as_object()) {
        const auto kind = member.value.kind();
        // Only whole numbers from 0 up: a negative or fractional time, or
        // anything else, means the file was damaged.
        if (kind == json::Kind::Uint) {
            times.insert_or_assign(member.key, member.value.as_uint());
        } else if (kind == json::Kind::Int && member.value.as_int() >= 0) {
            times.insert_or_assign(member.key, static_cast<std::uint64_t>(member.value.as_int()));
        } else {
            return std::nullopt;
        }
    }
    return times;
}

std::string achievements_text(const UnlockTimes& times) {
    if (times.empty()) return "{}";
    std::string out = "{";
    bool first = true;
    for (const auto& [id, seconds] : times) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += json::write(json::Value(id));
        out += fmt::format(": {}", seconds);
    }
    out += "\n}";
    return out;
}

UnlockTimes read_achievements_file(const fs::path& file) {
    bool ok = false;
    auto text = read_text(file, ok);
    if (!ok) return {};
    return parse_achievements(text).value_or(UnlockTimes{});
}

UnlockTimes read_achievements_file() {
    auto dir = data_dir();
    if (!dir) return {};
    return read_achievements_file(*dir / kAchievementsFile);
}

NewFileWriter flushed_file_writer() {
    return [](const fs::path& path, std::string_view text) {
        return create_file(path, text, Flush::ToDisk);
    };
}

Result<void> write_achievements_file(const fs::path& file, const UnlockTimes& times,
                                     const NewFileWriter& write) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return std::unexpected(Error::file(ec));
    // A name of its own per write, so two writers never share a temporary.
    static std::atomic<unsigned> counter{0};
    auto temp = file;
    temp += fmt::format(".{}-{}.tmp", ::getpid(), counter.fetch_add(1));
    if (auto written = write(temp, achievements_text(times)); !written) {
        fs::remove(temp, ec);
        return std::unexpected(
            Error::file(std::error_code(written.error(), std::generic_category())));
    }
    fs::rename(temp, file, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return std::unexpected(Error::file(ec));
    }
    return {};
}

Result<std::array<bool, kAchievements.size()>> met_achievements(Sql& db, ClosedClassRanks* closed,
                                                                const UnlockTimes* unlocked,
                                                                ClosedSeasonWins* closed_wins) {
    // Each sim asks again; what is unlocked already needs no query.
    const auto wanted = [&](std::string_view id) {
        return !unlocked || !unlocked->contains(std::string(id));
    };
    std::array<bool, kAchievements.size()> met{};
    const auto current = TP_TRY(db.one<std::int64_t>("SELECT year FROM game"));

    // His wins season by season; a season over keeps its count, so after
    // every move only the current one is counted again.
    if (wanted("first_win") || wanted("game_day_win") || wanted("fifty_wins")) {
        const auto seasons = TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t>>(
            fmt::format("{} SELECT program_id, year FROM mine", user_years()))));
        const auto count_wins = [&](std::int64_t program, std::int64_t year) -> Result<SeasonWins> {
            const auto [wins, managed] = TP_TRY(
                (db.one<std::tuple<std::int64_t, std::int64_t>>(kSeasonWins, program, year)));
            return SeasonWins{wins, managed};
        };
        for (const auto& [program, year] : seasons) {
            SeasonWins wins;
            if (closed_wins && year < current) {
                const auto key = std::pair(program, year);
                auto kept = closed_wins->find(key);
                if (kept == closed_wins->end())
                    kept = closed_wins->emplace(key, TP_TRY(count_wins(program, year))).first;
                wins = kept->second;
            } else {
                wins = TP_TRY(count_wins(program, year));
            }
            if (wins.wins > 0) met[achievement_index("first_win")] = wanted("first_win");
            if (wins.managed > 0) met[achievement_index("game_day_win")] = wanted("game_day_win");
            if (wins.wins >= kFiftyWins)
                met[achievement_index("fifty_wins")] = wanted("fifty_wins");
        }
    }
    for (const auto& condition : existence_conditions()) {
        if (!wanted(condition.id)) continue;
        const bool found = TP_TRY(
            db.one<bool>(fmt::format("{} SELECT EXISTS ({})", user_years(), condition.query)));
        met[achievement_index(condition.id)] = found;
    }
    // Any accepted offer in the save, each status read as its word: a word
    // outside the set is a damaged save, not an offer never taken.
    if (wanted("new_job")) {
        const auto statuses = TP_TRY(db.all<OfferStatus>("SELECT DISTINCT status FROM job_offers"));
        met[achievement_index("new_job")] =
            std::ranges::find(statuses, OfferStatus::Accepted) != statuses.end();
    }
    if (wanted("decade")) {
        const auto seasons = TP_TRY(db.one<std::int64_t>(
            fmt::format("{} SELECT COUNT(*) FROM evaluations WHERE coach_id = (SELECT id FROM me)",
                        user_years())));
        met[achievement_index("decade")] = seasons >= kDecadeSeasons;
    }
    if (wanted("dynasty")) {
        const auto title_count = TP_TRY(db.one<std::int64_t>(
            fmt::format("{} SELECT COUNT(*) FROM ({})", user_years(), titles())));
        met[achievement_index("dynasty")] = title_count >= kDynastyTitles;
    }

    // Each of his signing years, ranked against the nation's classes; a year
    // can add nothing once both class milestones are met or unlocked. His
    // years lead, so that only his programs' commitments are read.
    const auto classes_done = [&] {
        return (met[achievement_index("top10_class")] || !wanted("top10_class")) &&
               (met[achievement_index("top_class")] || !wanted("top_class"));
    };
    if (classes_done()) return met;
    const auto classes = TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t>>(fmt::format(
        "{} SELECT DISTINCT c.program_id, c.year FROM mine m CROSS JOIN commitments c ON "
        "c.program_id = m.program_id AND c.year = m.year",
        user_years()))));
    std::unordered_map<std::int64_t, std::optional<std::unordered_map<std::int64_t, std::int64_t>>>
        by_year;
    const auto rank_of = [&](std::int64_t program,
                             std::int64_t year) -> Result<std::optional<std::int64_t>> {
        auto found = by_year.find(year);
        if (found == by_year.end())
            found = by_year.emplace(year, TP_TRY(rank_recruiting_classes(db, year))).first;
        if (!found->second) return std::nullopt;  // no ranked class that year
        const auto rank = found->second->find(program);
        if (rank == found->second->end()) return std::nullopt;
        return rank->second;
    };
    for (const auto& [program, year] : classes) {
        if (classes_done()) break;
        std::optional<std::int64_t> rank;
        // A year before the current one has signed its last recruit.
        if (closed && year < current) {
            const auto key = std::pair(program, year);
            auto kept = closed->find(key);
            if (kept == closed->end())
                kept = closed->emplace(key, TP_TRY(closed_class_rank(db, year, program))).first;
            rank = kept->second;
        } else {
            rank = TP_TRY(rank_of(program, year));
        }
        if (!rank) continue;
        if (*rank <= kTopTenClass && wanted("top10_class"))
            met[achievement_index("top10_class")] = true;
        if (*rank == 1 && wanted("top_class")) met[achievement_index("top_class")] = true;
    }
    return met;
}

void evaluate_achievements(Sql& db, std::vector<PendingUnlock>& pending,
                           const std::optional<fs::path>& file, std::uint64_t now,
                           const NewFileWriter& write, ClosedClassRanks* closed,
                           ClosedSeasonWins* closed_wins) {
    if (!file) return;
    auto times = read_achievements_file(*file);
    // Everything reached already: one file read and nothing more. Ids of
    // another version in the file don't count toward that.
    if (every_achievement_in(times)) return;
    auto met = met_achievements(db, closed, &times, closed_wins);
    if (!met) {
        app_log("achievements: " + met.error().text());
        return;
    }
    std::vector<PendingUnlock> fresh;
    for (std::size_t i = 0; i < kAchievements.size(); ++i) {
        std::string id(kAchievements[i].id);
        if (!(*met)[i] || times.contains(id)) continue;
        times.emplace(id, now);
        fresh.push_back({std::move(id), now});
    }
    if (fresh.empty()) return;
    // Not kept when the file can't be written: they unlock again later.
    (void)write_achievements_file(*file, times, write);
    pending.insert(pending.end(), fresh.begin(), fresh.end());
}

void evaluate_achievements(OpenSave& save) {
    std::optional<fs::path> file;
    if (auto dir = data_dir()) file = *dir / kAchievementsFile;
    evaluate_achievements(save.conn, save.unlocks, file, unix_now(), flushed_file_writer(),
                          &save.held.get<UserClassRanksSlot>(),
                          &save.held.get<UserSeasonWinsSlot>());
}

json::Value achievement_json(const AchievementEntry& entry, std::optional<std::uint64_t> unlocked) {
    json::Value v;
    v.add("id", entry.id);
    v.add("name", entry.name);
    v.add("description", entry.description);
    v.add("unlocked", unlocked);
    return v;
}

json::Value achievements_command() {
    const auto times = read_achievements_file();
    json::Array list;
    for (const auto& entry : kAchievements) {
        const auto found = times.find(std::string(entry.id));
        list.push_back(achievement_json(
            entry, found == times.end() ? std::nullopt : std::optional(found->second)));
    }
    return json::Value(std::move(list));
}

json::Value take_unlocks_command(Session& session) {
    std::vector<PendingUnlock> taken;
    {
        auto hold = session.hold();
        if (auto* save = hold.save()) taken = std::exchange(save->unlocks, {});
    }
    json::Array list;
    for (const auto& unlock : taken) {
        const auto at = achievement_index(unlock.id);
        if (at < kAchievements.size())
            list.push_back(achievement_json(kAchievements[at], unlock.at));
    }
    return json::Value(std::move(list));
}

}  // namespace tp
