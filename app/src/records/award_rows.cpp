// The texts of an award row and its JSON form.
#include "records/award_rows.hpp"

#include <fmt/format.h>

#include <cmath>

namespace tp {

namespace {

// Printed where a rate or per-innings figure has nothing to divide by, or where a WAR is not a
// finite number.
constexpr std::string_view kNone = "---";

// Three outs make an inning, so the digit after the point is the outs left over and not a decimal
// fraction: 200 outs read "66.2" and 201 read "67.0".
std::string innings_text(std::uint32_t outs) {
    return fmt::format("{}.{}", outs / 3, outs % 3);
}

// A figure per nine innings or per inning, two decimals; nothing without outs.
std::string per_outs_text(double numerator, std::uint32_t outs) {
    // Tested before the division, since a floating-point division by zero would put "inf" or "nan"
    // on the card.
    if (outs == 0) return std::string(kNone);
    return fmt::format("{:.2f}", numerator / static_cast<double>(outs));
}

// Nine innings are 27 outs, so 20 earned runs over 180 outs give 540 / 180, "3.00".
std::string era_text(const PitchingTotals& p) {
    return per_outs_text(27.0 * p.er, p.outs);
}

// A season the league has no baselines for can leave no value: shown as nothing.
std::string war_text(double war) {
    if (!std::isfinite(war)) return std::string(kNone);
    return fmt::format("{:.1f}", war);
}

std::string count_text(std::uint32_t n) {
    return fmt::format("{}", n);
}

}  // namespace

std::string rate_text(std::uint64_t numerator, std::uint64_t denominator) {
    if (denominator == 0) return std::string(kNone);
    std::string text =
        fmt::format("{:.3f}", static_cast<double>(numerator) / static_cast<double>(denominator));
    // Only a text starting with "0." loses its zero, so 1 of 4 becomes ".250" while a slugging
    // rate of 7 over 4 stays "1.750".
    if (text.starts_with("0.")) text.erase(0, 1);
    return text;
}

// The caller decides which totals count. Zero totals still make a full line: "---, 0 HR, 0 RBI" or
// "0-0, --- ERA, 0 SO".
std::string award_stat_line(bool is_pitcher, const BattingTotals& b, const PitchingTotals& p) {
    if (!is_pitcher) return fmt::format("{}, {} HR, {} RBI", rate_text(b.h, b.ab), b.hr, b.rbi);
    // A closer is known by his saves; equal saves and wins read as a starter.
    if (p.sv > p.w) return fmt::format("{} SV, {} ERA, {} SO", p.sv, era_text(p), p.so);
    return fmt::format("{}-{}, {} ERA, {} SO", p.w, p.l, era_text(p), p.so);
}

std::vector<ExtraStat> award_extra_stats(bool is_pitcher, const BattingTotals& b,
                                         const PitchingTotals& p, double war) {
    // The factor sets the span: 3 outs for a figure per inning, 27 for one per nine. With 40 hits,
    // 20 walks and 60 strikeouts over 180 outs, WHIP is 180 / 180 = "1.00" and K/9 is 1620 / 180 =
    // "9.00". The war argument goes unused for a pitcher.
    if (is_pitcher)
        return {{innings_text(p.outs), "IP"},
                {per_outs_text(3.0 * (p.h + p.bb), p.outs), "WHIP"},
                {per_outs_text(27.0 * p.so, p.outs), "K/9"},
                {count_text(p.g), "G"},
                {count_text(p.gs), "GS"},
                {count_text(p.bb), "BB"}};
    const std::uint64_t on_base = std::uint64_t{b.h} + b.bb + b.hbp;
    const std::uint64_t chances = std::uint64_t{b.ab} + b.bb + b.hbp + b.sf;
    // Hits already count each extra-base hit once, so only the further bases are added: 10 hits
    // with 2 doubles, a triple and a home run make 10 + 2 + 2 + 3 = 17.
    const std::uint64_t bases = std::uint64_t{b.h} + b.doubles + 2ull * b.triples + 3ull * b.hr;
    return {{rate_text(on_base, chances), "OBP"},
            {rate_text(bases, b.ab), "SLG"},
            {war_text(war), "WAR"},
            {count_text(b.g), "G"},
            {count_text(b.h), "H"},
            {count_text(b.sb), "SB"}};
}

// More than one line can match, and award_fielding_stats adds them up; no match gives an empty
// list.
std::vector<FieldingLine> fielding_rows_for_slot(const std::vector<FieldingLine>& lines,
                                                 std::int64_t year, std::int64_t program_id,
                                                 std::string_view slot) {
    std::vector<FieldingLine> out;
    for (const FieldingLine& f : lines)
        if (f.year == year && f.program_id == program_id && position_text(f.position) == slot)
            out.push_back(f);
    return out;
}

// Sums whatever lines it is given, so the caller must first narrow them to one year, program and
// slot. An empty list reads "+0.0 Fld, +0.0 OAA, --- FPCT".
FieldingAwardText award_fielding_stats(const std::vector<FieldingLine>& lines, double war) {
    std::uint32_t g = 0, outs = 0, po = 0, a = 0, e = 0;
    double oaa = 0.0, fld = 0.0;
    for (const FieldingLine& f : lines) {
        g += f.g;
        outs += f.outs;
        po += f.po;
        a += f.a;
        e += f.e;
        oaa += f.above.oaa;
        fld += f.above.fld;
    }
    // Errors join only the denominator: 200 putouts, 295 assists and 5 errors give 495 over 500,
    // ".990".
    const std::uint64_t handled = std::uint64_t{po} + a;
    return {
        fmt::format("{:+.1f} Fld, {:+.1f} OAA, {} FPCT", fld, oaa, rate_text(handled, handled + e)),
        {{innings_text(outs), "Inn"},
         {count_text(g), "G"},
         {war_text(war), "WAR"},
         {count_text(po), "PO"},
         {count_text(a), "A"},
         {count_text(e), "E"}}};
}

json::Value award_row_json(const AwardRow& r) {
    json::Value v = json::Object{};
    v.add("year", r.year);
    v.add("kind", award_kind_text(r.kind));
    v.add("conference_id", r.conference_id);
    v.add("conference", r.conference);
    // Widened from its 8-bit type so that it goes in as an ordinary unsigned number.
    v.add("team", unsigned{r.team});
    v.add("slot", r.slot);
    v.add("player_id", r.player_id);
    v.add("name", r.name);
    v.add("position", position_text(r.position));
    v.add("class", r.class_label);
    v.add("program_id", r.program_id);
    v.add("school", r.school);
    v.add("nickname", r.nickname);
    colors_json(v, r.colors);
    v.add("line", r.line);
    v.add("face_key", r.face_key);
    json::Array extras;
    extras.reserve(r.extra_stats.size());
    for (const auto& [value, label] : r.extra_stats)
        extras.push_back(json::Array{json::Value(value), json::Value(label)});
    v.add("extra_stats", std::move(extras));
    return v;
}

// Keeps the order of the rows; no rows give an empty array.
json::Value award_rows_to_json(const std::vector<AwardRow>& rows) {
    json::Array out;
    out.reserve(rows.size());
    for (const AwardRow& r : rows)
        out.push_back(award_row_json(r));
    return out;
}

}  // namespace tp
