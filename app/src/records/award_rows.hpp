// One award or finalist as every awards view shows it, and the texts that
// sum up the season behind it: a hitter's or a pitcher's line, a fielder's
// line at the award's slot, and six extra figures for the award cards. The
// rows themselves are read by the awards query; nothing here reads or
// writes the save.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/stats/award_kind.hpp"
#include "engine/types.hpp"
#include "lib/json.hpp"
#include "stats/season_lines.hpp"
#include "world/directory.hpp"

namespace tp {

// [value text, label text], as a card shows a figure over its label.
using ExtraStat = std::pair<std::string, std::string>;

struct AwardRow {
    std::int64_t year = 0;
    AwardKind kind = AwardKind::PlayerOfYear;
    std::optional<std::int64_t> conference_id;  // none: national
    std::optional<std::string> conference;      // the abbreviation
    std::uint8_t team = 1;                      // finalists carry 1
    std::optional<std::string> slot;            // finalists and single awards have none
    std::int64_t player_id = 0;
    std::string name;
    Position position = Position::DH;  // his listed position now
    std::string class_label;           // in the award's year: "FR" ... "SR" or "--"
    std::int64_t program_id = 0;
    std::string school;
    std::string nickname;
    Colors colors;
    std::string line;
    std::string face_key;
    std::vector<ExtraStat> extra_stats;
};

// A rate of two counts: "---" over nothing, else three decimals with the
// leading zero dropped (".312", "1.000").
std::string rate_text(std::uint64_t numerator, std::uint64_t denominator);

// "AVG, n HR, n RBI" for a hitter; "W-L, ERA ERA, n SO" for a pitcher, or
// "n SV, ..." when his saves outnumber his wins.
std::string award_stat_line(bool is_pitcher, const BattingTotals& batting,
                            const PitchingTotals& pitching);

// OBP, SLG, WAR, G, H, SB for a hitter; IP, WHIP, K/9, G, GS, BB for a pitcher.
std::vector<ExtraStat> award_extra_stats(bool is_pitcher, const BattingTotals& batting,
                                         const PitchingTotals& pitching, double war);

// His lines of that year and program whose position is the slot's.
std::vector<FieldingLine> fielding_rows_for_slot(const std::vector<FieldingLine>& lines,
                                                 std::int64_t year, std::int64_t program_id,
                                                 std::string_view slot);

struct FieldingAwardText {
    std::string line;
    std::vector<ExtraStat> extra_stats;
};

// The summed lines above the position average: "+f Fld, +o OAA, FPCT FPCT"
// and Inn, G, WAR, PO, A, E.
FieldingAwardText award_fielding_stats(const std::vector<FieldingLine>& lines, double war);

json::Value award_row_json(const AwardRow& row);
json::Value award_rows_to_json(const std::vector<AwardRow>& rows);

}  // namespace tp
