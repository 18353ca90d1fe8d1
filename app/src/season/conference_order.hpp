// The one order of a conference's table. The Standings the player reads, the
// seeding of the conference tournaments and the season's conference places
// all sort by it, over the same members, so what the table shows is what the
// pods and the records hold.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/db.hpp"

namespace tp {

// What places a program in its conference's table.
struct TablePlace {
    std::int64_t program_id = 0;
    std::uint32_t conf_w = 0;
    std::uint32_t conf_l = 0;
    std::uint32_t w = 0;
    std::uint32_t l = 0;
    std::optional<std::uint32_t> rpi_rank;  // none until the program has played
};

// Conference share, then (only where `overall_counts`) overall share, then
// the RPI rank with the unranked after every ranked program, then the
// smaller id. A total order, so no sort depends on the order rows were read.
bool stands_above(const TablePlace& a, const TablePlace& b, bool overall_counts);

// The overall record breaks ties only where no program moves between tiers.
constexpr bool overall_share_counts(std::uint8_t promotion) {
    return promotion == 0;
}

// Sorts a conference's rows into table order; `place_of(row)` gives the
// row's TablePlace.
template <class Row, class PlaceOf>
void order_table(std::vector<Row>& rows, bool overall_counts, PlaceOf place_of) {
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        return stands_above(place_of(a), place_of(b), overall_counts);
    });
}

// A program where it stands in a year: in the conference its closed season
// recorded, else in its current one.
struct TableMember {
    std::int64_t program_id = 0;
    std::int64_t conference_id = 0;
    std::string school;
};

// Every program of a conference that exists, by ascending program id; a
// program whose conference is gone is left out.
Result<std::vector<TableMember>> table_members(Sql& db, std::int64_t year);

}  // namespace tp
