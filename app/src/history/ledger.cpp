// The program ledger from the stored seasons, brackets and programs.
#include "history/ledger.hpp"

#include <algorithm>
#include <map>
#include <string_view>
#include <tuple>

namespace tp {

// Takes the seasons by value because it sorts its own copy by program and year, then walks each
// program's run of seasons once to fill one row. Conference tournament wins and present prestige
// come from two lookups keyed by program id, and a last sort ranks the rows. A program that
// appears only in `champions` or `prestige_now` gets no row, since rows start from closed seasons.
std::vector<LedgerRow> build_program_ledger(
    std::vector<ClosedSeason> seasons, const std::vector<ConferenceChampion>& champions,
    const std::vector<std::pair<std::int64_t, std::int64_t>>& prestige_now) {
    const std::map<std::int64_t, std::int64_t> prestige(prestige_now.begin(), prestige_now.end());
    std::map<std::int64_t, std::uint32_t> conf_tourneys;
    for (const ConferenceChampion& c : champions)
        ++conf_tourneys[c.program_id];

    // By program, each program's seasons oldest first.
    std::ranges::stable_sort(seasons, [](const ClosedSeason& a, const ClosedSeason& b) {
        // Puts a program's seasons side by side, which the run search below relies on: without it
        // a program could come out as several rows. The year order makes the first season of a run
        // the earliest one.
        return std::tie(a.team.program_id, a.history.year) <
               std::tie(b.team.program_id, b.history.year);
    });

    std::vector<LedgerRow> rows;
    for (auto first = seasons.begin(); first != seasons.end();) {
        // One past the program's last season. The season at `first` never matches, so a run holds
        // at least one season and the outer loop moves forward.
        const auto last = std::find_if(first, seasons.end(), [&](const ClosedSeason& s) {
            return s.team.program_id != first->team.program_id;
        });
        LedgerRow r;
        r.program_id = first->team.program_id;
        r.school = first->team.school;
        r.conference = first->team.conference;
        r.prestige_start = first->history.prestige_before;
        // Seeded from the earliest season, so a program that never finished above `None` still
        // gets a real year.
        r.best = first->team.finish;
        r.best_year = first->history.year;
        for (auto s = first; s != last; ++s) {
            const Finish f = s->team.finish;
            ++r.seasons;
            r.w += s->team.w;
            r.l += s->team.l;
            // A comparison adds 0 or 1, so the counts nest: a `Champion` season adds one to
            // titles, finals, omaha and tourneys, while a `Cws` season adds only to omaha and
            // tourneys. This rests on the order of the `Finish` values.
            r.titles += f >= Finish::Champion;
            r.finals += f >= Finish::Finals;
            r.omaha += f >= Finish::Cws;
            r.tourneys += f >= Finish::Regional;
            r.conf_titles += s->history.conf_rank == 1;
            // Oldest first, so an equal finish later in the list is the later year.
            if (f >= r.best) {
                r.best = f;
                r.best_year = s->history.year;
            }
            // Overwritten by later titles, and left empty for a program without one.
            if (f == Finish::Champion) r.last_title = s->history.year;
        }
        if (const auto it = conf_tourneys.find(r.program_id); it != conf_tourneys.end())
            r.conf_tourneys = it->second;
        if (const auto it = prestige.find(r.program_id); it != prestige.end())
            r.prestige = it->second;
        rows.push_back(std::move(r));
        first = last;
    }

    std::ranges::stable_sort(rows, [](const LedgerRow& a, const LedgerRow& b) {
        // The counts are compared with the sides swapped, so higher ones come first, while the
        // school stays unswapped and runs alphabetically. One title with 300 wins ranks below two
        // titles with 100, since wins are reached only when the four counts before them are equal.
        return std::tuple(b.titles, b.finals, b.omaha, b.tourneys, b.w,
                          std::string_view(a.school)) <
               std::tuple(a.titles, a.finals, a.omaha, a.tourneys, a.w, std::string_view(b.school));
    });
    return rows;
}

Result<std::vector<LedgerRow>> program_ledger(Sql& db) {
    std::vector<std::pair<std::int64_t, std::int64_t>> prestige;
    Stmt s = TP_TRY(db.prepare("SELECT id, prestige FROM programs"));
    while (TP_TRY(s.step()))
        prestige.emplace_back(TP_TRY(s.get<std::int64_t>(0)), TP_TRY(s.get<std::int64_t>(1)));
    std::vector<ClosedSeason> seasons = TP_TRY(season_rows(db));
    const std::vector<ConferenceChampion> champions = TP_TRY(conference_champions(db));
    return build_program_ledger(std::move(seasons), champions, prestige);
}

json::Value ledger_row_json(const LedgerRow& r) {
    json::Value v;
    v.add("program_id", r.program_id);
    v.add("school", r.school);
    v.add("conference", r.conference);
    v.add("seasons", r.seasons);
    v.add("w", r.w);
    v.add("l", r.l);
    v.add("titles", r.titles);
    v.add("finals", r.finals);
    v.add("omaha", r.omaha);
    v.add("tourneys", r.tourneys);
    v.add("conf_titles", r.conf_titles);
    v.add("conf_tourneys", r.conf_tourneys);
    v.add("best", finish_text(r.best));
    v.add("best_year", r.best_year);
    v.add("last_title", r.last_title);
    v.add("prestige", r.prestige);
    v.add("prestige_start", r.prestige_start);
    return v;
}

Result<json::Value> program_ledger_command(OpenSave& save) {
    const std::vector<LedgerRow> rows = TP_TRY(program_ledger(save.conn));
    json::Array out;
    out.reserve(rows.size());
    for (const LedgerRow& r : rows)
        out.push_back(ledger_row_json(r));
    return json::Value(std::move(out));
}

}  // namespace tp
