// Reading and drawing from the embedded places and names. The tables are part
// of the program, so a malformed one is a broken build: loading stops with
// the message rather than carrying on with half a world.
#include "engine/world/world_data.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/check.hpp"
#include "engine/earth.hpp"
#include "engine/world/embedded_tables.hpp"

namespace tp {
namespace {

constexpr double kHometownDecayMiles = 250.0;
constexpr double kLocalShare = 0.7;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Calls f for every line that holds more than white space, trailing white
// space (and so the carriage return) removed.
template <class F>
std::expected<void, std::string> for_each_line(std::string_view text, F&& f) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        while (!line.empty() && is_blank(line.back()))
            line.remove_suffix(1);
        if (line.find_first_not_of(" \t\r\v\f") == std::string_view::npos) continue;
        if (auto r = f(line); !r) return r;
    }
    return {};
}

std::expected<double, std::string> parse_real(std::string_view field) {
    if (field.empty()) return std::unexpected(std::string(field));
    std::string_view digits = field;
    // A leading '+' is allowed; from_chars takes only '-'.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const bool two_signs = field.front() == '+' && !digits.empty() && digits.front() == '-';
    if (digits.empty() || two_signs || ec != std::errc{} || end != digits.data() + digits.size())
        return std::unexpected(std::string(field));
    return value;
}

std::expected<std::uint32_t, std::string> parse_population(std::string_view field) {
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || ec != std::errc{} || end != field.data() + field.size())
        return std::unexpected(std::string("bad city population"));
    return value;
}

std::expected<Place, std::string> parse_place_row(std::string_view line) {
    std::string_view fields[7];
    std::size_t count = 0;
    std::string_view rest = line;
    while (true) {
        const std::size_t comma = rest.find(',');
        if (count < 7) fields[count] = rest.substr(0, comma);
        ++count;
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    if (count != 7) return std::unexpected(fmt::format("bad data row: {}", line));

    Place place;
    place.city = fields[0];
    place.state = fields[1];
    place.geoid = fields[5];
    double* reals[3] = {&place.lat, &place.lon, &place.weight};
    for (int i = 0; i < 3; ++i) {
        auto value = parse_real(fields[2 + i]);
        if (!value) return std::unexpected(fmt::format("bad number in data: {}", value.error()));
        *reals[i] = *value;
    }
    auto population = parse_population(fields[6]);
    if (!population) return std::unexpected(population.error());
    place.population = *population;
    place.cos_lat = std::cos(place.lat * kRadiansPerDegree);
    return place;
}

template <class T>
T or_stop(std::expected<T, std::string> r) {
    TP_CHECK(r.has_value(), "{}", r.error());
    return std::move(*r);
}

}  // namespace

std::expected<std::vector<Place>, std::string> parse_places(std::string_view text) {
    std::vector<Place> places;
    places.reserve(text.size() / 64);
    bool header = true;
    auto r = for_each_line(text, [&](std::string_view line) -> std::expected<void, std::string> {
        if (header) {
            header = false;
            return {};
        }
        auto place = parse_place_row(line);
        if (!place) return std::unexpected(place.error());
        places.push_back(*place);
        return {};
    });
    if (!r) return std::unexpected(r.error());
    return places;
}

std::expected<std::vector<NameRow>, std::string> parse_name_rows(std::string_view text) {
    std::vector<NameRow> rows;
    auto r = for_each_line(text, [&](std::string_view line) -> std::expected<void, std::string> {
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos) return std::unexpected(std::string("bad name row"));
        auto count = parse_real(line.substr(comma + 1));
        if (!count) return std::unexpected(std::string("bad name count"));
        rows.push_back({line.substr(0, comma), *count});
        return {};
    });
    if (!r) return std::unexpected(r.error());
    return rows;
}

std::expected<HometownWeights, std::string> build_cumulative(const std::vector<double>& weights) {
    HometownWeights out;
    out.cumulative.reserve(weights.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const double w = weights[i];
        if (!std::isfinite(w) || w < 0.0)
            return std::unexpected(std::string("invalid hometown weight"));
        sum += w;
        out.cumulative.push_back(sum);
        if (w > 0.0) out.last_positive = i;
    }
    if (out.cumulative.empty() || !std::isfinite(sum) || !(sum > 0.0))
        return std::unexpected(std::string("no hometown weight to draw from"));
    return out;
}

std::expected<WeightedTable<Place>, std::string> place_table(std::vector<Place> places) {
    std::vector<double> weights;
    weights.reserve(places.size());
    for (const Place& p : places)
        weights.push_back(p.weight);
    auto sums = build_cumulative(weights);
    if (!sums) return std::unexpected(sums.error());
    return WeightedTable<Place>{std::move(places), std::move(sums->cumulative),
                                sums->last_positive};
}

std::expected<WeightedTable<std::string_view>, std::string> name_table(
    const std::vector<NameRow>& rows) {
    std::vector<double> weights;
    std::vector<std::string_view> names;
    weights.reserve(rows.size());
    names.reserve(rows.size());
    for (const NameRow& row : rows) {
        weights.push_back(row.count);
        names.push_back(row.name);
    }
    auto sums = build_cumulative(weights);
    if (!sums) return std::unexpected(sums.error());
    return WeightedTable<std::string_view>{std::move(names), std::move(sums->cumulative),
                                           sums->last_positive};
}

namespace {

WorldData parse_world_data() {
    WorldData world;
    world.places = or_stop(place_table(or_stop(parse_places(embedded_places_text()))));
    world.first_names =
        or_stop(name_table(or_stop(parse_name_rows(embedded_player_first_names_text()))));
    world.coach_first_names =
        or_stop(name_table(or_stop(parse_name_rows(embedded_coach_first_names_text()))));
    world.surnames = or_stop(name_table(or_stop(parse_name_rows(embedded_surnames_text()))));
    return world;
}

}  // namespace

WorldData load_world_data() {
    // The tables are built into the program: parsing them once a process is
    // enough, and a copy costs far less than a parse of 20,000-odd places.
    static const WorldData parsed = parse_world_data();
    return parsed;
}

std::size_t weighted_index(const std::vector<double>& cumulative, std::size_t last_positive,
                           double x) {
    const auto it = std::upper_bound(cumulative.begin(), cumulative.end(), x);
    const auto index = static_cast<std::size_t>(it - cumulative.begin());
    // Rounding at the top end must not land on a trailing zero weight or past the end.
    return std::min(index, last_positive);
}

namespace {

std::size_t weighted_draw(const std::vector<double>& cumulative, std::size_t last_positive,
                          Rng& rng) {
    TP_CHECK(!cumulative.empty(), "draw from an empty table");
    const double x = rng_float(rng) * cumulative.back();
    return weighted_index(cumulative, last_positive, x);
}

}  // namespace

std::string_view draw_name(const WeightedTable<std::string_view>& table, Rng& rng) {
    return table.entries[weighted_draw(table.cumulative, table.last_positive, rng)];
}

namespace {

// The haversine distance with both latitude cosines given, so a program's
// weights over every place compute each cosine once.
double distance_with_cosines(double lat1, double cos_lat1, double lon1, double lat2,
                             double cos_lat2, double lon2) {
    const double half_dphi = (lat2 - lat1) * kRadiansPerDegree / 2.0;
    const double half_dlambda = (lon2 - lon1) * kRadiansPerDegree / 2.0;
    const double s1 = std::sin(half_dphi);
    const double s2 = std::sin(half_dlambda);
    double a = s1 * s1 + cos_lat1 * cos_lat2 * s2 * s2;
    // Near the antipode rounding can push a past 1, and arcsin would give NaN.
    a = std::clamp(a, 0.0, 1.0);
    return kEarthDiameterMiles * std::asin(std::sqrt(a));
}

}  // namespace

HometownWeights hometown_weights(const WeightedTable<Place>& places, double lat, double lon) {
    // One pass straight into the running sums: 310 campuses over 20,000-odd
    // places is the largest share of building a world. The sums and checks are
    // build_cumulative's, in its order, so the doubles are the same.
    // The loop keeps what it needs in locals, so the calls into the maths
    // library leave them in registers; a bad weight stops the program all the
    // same once the pass is done.
    const double cos_lat = std::cos(lat * kRadiansPerDegree);
    const Place* const entries = places.entries.data();
    const std::size_t n = places.entries.size();
    HometownWeights out;
    out.cumulative.reserve(n);
    double sum = 0.0;
    bool valid = true;
    std::size_t last_positive = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Place& p = entries[i];
        const double w =
            p.weight * std::exp(-distance_with_cosines(lat, cos_lat, lon, p.lat, p.cos_lat, p.lon) /
                                kHometownDecayMiles);
        valid &= std::isfinite(w) & (w >= 0.0);
        sum += w;
        out.cumulative.push_back(sum);
        if (w > 0.0) last_positive = i;
    }
    TP_CHECK(valid, "invalid hometown weight");
    TP_CHECK(n > 0 && std::isfinite(sum) && sum > 0.0, "no hometown weight to draw from");
    out.last_positive = last_positive;
    return out;
}

const Place& draw_hometown(const WorldData& world, const HometownWeights& local, Rng& rng) {
    const bool near = rng_float(rng) < kLocalShare;
    const std::size_t index =
        near ? weighted_draw(local.cumulative, local.last_positive, rng)
             : weighted_draw(world.places.cumulative, world.places.last_positive, rng);
    return world.places.entries[index];
}

double distance_miles(double lat1, double lon1, double lat2, double lon2) {
    return distance_with_cosines(lat1, std::cos(lat1 * kRadiansPerDegree), lon1, lat2,
                                 std::cos(lat2 * kRadiansPerDegree), lon2);
}

}  // namespace tp
