// Season records and prestige.
#include "offseason/season_records.hpp"

#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/career/season_score.hpp"
#include "engine/offseason/prestige.hpp"
#include "engine/postseason/finish.hpp"
#include "engine/stage.hpp"
#include "season/postseason.hpp"
#include "season/season_games.hpp"
#include "season/season_state.hpp"

namespace tp {

namespace {

constexpr std::string_view kBracketStages =
    "SELECT t.program_id, b.stage FROM bracket_teams t JOIN brackets b ON b.id = t.bracket_id "
    "WHERE b.year = ?1";

constexpr std::string_view kPrograms = "SELECT id, prestige, conference_id FROM programs";

constexpr std::string_view kInsertSeason =
    "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, rpi_rank, finish, "
    "prestige_before, prestige_after, conference_id) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";

constexpr std::string_view kSetPrestige = "UPDATE programs SET prestige = ?1 WHERE id = ?2";

// The deepest stage each program reached; the champion goes one further.
Result<std::map<std::int64_t, Finish>> load_finishes(Sql& db, std::int64_t year) {
    std::map<std::int64_t, Finish> out;
    Stmt s = TP_TRY(db.prepare(kBracketStages));
    TP_TRY(s.bind(year));
    while (TP_TRY(s.step())) {
        const auto program = TP_TRY(s.get<std::int64_t>(0));
        const Finish reached = stage_finish(TP_TRY(s.get<Stage>(1)));
        Finish& finish = out[program];
        if (reached > finish) finish = reached;
    }
    if (const auto champion = TP_TRY(final_champion(db, year))) out[*champion] = Finish::Champion;
    return out;
}

}  // namespace

Result<void> close_season_records(Tx& db, std::int64_t year) {
    // 1. Records over every finished game of the year, and the RPI.
    const SeasonGames season = TP_TRY(load_season_games(db, year));
    const RpiMap rpi = compute_rpi(season.games);

    // 2. National places: highest RPI first, equal RPIs to the lower id.
    const RankMap rpi_places = rank_by_score(rpi);

    // 3. Conference places in the order the standings table shows.
    std::map<std::int64_t, std::int64_t> conference_places;
    for (const ConferenceStanding& c : TP_TRY(conference_standings(db, season.records, rpi)))
        for (std::size_t i = 0; i < c.programs.size(); ++i)
            conference_places[c.programs[i]] = static_cast<std::int64_t>(i) + 1;

    // 4. How far each program went.
    const auto finishes = TP_TRY(load_finishes(db, year));

    // 5. Every program, and the two statements written per program.
    using ProgramRow = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    const auto programs = TP_TRY(db.all<ProgramRow>(kPrograms));
    const auto n = static_cast<std::int64_t>(programs.size());
    Stmt insert = TP_TRY(db.prepare(kInsertSeason));
    Stmt update = TP_TRY(db.prepare(kSetPrestige));

    // 6. Each program's row and its new prestige.
    for (const auto& [id, prestige, conference_id] : programs) {
        const auto r = season.records.find(id);
        const SeasonRecord record = r == season.records.end() ? SeasonRecord{} : r->second;
        const auto p = rpi_places.find(id);
        const std::optional<std::int64_t> place =
            p == rpi_places.end() ? std::nullopt : std::optional<std::int64_t>(p->second);
        const auto f = finishes.find(id);
        const Finish finish = f == finishes.end() ? Finish::None : f->second;
        const double score = season_score(rpi_percentile(place, n), finish);
        const std::int64_t after = moved_prestige(prestige, score);
        // Every program has a conference place: the standings list them all.
        const auto c = conference_places.find(id);
        const std::int64_t conf_rank = c == conference_places.end() ? 0 : c->second;

        TP_TRY(insert.bind(id, year, record.wins, record.losses, record.conf_wins,
                           record.conf_losses, conf_rank, place, finish, prestige, after,
                           conference_id));
        TP_TRY(insert.run());
        insert.reset();
        TP_TRY(update.bind(after, id));
        TP_TRY(update.run());
        update.reset();
    }
    return {};
}

}  // namespace tp
