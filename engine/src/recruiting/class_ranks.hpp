// Two rankings of a recruit class: the recruits' own national and position
// ranks (stars first, then how good they look through the scouting noise),
// and the programs' class rankings by the ranks of the recruits they signed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/recruiting/class_recruit.hpp"

namespace tp {

struct RecruitRanks {
    std::vector<std::int64_t> national;  // aligned with the class, from 1
    std::vector<std::int64_t> position;  // place among his position, from 1
};

RecruitRanks rank_recruits(std::uint64_t seed, std::span<const ClassRecruit> recruits);

struct ClassProgram {
    std::int64_t id = 0;
    std::string_view school;
};

struct ClassRanking {
    std::int64_t program_id = 0;
    std::string school;
    std::string conference;  // "" when it cannot be found
    std::int64_t rank = 0;
    std::int32_t points = 0;
    std::int64_t signees = 0;
    std::int64_t five = 0;
    std::int64_t four = 0;
    std::int64_t three = 0;
    std::int64_t two = 0;
    std::int64_t one = 0;
    double avg_stars = 0.0;
    std::optional<std::string> best;
    std::optional<std::int64_t> best_id;

    friend bool operator==(const ClassRanking&, const ClassRanking&) = default;
};

// The unrounded points order the rows; they are dropped once numbered.
struct ClassRankingRow {
    double unrounded = -0.0;
    ClassRanking ranking;
};

// Points a signee of the given national rank brings.
double signee_points(std::int64_t national_rank);

// One row per program, in the programs' order. Signees are class indexes.
std::vector<ClassRankingRow> build_class_rankings(
    std::span<const ClassProgram> programs,
    const std::map<std::int64_t, std::vector<std::size_t>>& signees_by_program,
    std::span<const std::int64_t> national_ranks, std::span<const ClassRecruit> recruits,
    const std::map<std::int64_t, std::int64_t>& conference_by_program,
    const std::map<std::int64_t, std::string>& abbrev_by_conference);

void sort_class_rankings(std::vector<ClassRankingRow>& rows);

std::vector<ClassRanking> number_class_rankings(std::vector<ClassRankingRow> rows);

}  // namespace tp
