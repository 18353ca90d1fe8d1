// The facilities as the budget screen lists them: for each one what it is,
// what it costs to keep and does, what it earned at the last gate, how far
// its last upgrade has paid for itself, the work under way, and the next
// level and renovation on offer. Pure: the budget view hands in what it read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/finance/books.hpp"
#include "engine/finance/facilities.hpp"

namespace tp {

// A project not yet done; `kind` is the stored word.
struct OpenProject {
    std::string kind;
    std::uint8_t to_level = 0;
    std::int64_t ready_year = 0;
    bool renovation = false;
};

// A finished upgrade (renovations are not listed).
struct FinishedUpgrade {
    std::string kind;
    std::int64_t cost = 0;
    std::uint8_t to_level = 0;
    std::int64_t ready_year = 0;
};

struct FacilityPayback {
    std::int64_t cost = 0;
    std::int64_t returned = 0;
    std::optional<std::int64_t> paid_year;
};

struct NextLevel {
    std::uint8_t level = 0;
    std::int64_t cost = 0;
    std::int64_t ready_year = 0;
    std::int64_t upkeep = 0;
    std::optional<std::int64_t> capacity;
    FacilityEffect effect;
    std::optional<std::int64_t> new_fans;
    std::optional<std::int64_t> gain;
    std::optional<std::int64_t> payback_seasons;
};

struct RenovationOffer {
    std::int64_t cost = 0;
    std::int64_t ready_year = 0;
};

struct FacilityRow {
    FacilityKind kind = FacilityKind::Stadium;
    std::uint8_t level = 0;
    std::int64_t opened_year = 0;
    FacilityCondition condition = FacilityCondition::New;
    std::uint8_t effective = 0;
    std::optional<std::int64_t> capacity;
    std::int64_t upkeep = 0;
    FacilityEffect effect;
    std::optional<std::int64_t> earned;
    std::optional<FacilityPayback> payback;
    std::optional<std::pair<std::uint8_t, std::int64_t>> building;  // level, ready year
    bool renovating = false;
    std::optional<NextLevel> next;
    std::optional<RenovationOffer> renovation;
};

// One row per facility given, in the given order. `history` is the
// program's books oldest first; `year` the game year.
std::vector<FacilityRow> facility_rows(std::span<const FacilityState> facilities,
                                       std::span<const OpenProject> open,
                                       std::span<const FinishedUpgrade> finished,
                                       std::span<const BooksEntry> history, std::int64_t year,
                                       const std::optional<FacilityGate>& gate);

}  // namespace tp
