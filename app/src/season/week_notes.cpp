// Week notes: one ordered pass over the regular season's finished games up to
// the week's end, with the conference leaders snapshotted at the week's first
// game and again at its end.
#include "season/week_notes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "engine/history/story_facts.hpp"
#include "engine/stage.hpp"
#include "engine/who_won.hpp"
#include "lib/id_names.hpp"
#include "store/game_row.hpp"

namespace tp {

namespace {

// Finds a week's headlines: programs that took over first place in their conference, and the
// longest current winning streaks. Finished regular-season games are replayed in order into one
// tally per program. The leaders are worked out from those tallies just before the week's first
// game and again after its last, and a difference between the two makes a note. Streaks are read
// from the same final tallies, so both kinds of note describe the season as it stood at the week's
// end, even when later games have been played.
constexpr std::int32_t kStreakNoteLength = 7;
constexpr std::size_t kStreakNotes = 3;

// The end day ?2 is exclusive. The order by day and id is what makes the streaks right and lets
// the first game of the week mark the moment for the earlier snapshot.
constexpr std::string_view kNoteWeekGames =
    "SELECT day, home_id, away_id, home_runs, away_runs, conference FROM games WHERE year = ?1 "
    "AND stage = ?3 AND day < ?2 AND home_runs IS NOT NULL ORDER BY day, id";

// At least one game is required, since 0 / 0 would give NaN and spoil the comparisons.
// conference_leaders ensures this by skipping programs without a conference game.
double win_share(std::int32_t won, std::int32_t lost) {
    return static_cast<double>(won) / static_cast<double>(won + lost);
}

// The streak counts wins alone and a loss sets it back to 0. won_in_week stays set after a later
// loss, so it has to be read together with the streak.
void tally_game(WeekTally& t, bool won, bool conference, bool in_week) {
    if (won) {
        ++t.wins;
        ++t.streak;
        if (in_week) t.won_in_week = true;
        if (conference) ++t.conf_wins;
    } else {
        ++t.losses;
        t.streak = 0;
        if (conference) ++t.conf_losses;
    }
}

}  // namespace

std::unordered_map<std::int64_t, std::int64_t> conference_leaders(
    const std::vector<NoteProgram>& programs, const WeekTallies& tallies) {
    std::unordered_map<std::int64_t, std::int64_t> leaders;
    std::unordered_map<std::int64_t, const NoteProgram*> by_id;
    for (const NoteProgram& p : programs)
        by_id.emplace(p.id, &p);
    for (const NoteProgram& x : programs) {
        const auto tx = tallies.find(x.id);
        // A program without a conference result cannot lead, so a conference where nobody has one
        // is missing from the map.
        if (tx == tallies.end() || tx->second.conf_wins + tx->second.conf_losses == 0) continue;
        auto [it, fresh] = leaders.try_emplace(x.conference_id, x.id);
        if (fresh) continue;
        const WeekTally& a = tx->second;
        // The lookup cannot fail: a program becomes leader only after passing the tally check
        // above.
        const WeekTally& b = tallies.at(it->second);
        const double conf_x = win_share(a.conf_wins, a.conf_losses);
        const double conf_l = win_share(b.conf_wins, b.conf_losses);
        // Equal fractions divide to the same double, so 6-2 and 3-1 both give 0.75 and fall
        // through to the overall record.
        if (conf_x != conf_l) {
            if (conf_x > conf_l) it->second = x.id;
            continue;
        }
        const double all_x = win_share(a.wins, a.losses);
        const double all_l = win_share(b.wins, b.losses);
        if (all_x != all_l) {
            if (all_x > all_l) it->second = x.id;
            continue;
        }
        // When both shares are level, the school name that sorts first leads.
        if (by_id.at(it->second)->school > x.school) it->second = x.id;
    }
    return leaders;
}

Result<std::vector<WeekNote>> week_notes(Sql& db, std::int32_t week) {
    const GameRow game = TP_TRY(load_game_row(db));
    if (week < 1 || week > 14) return std::vector<WeekNote>{};

    using ProgramRow = std::tuple<std::int64_t, std::string, std::int64_t>;
    std::vector<NoteProgram> programs;
    const std::vector<ProgramRow> program_rows = TP_TRY(
        db.all<ProgramRow>("SELECT id, school, conference_id FROM programs ORDER BY school"));
    for (const auto& [id, school, conference_id] : program_rows)
        programs.push_back({school, id, conference_id});
    // Holds pointers into programs, so it is filled after that vector has stopped growing.
    std::unordered_map<std::int64_t, const NoteProgram*> by_id;
    for (const NoteProgram& p : programs)
        by_id.emplace(p.id, &p);
    const IdNames abbrevs = TP_TRY(collect_id_names(db, "SELECT id, abbrev FROM conferences"));

    using GameRowT =
        std::tuple<std::int32_t, std::int64_t, std::int64_t, std::int32_t, std::int32_t, bool>;
    // Days count from 0: week 3 starts on day 14 and takes in days 14 to 20, with 21 as the
    // exclusive end.
    const std::int32_t start = 7 * week - 7;
    const std::vector<GameRowT> games =
        TP_TRY(db.all<GameRowT>(kNoteWeekGames, game.year, 7 * week, Stage::Regular));

    WeekTallies tallies;
    std::optional<std::unordered_map<std::int64_t, std::int64_t>> before;
    for (const auto& [day, home_id, away_id, home_runs, away_runs, conference] : games) {
        const bool in_week = day >= start;
        // Must run before this game is tallied, or its result would already be in the earlier
        // standings. In week 1 the tallies are still empty, so the snapshot has no leaders.
        if (in_week && !before) before = conference_leaders(programs, tallies);
        const bool home_side_won = home_won(home_runs, away_runs);
        tally_game(tallies[home_id], home_side_won, conference, in_week);
        tally_game(tallies[away_id], !home_side_won, conference, in_week);
    }
    const auto after = conference_leaders(programs, tallies);
    // Without a finished game in the week the two snapshots are equal, and no race note follows.
    if (!before) before = after;

    auto school_of = [&](std::int64_t id) {
        const auto p = by_id.find(id);
        return p == by_id.end() ? std::string() : p->second->school;
    };

    std::vector<WeekNote> race;
    for (const auto& [conference, leader] : after) {
        const auto was = before->find(conference);
        // A conference needs an earlier leader for a change to count, so its first leader of the
        // season gets no note.
        if (was == before->end() || was->second == leader) continue;
        const auto abbrev = abbrevs.find(conference);
        const std::string school = school_of(leader);
        race.push_back(
            {leader, school, "Conference race",
             fmt::format("{} takes first in the {}", school,
                         abbrev == abbrevs.end() ? std::string("conference") : abbrev->second)});
    }
    // Two conferences' new leaders with the same school name keep the order
    // of their conference ids, so the answer never depends on hashing.
    std::sort(race.begin(), race.end(), [&](const WeekNote& a, const WeekNote& b) {
        return std::tie(a.school, a.program_id) < std::tie(b.school, b.program_id);
    });

    std::vector<std::pair<std::int64_t, std::uint32_t>> streaks;
    for (const auto& [id, t] : tallies)
        if (t.streak >= kStreakNoteLength && t.won_in_week)
            streaks.emplace_back(id, static_cast<std::uint32_t>(t.streak));
    // Sorting has to come before the cut below, so that the longest streaks are the ones kept.
    sort_counts_desc(streaks);
    if (streaks.size() > kStreakNotes) streaks.resize(kStreakNotes);

    // Race notes come first, then the streaks from longest down.
    std::vector<WeekNote> notes = std::move(race);
    for (const auto& [id, streak] : streaks) {
        const std::string school = school_of(id);
        notes.push_back(
            {id, school, "Winning streak", fmt::format("{} has won {} straight", school, streak)});
    }
    return notes;
}

json::Value week_notes_json(const std::vector<WeekNote>& notes) {
    json::Array out;
    for (const WeekNote& n : notes) {
        json::Value v = json::Object{};
        v.add("program_id", n.program_id);
        v.add("school", n.school);
        v.add("label", n.label);
        v.add("title", n.title);
        out.push_back(std::move(v));
    }
    return json::Value(std::move(out));
}

Result<json::Value> week_notes_command(OpenSave& save, std::int32_t week) {
    return week_notes_json(TP_TRY(week_notes(save.conn, week)));
}

}  // namespace tp
