// The two sides of a game: the players as the game takes them (Hitter,
// Pitcher, Side), one team's state while the game is played (FieldedTeam with
// its pitching stints) and the batting and pitching lines the game fills.
// Building a team from a side, the pitch limits and the catcher's throwing and
// framing values live here. The box-score order and the decisions belong to
// the game result; substitutions to their own file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ratings.hpp"
#include "engine/sim/workload.hpp"
#include "engine/types.hpp"
#include "engine/words.hpp"

namespace tp {

enum class Hand : std::uint8_t { L, R, S };
inline constexpr int kHandCount = 3;
inline constexpr std::array<std::string_view, kHandCount> kHandTexts = {"L", "R", "S"};
static_assert(words_fit<Hand>(kHandTexts));

constexpr std::string_view hand_text(Hand h) {
    return kHandTexts[static_cast<int>(h)];
}
std::expected<Hand, std::string> parse_hand(std::string_view text);

// Indexes into the rating sets, in their stored order.
enum class HitterRating : std::uint8_t {
    Contact,
    Power,
    Eye,
    Speed,
    CGlove,
    IfGlove,
    OfGlove,
    Arm
};
enum class PitcherRating : std::uint8_t { Stamina, Fastball, Offspeed, Control, Iq };
static_assert(has_members<HitterRating, kHittingRatingCount>());
static_assert(has_members<PitcherRating, kPitchingRatingCount>());

struct Hitter {
    std::int64_t id = 0;
    Position listed = Position::DH;
    Hand bats = Hand::R;
    std::array<double, 8> ratings{};  // in points
    std::uint8_t condition = 100;

    friend bool operator==(const Hitter&, const Hitter&) = default;
};

struct Pitcher {
    std::int64_t id = 0;
    Position listed = Position::SP;
    Hand throws = Hand::R;
    std::array<double, 5> ratings{};  // in points
    Readiness readiness;

    friend bool operator==(const Pitcher&, const Pitcher&) = default;
};

constexpr double rating(const Hitter& h, HitterRating r) {
    return h.ratings[static_cast<std::size_t>(r)];
}
constexpr double rating(const Pitcher& p, PitcherRating r) {
    return p.ratings[static_cast<std::size_t>(r)];
}

// One batting-order entry: the hitter and where he fields today (DH included).
// Written as a two-element array.
struct LineupEntry {
    Hitter hitter;
    Position position = Position::DH;

    friend bool operator==(const LineupEntry&, const LineupEntry&) = default;
};

struct Side {
    std::vector<LineupEntry> lineup;  // exactly nine, first batter first
    Pitcher starter;
    std::vector<Pitcher> bullpen;  // in order of preference
    std::vector<Hitter> bench;

    friend bool operator==(const Side&, const Side&) = default;
};

enum class Decision : std::uint8_t { W, L, S, None };
inline constexpr std::array<std::string_view, 3> kDecisionTexts = {"W", "L", "S"};
static_assert(has_members<Decision, kDecisionTexts.size() + 1>() && words_given(kDecisionTexts));

// The text a decision is stored and shown as; none has no text.
constexpr std::string_view decision_text(Decision d) {
    return d == Decision::None ? std::string_view{} : kDecisionTexts[static_cast<int>(d)];
}

// How a player came into the lineup. A substitute's value is his SubKind minus one.
enum class Entered : std::uint8_t { PinchHitter, PinchRunner, Defense, Started };
inline constexpr std::array<std::string_view, 3> kEnteredTexts = {"pinch_hitter", "pinch_runner",
                                                                  "defense"};
static_assert(has_members<Entered, kEnteredTexts.size() + 1>() && words_given(kEnteredTexts));

// The text a substitute's entry is stored as; a starter has none.
constexpr std::string_view entered_text(Entered e) {
    return e == Entered::Started ? std::string_view{} : kEnteredTexts[static_cast<int>(e)];
}

struct BattingLine {
    std::int64_t id = 0;
    // Fielding runs credited during the game.
    double oaa = 0.0;
    double rng = 0.0;
    double arm = 0.0;
    double frm = 0.0;
    double fld = 0.0;
    std::uint32_t pa = 0;
    std::uint32_t ab = 0;
    std::uint32_t r = 0;
    std::uint32_t h = 0;
    std::uint32_t doubles = 0;
    std::uint32_t triples = 0;
    std::uint32_t hr = 0;
    std::uint32_t rbi = 0;
    std::uint32_t bb = 0;
    std::uint32_t so = 0;
    std::uint32_t hbp = 0;
    std::uint32_t sb = 0;
    std::uint32_t cs = 0;
    std::uint32_t sf = 0;
    std::uint32_t sh = 0;
    std::uint32_t fo = 0;  // outs played in the field (not as DH)
    std::uint32_t po = 0;
    std::uint32_t a = 0;
    std::uint32_t e = 0;
    Position position = Position::DH;  // where he entered the lineup
    Entered entered = Entered::Started;

    friend bool operator==(const BattingLine&, const BattingLine&) = default;
};

struct PitchingLine {
    std::int64_t id = 0;
    double def = 0.0;  // runs saved by the defense behind him
    std::uint32_t outs = 0;
    std::uint32_t bf = 0;
    std::uint32_t pitches = 0;
    std::uint32_t h = 0;
    std::uint32_t r = 0;
    std::uint32_t er = 0;
    std::uint32_t bb = 0;
    std::uint32_t so = 0;
    std::uint32_t hbp = 0;
    std::uint32_t hr = 0;
    Decision decision = Decision::None;
    bool started = false;

    friend bool operator==(const PitchingLine&, const PitchingLine&) = default;
};

enum class StintRole : std::uint8_t { Starter, Reliever };

// Where a pitcher came from: the starter, or a reliever at a bullpen index.
struct StintSource {
    StintRole role = StintRole::Starter;
    std::size_t bullpen = 0;  // meaningful for a reliever only

    friend bool operator==(const StintSource&, const StintSource&) = default;
};

struct PitcherStint {
    StintSource source;
    PitchingLine line;
    const Pitcher* pitcher = nullptr;  // into the side; never null in a built team
    std::uint32_t limit = 0;
    std::int32_t lead_at_entry = 0;
    bool save_chance = false;
};

// A batting-order spot as it stands: the player in it and where he fields.
struct Fielder {
    const Hitter* hitter = nullptr;  // into the side; never null in a built team
    Position position = Position::DH;
};

inline constexpr std::size_t kSpots = 9;

// One side during a game. It points into its Side, which must outlive it.
struct FieldedTeam {
    std::vector<BattingLine> lines;      // in order of entry; the nine starters first
    std::vector<std::size_t> line_spot;  // parallel to lines: the spot each line filled
    std::array<Fielder, kSpots> fielders{};
    std::vector<bool> bench_used;        // parallel to the side's bench
    std::vector<PitcherStint> pitchers;  // the last one is pitching now
    std::vector<bool> bullpen_used;      // parallel to the side's bullpen
    std::vector<std::uint32_t> innings;  // runs in each of the side's half innings
    const Side* side = nullptr;
    std::array<std::size_t, kSpots> spot_line{};  // the line now in each spot
    // The first spot at each position as of the last refresh of the catcher
    // values, kSpots for none: a hint the lookups by position check first.
    std::array<std::uint8_t, kPositionCount> position_spot{};
    std::size_t next_spot = 0;
    double catcher_arm = 0.0;
    double catcher_frame = 0.0;
    std::uint32_t pinch_hits = 0;
    std::uint32_t def_subs = 0;
    std::uint32_t runs = 0;
    std::uint32_t hits = 0;
    std::uint32_t errors = 0;
};

// A non-catcher behind the plate frames as if his glove were this much lower.
inline constexpr double kOutOfPlaceCatcherPenalty = 8.0;

// The team a side puts on the field at the first pitch. The side must have nine
// in its lineup and must outlive the team.
FieldedTeam build_side(const Side& side);

// Pitch limits for the day: the starter's and a reliever's, both scaled by his
// readiness (40% of the full limit at 0 percent).
std::uint32_t starter_limit(const Pitcher& pitcher);
std::uint32_t relief_limit(const Pitcher& pitcher);

// Sets the throwing and framing values from the fielder now at C (the last one
// in spot order), or to zero when nobody catches, and the spot of each
// position. Called whenever the fielders change.
void refresh_catcher_values(FieldedTeam& team);

// The stint now pitching and the line now batting or fielding at a spot.
inline PitcherStint& current_stint(FieldedTeam& team) {
    return team.pitchers.back();
}
inline const PitcherStint& current_stint(const FieldedTeam& team) {
    return team.pitchers.back();
}
inline BattingLine& line_at_spot(FieldedTeam& team, std::size_t spot) {
    return team.lines[team.spot_line[spot]];
}

// Nearest whole number, halves away from zero, held to the unsigned 32-bit range.
std::uint32_t round_to_u32(double value);

}  // namespace tp
