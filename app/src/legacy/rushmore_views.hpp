// The Mount Rushmore views: one mountain with its next in line and its log,
// the user's school's candidates, what a season close carved on the
// mountains the user cares about, and the user's own pick. Every player is
// shown as one card record built from his ranked entry and his own lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/legacy/rushmore.hpp"
#include "engine/types.hpp"
#include "legacy/rushmore_model.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

struct HonorCount {
    AwardKind kind = AwardKind::AllConference;
    bool national = false;
    std::uint32_t count = 0;

    friend bool operator==(const HonorCount&, const HonorCount&) = default;
};

// One player as a face or candidate of one mountain.
struct RushmoreCandidate {
    std::int64_t player_id = 0;
    std::string name;
    Position position = Position::C;
    std::int64_t program_id = 0;
    std::string school;
    std::string primary_color, secondary_color;
    std::string face_key;  // "id|name|hometown, state": the same face in every view
    std::int64_t first = 0, last = 0;
    std::uint32_t seasons = 0;
    double war = 0.0;
    double score = 0.0;
    bool qualified = false;
    std::vector<HonorCount> honors;
    std::uint32_t titles = 0;
    std::uint32_t omaha = 0;
    Finish best_finish = Finish::None;
    std::optional<std::int64_t> best_year;  // only for a regional or better
    std::optional<std::int64_t> carved;
    std::optional<std::string> picked_by;
};

struct RushmoreLogEntry {
    std::int64_t year = 0;
    std::int64_t player_id = 0;
    std::string name;
    std::string school;  // empty without a season line
    std::optional<std::int64_t> replaced_id;
    std::optional<std::string> replaced;
    std::optional<std::string> picked_by;
};

struct RushmoreView {
    std::vector<RushmoreCandidate> faces;  // in ranking order
    std::vector<RushmoreCandidate> next;   // at most five
    std::vector<RushmoreLogEntry> events;  // newest first
    bool editable = false;
    std::uint64_t seasons = 0;
};

// One automatic change of one mountain in one year.
struct Carving {
    Scope scope;
    std::string title;
    std::optional<std::uint32_t> rank;  // none once he is off that mountain
    RushmoreCandidate face;
    std::optional<std::int64_t> replaced_id;
    std::optional<std::string> replaced;
};

inline constexpr std::size_t kNextInLine = 5;

// Fails with the database error when the player's or his program's row is
// missing.
Result<RushmoreCandidate> build_candidate(Sql& db, const Scope& scope, const RushmoreModel& model,
                                          const RushmoreScore& entry,
                                          std::optional<std::int64_t> carved,
                                          std::optional<std::int64_t> picked_by);

json::Value candidate_json(const RushmoreCandidate& c);
json::Value candidate_list_json(const std::vector<RushmoreCandidate>& list);

// The head coach who may edit this mountain: only the user's current
// school's, and only while it has a head coach.
Result<std::optional<std::int64_t>> scope_editor(Sql& db, const Scope& scope);

Result<std::uint64_t> count_closed_seasons(Sql& db);

Result<RushmoreView> rushmore_view(Sql& db, const Scope& scope);
json::Value rushmore_view_json(const RushmoreView& view);

// Everyone ranked on the user's school's mountain, faces included.
Result<std::vector<RushmoreCandidate>> rushmore_candidates(Sql& db);

// The automatic carvings of a year on the nation's, the user's
// conference's and his school's mountains; picks are never listed.
Result<std::vector<Carving>> rushmore_carvings(Sql& db, std::int64_t year);
json::Value carving_json(const Carving& c);

// Puts a player on the user's school's mountain, in an open slot or in
// place of a face; every check runs before anything is written.
Result<void> rushmore_pick(Db& db, std::int64_t player_id, std::optional<std::int64_t> replace_id);

Result<json::Value> rushmore_command(OpenSave& save, Scope scope);
Result<json::Value> rushmore_candidates_command(OpenSave& save);
Result<json::Value> rushmore_carvings_command(OpenSave& save, std::int64_t year);
Result<json::Value> rushmore_pick_command(OpenSave& save, std::int64_t player_id,
                                          std::optional<std::int64_t> replace_id);

}  // namespace tp
