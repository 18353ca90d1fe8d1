// Places and names that generated people come from: the embedded places table
// (coordinates and a drawing weight per place) and the three name tables
// (player first names, coach first names, surnames, each with a count), read
// into cumulative-weight tables; the weighted draws of a name and of a
// hometown; and the great-circle distance. The rosters table lives in
// initial_rosters, the people made from all this in generation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rng.hpp"

namespace tp {

// One row of the places table; its texts point into the table text.
struct Place {
    std::string_view city;
    std::string_view state;
    std::string_view geoid;  // census-style code with its leading zero; kept as text
    double lat = 0.0;
    double lon = 0.0;
    double weight = 0.0;
    std::uint32_t population = 0;
    double cos_lat = 1.0;  // cosine of the latitude, kept for the many distance sums
};

// Rows with the running sums of their weights, for halving-search draws.
template <class T>
struct WeightedTable {
    std::vector<T> entries;
    std::vector<double> cumulative;  // cumulative[i] = weight 0 + ... + weight i
    std::size_t last_positive = 0;   // last entry with a weight above 0
};

struct WorldData {
    WeightedTable<Place> places;
    WeightedTable<std::string_view> first_names;  // players
    WeightedTable<std::string_view> coach_first_names;
    WeightedTable<std::string_view> surnames;
};

// The places re-weighted toward one point; entries are WorldData::places'.
struct HometownWeights {
    std::vector<double> cumulative;
    std::size_t last_positive = 0;
};

// A name row before its count becomes a running sum.
struct NameRow {
    std::string_view name;
    double count = 0.0;
};

// Parsers of the table texts; the error is the message text. The texts must
// outlive the results, which point into them.
std::expected<std::vector<Place>, std::string> parse_places(std::string_view text);
std::expected<std::vector<NameRow>, std::string> parse_name_rows(std::string_view text);

// Running sums over weights: each finite and not below zero, the total above zero.
std::expected<HometownWeights, std::string> build_cumulative(const std::vector<double>& weights);

std::expected<WeightedTable<Place>, std::string> place_table(std::vector<Place> places);
std::expected<WeightedTable<std::string_view>, std::string> name_table(
    const std::vector<NameRow>& rows);

// The four embedded tables, parsed on the first call; a broken table stops
// the program.
WorldData load_world_data();

// Index of the weighted draw for x in [0, total): the first entry whose
// running sum exceeds x, never past the last entry of positive weight.
std::size_t weighted_index(const std::vector<double>& cumulative, std::size_t last_positive,
                           double x);

// One generator output.
std::string_view draw_name(const WeightedTable<std::string_view>& table, Rng& rng);

// Each place's weight times e^(-d/250), d its distance in miles from the point.
// A failure is a broken places table; it stops the program.
HometownWeights hometown_weights(const WeightedTable<Place>& places, double lat, double lon);

// Seven draws in ten from the local weights, the rest national. Two outputs.
const Place& draw_hometown(const WorldData& world, const HometownWeights& local, Rng& rng);

// Great-circle (haversine) distance in miles between two points in degrees.
double distance_miles(double lat1, double lon1, double lat2, double lon2);

}  // namespace tp
