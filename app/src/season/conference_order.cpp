/*
 * Decides which of two programs stands higher in a conference table, and reads which conference
 * each program belongs to in a year. The comparison takes one criterion at a time, and only
 * equality passes the decision on to the next.
 */
#include "season/conference_order.hpp"

#include <compare>
#include <tuple>

namespace tp {

namespace {

double share(std::uint32_t won, std::uint32_t lost) {
    const std::uint64_t played = std::uint64_t{won} + lost;
    return played > 0 ? static_cast<double>(won) / static_cast<double>(played) : 0.0;
}

std::uint64_t rank_key(const TablePlace& p) {
    // One past the largest possible rank, so it can't tie with a real one.
    return p.rpi_rank ? *p.rpi_rank : std::uint64_t{UINT32_MAX} + 1;
}

}  // namespace

bool stands_above(const TablePlace& a, const TablePlace& b, bool overall_counts) {
    if (const auto c = std::strong_order(share(a.conf_w, a.conf_l), share(b.conf_w, b.conf_l));
        c != 0)
        return c > 0;
    if (overall_counts)
        if (const auto c = std::strong_order(share(a.w, a.l), share(b.w, b.l)); c != 0)
            return c > 0;
    if (const std::uint64_t ra = rank_key(a), rb = rank_key(b); ra != rb) return ra < rb;
    return a.program_id < b.program_id;
}

Result<std::vector<TableMember>> table_members(Sql& db, std::int64_t year) {
    using Row = std::tuple<std::int64_t, std::int64_t, std::string>;
    // The year test belongs in the ON clause; in a WHERE it would drop programs without a season
    // row.
    const auto rows = TP_TRY(db.all<Row>(
        "SELECT p.id, c.id, p.school FROM programs p "
        "LEFT JOIN seasons s ON s.program_id = p.id AND s.year = ?1 "
        "JOIN conferences c ON c.id = COALESCE(s.conference_id, p.conference_id) ORDER BY p.id",
        year));
    std::vector<TableMember> out;
    out.reserve(rows.size());
    for (const auto& [program, conference, school] : rows)
        out.push_back({program, conference, school});
    return out;
}

}  // namespace tp
