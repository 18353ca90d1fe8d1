// A league with closed seasons written row by row: six programs, the first
// three in the East ("EA", conference 1), the rest in the West ("WE", 2).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "support/box_lines_fixture.hpp"

namespace tp::test {

struct StoredSeason {
    std::int64_t program = 0;
    std::int64_t year = 0;
    std::int64_t w = 0, l = 0;
    std::int64_t conf_rank = 1;
    std::optional<std::int64_t> rpi_rank;
    std::string_view finish = "none";
    std::int64_t prestige_before = 50;
    std::optional<std::int64_t> conference;  // none: stored before the column existed
};

inline void add_closed_season(Db& db, const StoredSeason& s) {
    run_ok(db.execute("INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, "
                      "rpi_rank, finish, prestige_before, prestige_after, conference_id) "
                      "VALUES (?1, ?2, ?3, ?4, ?3 / 2, ?4 / 2, ?5, ?6, ?7, ?8, ?8 + 1, ?9)",
                      s.program, s.year, s.w, s.l, s.conf_rank, s.rpi_rank, s.finish,
                      s.prestige_before, s.conference),
           "season");
}

// A conference tournament's bracket: number 10 × conference + part.
inline void add_conference_bracket(Db& db, std::int64_t year, std::int64_t number,
                                   std::optional<std::int64_t> champion) {
    run_ok(db.execute("INSERT INTO brackets (year, stage, number, format, first_day, champion_id) "
                      "VALUES (?1, 'conference', ?2, 'double_elim', 60, ?3)",
                      year, number, champion),
           "bracket");
}

inline Db history_save() {
    return stats_save(6, "regular_season");
}

}  // namespace tp::test
