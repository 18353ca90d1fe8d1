// Booster wishes, backgrounds and capacity.
#include "engine/finance/booster_traits.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/rounding.hpp"
#include "engine/words.hpp"

namespace tp {
namespace {

// The three shares are cumulative limits on one draw, not separate chances: below 0.4 a build,
// then 0.15 for the title, 0.2 for a postseason or CWS wish, and the remaining 0.25 for wins. They
// must stay in ascending order.
constexpr double kBuildShare = 0.4;
constexpr double kTitleShare = 0.55;
constexpr double kPostseasonShare = 0.75;
constexpr std::int64_t kCwsPrestige = 55;
constexpr std::int64_t kMostWins = 45;
constexpr double kCapacitySpread = 0.7;

constexpr std::array<std::string_view, kBoosterBackgroundCount> kBackgrounds = {
    "Owns six car dealerships across {state}",
    "Retired orthopedic surgeon",
    "Built the largest roofing company in {state}",
    "Third-generation cattle rancher",
    "Founded a regional grocery chain",
    "Former minor league catcher, now in commercial real estate",
    "Runs a statewide chain of barbecue restaurants",
    "Oil and gas operator",
    "Class of '82, made it in software",
    "Owns the biggest law firm in town",
    "Timber and land holdings",
    "Retired investment banker",
    "Family owns the local bottling plant",
    "Builds hospitals across the Southeast",
    "Runs a trucking company with 400 rigs",
    "Heir to a {state} furniture fortune",
    "Owns a string of hotels near campus",
    "Pediatric dentist with a practice in every county",
    "Former pitcher, now a hedge fund partner",
    "Sold a pest control company to a national chain",
    "Farm equipment dealer",
    "Owns the minor league team downtown",
    "Insurance agency founder",
    "Semi-retired homebuilder",
    "Runs the family's pecan orchards",
    "Made it in medical devices",
    "Owns radio stations across {state}",
    "Longtime season-ticket holder, behind the dugout",
    "Sporting goods retailer",
    "Cardiologist and former walk-on",
};

// Looked up by the position's numeric value, so the order must follow the Position enumerators.
constexpr std::array<std::string_view, kPositionCount> kPositionTitles = {
    "Catcher",           "First baseman",    "Second baseman", "Shortstop",
    "Third baseman",     "Left fielder",     "Center fielder", "Right fielder",
    "Designated hitter", "Starting pitcher", "Reliever"};
static_assert(words_fit<Position>(kPositionTitles));

// Indexed by how often a title was won. Entries 0 and 1 are blank placeholders, as a single award
// is introduced by its year instead.
constexpr std::array<std::string_view, 5> kCountPrefixes = {"", "", "Two-time", "Three-time",
                                                            "Four-time"};

// An ordinary booster's capacity in thousands, before any alumni lift.
double capacity_base(std::int64_t prestige, Rng& rng) {
    // The exponential of a normal draw is always positive and has a median of 1, so half the
    // boosters land below the prestige figure while a few rise far above it. At prestige 50 that
    // figure is (75,000 + 8,000) / 1000 = 83 thousand.
    const double scale = std::exp(kCapacitySpread * rng_normal(rng));
    return scale * (1500.0 * static_cast<double>(prestige) + 8000.0) / 1000.0;
}

// Unsigned decimal: an optional '+', then digits only, within 32 bits.
std::optional<std::uint32_t> parse_count(std::string_view text) {
    // from_chars does not accept a leading plus, so it is removed first. Only one is: a second
    // fails the digit test below.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint32_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Digits alone can still be too large: 4294967296 is out of range for 32 bits and gives no
    // count.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return n;
}

double award_points(const AlumniAward& a) {
    switch (a.kind) {
        case AwardKind::PlayerOfYear:
        case AwardKind::PitcherOfYear:
            return a.national ? 10.0 : 4.0;
        case AwardKind::FreshmanOfYear:
            return a.national ? 4.0 : 2.0;
        case AwardKind::AllAmerican:
            // Any team other than the first or second scores as the third.
            return a.team == 1 ? 6.0 : a.team == 2 ? 4.0 : 3.0;
        case AwardKind::AllConference:
            return 2.0;
        case AwardKind::GoldGlove:
        case AwardKind::SilverSlugger:
            return a.national ? 3.0 : 1.0;
    }
    return 0.0;
}

// The stored form of a wish. parse_wish reads these same words back, so a change to either must be
// made in both.
struct KeyOf {
    std::string operator()(const WishBuild& w) const {
        return fmt::format("project:{}", facility_word(w.kind));
    }
    std::string operator()(const WishConferenceTitle&) const { return "conference_title"; }
    std::string operator()(const WishPostseason&) const { return "postseason"; }
    std::string operator()(const WishCws&) const { return "cws"; }
    std::string operator()(const WishWins& w) const { return fmt::format("wins:{}", w.wins); }
};

struct TextOf {
    std::string operator()(const WishBuild& w) const {
        return fmt::format("Build: {}", facility_label(w.kind));
    }
    std::string operator()(const WishConferenceTitle&) const { return "Win the conference"; }
    std::string operator()(const WishPostseason&) const { return "Make the NCAA tournament"; }
    std::string operator()(const WishCws&) const { return "Reach Omaha"; }
    std::string operator()(const WishWins& w) const { return fmt::format("Win {} games", w.wins); }
};

}  // namespace

std::string wish_key(const Wish& wish) {
    return std::visit(KeyOf{}, wish);
}

std::string wish_text(const Wish& wish) {
    return std::visit(TextOf{}, wish);
}

std::string wish_text(const Wish& wish, const Naming& naming) {
    // Only these two wishes take their wording from the naming; the others share the plain text.
    if (std::holds_alternative<WishPostseason>(wish)) return "Make the " + naming.playoff;
    if (std::holds_alternative<WishCws>(wish)) return "Reach " + naming.series_trip;
    return wish_text(wish);
}

std::optional<Wish> parse_wish(std::string_view text) {
    // A bad count or facility after a known head is refused at once. An unknown head falls through
    // to the plain words, none of which holds a colon, and so ends as no wish.
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        const std::string_view head = text.substr(0, colon);
        const std::string_view tail = text.substr(colon + 1);
        if (head == "wins") {
            if (const auto n = parse_count(tail)) return WishWins{*n};
            return std::nullopt;
        }
        if (head == "project") {
            if (const auto kind = parse_facility_kind(tail)) return WishBuild{*kind};
            return std::nullopt;
        }
    }
    if (text == "cws") return WishCws{};
    if (text == "postseason") return WishPostseason{};
    if (text == "conference_title") return WishConferenceTitle{};
    return std::nullopt;
}

// Draws one float to pick the kind of wish, and draws again only when a facility has to be chosen.
// Adding or reordering draws would change what the same generator state yields from here on.
Wish choose_wish(std::int64_t prestige, std::span<const FacilityLevel> facilities, Rng& rng) {
    const double u = rng_float(rng);
    if (u < kBuildShare) {
        std::vector<double> weights;
        weights.reserve(facilities.size());
        double total = 0.0;
        for (const auto& [kind, level] : facilities) {
            // The weight is the number of levels still to go, so a facility at the top can't be
            // picked and the least built is the likeliest. A level beyond the maximum also weighs
            // 0.
            weights.push_back(std::max(0, int{kMaxFacilityLevel} - int{level}));
            total += weights.back();
        }
        // Every facility at the top: no second draw, and the same u goes on.
        if (total > 0.0) return WishBuild{facilities[rng_weighted(rng, weights)].first};
    }
    // When nothing is left to build, or no facilities were given, a draw below 0.4 always lands
    // here, raising the title wish's chance from 0.15 to 0.55.
    if (u < kTitleShare) return WishConferenceTitle{};
    if (u < kPostseasonShare) {
        if (prestige >= kCwsPrestige) return WishCws{};
        return WishPostseason{};
    }
    // The division drops the fraction: prestige 50 gives 12 + 28 = 40 wins, and the cap of 45 is
    // reached at 68. The lower bound keeps a very negative prestige from wrapping in the unsigned
    // cast.
    const std::int64_t wins = std::clamp<std::int64_t>(prestige / 4 + 28, 0, kMostWins);
    return WishWins{static_cast<std::uint32_t>(wins)};
}

std::array<std::string, kBoosterBackgroundCount> booster_backgrounds(std::string_view state) {
    std::array<std::string, kBoosterBackgroundCount> out;
    for (std::size_t i = 0; i < kBoosterBackgroundCount; ++i) {
        std::string line(kBackgrounds[i]);
        constexpr std::string_view kState = "{state}";
        // Replaces the first marker only, which is enough while no line holds more than one.
        if (auto at = line.find(kState); at != std::string::npos)
            line.replace(at, kState.size(), state);
        out[i] = std::move(line);
    }
    return out;
}

std::int64_t booster_capacity(std::int64_t prestige, Rng& rng) {
    // Rounded while still in thousands, so the capacity comes out as a multiple of 1000.
    return round_saturating(capacity_base(prestige, rng)) * 1000;
}

// The text doubles as the grouping key in alumni_background. National and conference versions of
// an award stay apart, while All-American honours from different teams share one title.
std::string award_title(const AlumniAward& a) {
    const bool national = a.national;
    switch (a.kind) {
        case AwardKind::PlayerOfYear:
            return national ? "National Player of the Year"
                            : fmt::format("{} Player of the Year", a.abbrev);
        case AwardKind::PitcherOfYear:
            return national ? "National Pitcher of the Year"
                            : fmt::format("{} Pitcher of the Year", a.abbrev);
        case AwardKind::FreshmanOfYear:
            return national ? "National Freshman of the Year"
                            : fmt::format("{} Freshman of the Year", a.abbrev);
        case AwardKind::AllAmerican:
            return "All-American";
        case AwardKind::AllConference:
            return fmt::format("All-{}", a.abbrev);
        case AwardKind::GoldGlove:
            return national ? "Gold Glove" : fmt::format("{} Gold Glove", a.abbrev);
        case AwardKind::SilverSlugger:
            return national ? "Silver Slugger" : fmt::format("{} Silver Slugger", a.abbrev);
    }
    return {};
}

std::string alumni_background(Position position, std::int64_t first_year, std::int64_t last_year,
                              std::span<const AlumniAward> awards) {
    std::string years;
    // The second year is shortened only within a century: 2019 to 2022 reads 2019–22, but 1998 to
    // 2001 keeps all four digits. The two-digit padding turns 2009 into 09.
    if (first_year == last_year)
        years = fmt::format("{}", first_year);
    else if (first_year / 100 == last_year / 100)
        years = fmt::format("{}\u2013{:02}", first_year, last_year % 100);
    else
        years = fmt::format("{}\u2013{}", first_year, last_year);
    std::string out =
        fmt::format("{}, {}.", kPositionTitles[static_cast<std::size_t>(position)], years);
    if (awards.empty()) return out;

    // Titles grouped by their full text, in the order first met.
    struct Group {
        std::string title;
        // The highest value among the group's awards, not their sum.
        double points = 0.0;
        std::size_t count = 0;
        // The year of the first award met, printed only when the group has just that one.
        std::int64_t year = 0;
    };
    std::vector<Group> groups;
    for (const AlumniAward& a : awards) {
        std::string title = award_title(a);
        auto g = std::ranges::find(groups, title, &Group::title);
        if (g == groups.end()) {
            groups.push_back({std::move(title), award_points(a), 1, a.year});
        } else {
            g->points = std::max(g->points, award_points(a));
            ++g->count;
        }
    }
    // The pointer stays valid because no group is added after this.
    const Group* best = &groups.front();
    // Points decide first and the count only breaks ties, so one first-team All-American at 6
    // points beats three All-Conference titles at 2. On a full tie the title met first stays.
    for (const Group& g : groups)
        if (g.points > best->points || (g.points == best->points && g.count > best->count))
            best = &g;

    // One award reads as its year, two to four as a word such as Two-time, and five or more as a
    // number, as in 5-time.
    std::string prefix;
    if (best->count == 1)
        prefix = fmt::format("{}", best->year);
    else if (best->count < kCountPrefixes.size())
        prefix = kCountPrefixes[best->count];
    else
        prefix = fmt::format("{}-time", best->count);
    return out + fmt::format(" {} {}.", prefix, best->title);
}

std::int64_t alumni_capacity(std::int64_t prestige, double score, Rng& rng) {
    // The base is rounded to whole thousands before the lift and the result is rounded again. A
    // base of 83 with a score of 0.45 is lifted by 1.225 to 101.675, giving 102,000.
    const std::int64_t base = round_saturating(capacity_base(prestige, rng));
    // The score is held to 0..1, so the lift stays between 1 and 1.5 and never lowers a capacity.
    const double lift = 1.0 + 0.5 * std::clamp(score, 0.0, 1.0);
    return 1000 * round_saturating(lift * static_cast<double>(base));
}

}  // namespace tp
