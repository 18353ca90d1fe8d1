// Season awards: candidates, awards, finalists.
#include "records/season_awards.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "stats/season_lines.hpp"
#include "store/game_row.hpp"

namespace tp {

namespace {

// Reads a year's season rows into candidates, has the engine's season_awards and season_finalists
// choose among them, and stores their choices. close_awards loads the candidates once and hands
// the same list to both, so awards and finalists rest on the same figures. The year's old awards
// are deleted in close_awards, while choose_finalists clears its own rows. award_candidates reads
// this query by column number, so the column list and the numbers there must change together.
constexpr std::string_view kCandidates =
    "SELECT s.player_id, s.program_id, p.conference_id, pl.hs_class, pl.position, s.pa, s.ab, "
    "s.h, s.doubles, s.triples, s.hr, s.bb, s.hbp, s.sb, s.cs, s.p_g, s.p_gs, s.p_outs, s.p_r, "
    "s.p_er, s.p_def "
    "FROM player_seasons s JOIN players pl ON pl.id = s.player_id "
    "JOIN programs p ON p.id = s.program_id "
    "WHERE s.year = ?1 ORDER BY s.player_id, s.program_id";

constexpr std::string_view kInsertAward =
    "INSERT INTO awards (year, kind, conference_id, team, slot, player_id, program_id) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

constexpr std::string_view kInsertFinalist =
    "INSERT INTO award_finalists (year, kind, conference_id, rank, player_id, program_id) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

Result<std::uint32_t> count_column(const Stmt& row, int column) {
    return row.get<std::uint32_t>(column);
}

}  // namespace

Result<std::vector<AwardCandidate>> award_candidates(Sql& db, std::int64_t year) {
    // 1. Everyone's fielding of the year, by player. Only the raw figures are
    // read, so no baselines are needed.
    const FieldingByPlayer fielding =
        TP_TRY(fielding_lines(db, FieldingFilter::of_year(year), TP_TRY(current_year(db)), {}));

    // 2. One candidate per season row.
    std::vector<AwardCandidate> out;
    Stmt s = TP_TRY(db.prepare(kCandidates));
    TP_TRY(s.bind(year));
    while (TP_TRY(s.step())) {
        AwardCandidate c;
        c.player_id = TP_TRY(s.get<std::int64_t>(0));
        c.program_id = TP_TRY(s.get<std::int64_t>(1));
        c.conference_id = TP_TRY(s.get<std::int64_t>(2));
        const auto hs_class = TP_TRY(s.get<std::int64_t>(3));
        const Position listed = TP_TRY(stored_position(TP_TRY(s.get<std::string>(4))));
        // In the query's column order: pa is column 5 and cs column 14. Swapping two entries would
        // put counts in the wrong fields without an error.
        std::uint32_t* batting[] = {
            &c.batting.pa, &c.batting.ab, &c.batting.h,   &c.batting.doubles, &c.batting.triples,
            &c.batting.hr, &c.batting.bb, &c.batting.hbp, &c.batting.sb,      &c.batting.cs};
        for (int i = 0; i < 10; ++i)
            *batting[i] = TP_TRY(count_column(s, 5 + i));
        std::uint32_t* pitching[] = {&c.pitching.g, &c.pitching.gs, &c.pitching.outs, &c.pitching.r,
                                     &c.pitching.er};
        // Columns 15 to 19, p_g to p_er. p_def, column 20, is stored in thousandths and so is read
        // apart from the plain counts.
        for (int i = 0; i < 5; ++i)
            *pitching[i] = TP_TRY(count_column(s, 15 + i));
        c.pitching.def = TP_TRY(read_thousandths(s, 20));
        // A player of high school class 2030 is a freshman in 2031 alone; 2030 and 2032 both give
        // false.
        c.freshman = year - hs_class == 1;

        // 3. His lines at this program. A player of two programs has lines
        // at both, so his group is looked up, never taken out.
        std::vector<PositionGames> played;
        // A player without fielding lines still becomes a candidate, with no fielding and an empty
        // played list.
        if (const auto lines = fielding.find(c.player_id); lines != fielding.end())
            for (const FieldingLine& line : lines->second) {
                if (line.program_id != c.program_id) continue;
                c.fielding.push_back(line.raw);
                played.push_back({line.position, line.g});
            }

        // 4. The position he is judged at.
        c.position = award_position(listed, c.pitching.g, c.pitching.gs, played);
        out.push_back(std::move(c));
    }
    return out;
}

// Deletes nothing, so the year's old awards must be gone before the call. The one prepared
// statement is reset after each row so that it can be bound again.
Result<void> insert_awards(Tx& db, std::int64_t year, std::span<const Award> awards) {
    Stmt s = TP_TRY(db.prepare(kInsertAward));
    for (const Award& a : awards) {
        TP_TRY(s.bind(year, award_kind_text(a.kind), a.conference_id, std::int64_t{a.team},
                      award_slot_text(a.slot), a.player_id, a.program_id));
        TP_TRY(s.run());
        s.reset();
    }
    return {};
}

Result<void> choose_finalists(Tx& db, std::int64_t year,
                              std::span<const AwardCandidate> candidates) {
    // Runs before the engine is asked, so a year without finalists ends with no rows and not with
    // the old ones.
    TP_TRY(db.execute("DELETE FROM award_finalists WHERE year = ?1", year));
    Stmt s = TP_TRY(db.prepare(kInsertFinalist));
    for (const Finalist& f : season_finalists(candidates)) {
        TP_TRY(s.bind(year, award_kind_text(f.kind), f.conference_id, std::int64_t{f.rank},
                      f.player_id, f.program_id));
        TP_TRY(s.run());
        s.reset();
    }
    return {};
}

// Commits nothing itself. An error after the first DELETE returns with the year's rows partly
// replaced, and the caller has to roll back to get the old ones back.
Result<void> close_awards(Tx& db, std::int64_t year) {
    // 1. The candidates first: a failure here leaves the old awards alone.
    const std::vector<AwardCandidate> candidates = TP_TRY(award_candidates(db, year));
    // 2. The year's awards replaced, then its finalists.
    TP_TRY(db.execute("DELETE FROM awards WHERE year = ?1", year));
    TP_TRY(insert_awards(db, year, season_awards(candidates)));
    TP_TRY(choose_finalists(db, year, candidates));
    return {};
}

}  // namespace tp
