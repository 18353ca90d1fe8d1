// The stored awards read back for the screens: `awards_query` turns rows of
// the awards or the finalists, with the player, program, conference and
// season behind them, into award rows with their season texts; the commands
// `awards` (one year's every award, for the awards browser) and
// `award_ceremony` (the user's season: national and his conference, with
// finalists and the coaches of the year). Everything here only reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "records/award_rows.hpp"

namespace tp {

// Which stored rows to read: the awards carry their team and slot;
// finalists read as team 1 without a slot.
enum class AwardTable : std::uint8_t { Awards, Finalists };

// What every row of one query looks up: the baselines of every year and
// everyone's fielding lines, read once per query. A query of one year needs
// only that year's lines: a row's value and its fielding line count only
// the lines of its own year.
struct AwardLookups {
    LeagueContexts contexts;
    FieldingByPlayer fielding;
};

Result<AwardLookups> load_award_lookups(Sql& db, std::optional<std::int64_t> year = std::nullopt);
// The same with only the fielding lines of `whose`: enough for rows whose
// year and program the filter covers, as a row counts only the lines of its
// own year and program.
Result<AwardLookups> load_award_lookups_of(Sql& db, const FieldingFilter& whose);

// The statement for rows of `table` matching `filter`, an SQL condition on
// `a` with numbered parameters; rows come by year, national first, then
// conferences by name, each scope in the order the season close wrote it.
std::string award_query_sql(AwardTable table, std::string_view filter);

// Reads every row of a statement made by award_query_sql and bound.
Result<std::vector<AwardRow>> read_award_rows(Stmt& rows, const AwardLookups& lookups);

template <class... Params>
Result<std::vector<AwardRow>> awards_query(Sql& db, AwardTable table, std::string_view filter,
                                           const Params&... params) {
    const AwardLookups lookups = TP_TRY(load_award_lookups(db));
    Stmt rows = TP_TRY(db.prepare(award_query_sql(table, filter)));
    TP_TRY(rows.bind(params...));
    return read_award_rows(rows, lookups);
}

// A coach of the year or a finalist for it.
struct CoachFinalist {
    std::int64_t year = 0;
    std::optional<std::int64_t> conference_id;  // none: national
    std::int64_t rank = 1;                      // 1: the coach of the year
    std::int64_t coach_id = 0;
    std::string name;
    std::int64_t program_id = 0;
    std::string school;
    std::string nickname;
    Colors colors;
    std::int64_t w = 0;
    std::int64_t l = 0;
    std::optional<std::int64_t> rpi_rank;
    std::string finish;                     // as the season close stored it
    std::optional<std::int64_t> poll_rank;  // the preseason ranking
};

struct AwardCeremony {
    std::vector<CoachFinalist> coach_finalists;  // national first, by rank
    std::int64_t conference_id = 0;              // the user's
    std::string conference;                      // its name
    std::vector<AwardRow> finalists;
    std::vector<AwardRow> awards;
};

// Every award of the year.
Result<std::vector<AwardRow>> year_awards(Sql& db, std::int64_t year);

// The year's national awards and those of the user's conference.
Result<AwardCeremony> load_award_ceremony(Sql& db, std::int64_t year);

json::Value coach_finalist_json(const CoachFinalist& coach);
json::Value award_ceremony_json(const AwardCeremony& ceremony);

Result<json::Value> awards_command(OpenSave& save, std::int64_t year);
Result<json::Value> award_ceremony_command(OpenSave& save, std::int64_t year);

}  // namespace tp
