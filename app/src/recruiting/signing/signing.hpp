// Signing day on the back end: each recruit's order of programs, the
// commitment state rebuilt from the stored waves, the computer programs'
// choice of whom to sign, the waves themselves, the lines the screens show
// and the close of the class. The waves and the close write inside the
// caller's transaction; everything else only reads.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/recruiting/commitments.hpp"
#include "lib/before_commit.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "recruiting/world/world.hpp"

namespace tp {

// ---- The race ----------------------------------------------------------------

// Interest first; the pair's seeded jitter only orders equal interest.
std::int64_t race_key(const RecruitingWorld& world, std::size_t recruit, std::size_t program);

// Every program's race_key for one recruit, in the world's order, the
// recruit's share of the jitter worked out once.
void race_keys(const RecruitingWorld& world, std::size_t recruit, std::span<std::int64_t> keys);

// Every program of the world, most preferred first; equal keys to the lower
// id. The plain sort by race key is the rule; recruit_preferences gives the
// same list by a faster sort wherever the world allows it.
std::vector<std::int64_t> preferences_by_race_key(const RecruitingWorld& world,
                                                  std::size_t recruit);
std::vector<std::int64_t> recruit_preferences(const RecruitingWorld& world, std::size_t recruit);

// recruit_preferences of every recruit as places in the world's list, for
// signing day to start from; empty for a world whose ids are not ascending
// or whose programs outnumber what a place holds.
OpeningOrder work_out_opening_order(const RecruitingWorld& world);

// The program's room at the opening of signing: its limit less its
// returning players, never below 0.
std::uint32_t opening_spots(const RecruitingProgram& program);

struct RebuiltCommitments {
    CommitmentState state;
    std::set<std::int64_t> passed;  // by the program asked about, in any replayed wave
};

// Replays the year's stored waves 1..up_to (the game row's signing wave
// when none is given). A wave with no stored row replays as nobody signing.
Result<RebuiltCommitments> rebuild_commitment_state(const RecruitingWorld& world, Sql& db,
                                                    std::optional<std::int64_t> passed_by,
                                                    std::optional<std::int64_t> up_to);

// The state before any wave, and the stored waves replayed on it: a caller
// replaying twice works out every recruit's list once.
CommitmentState opening_commitment_state(const RecruitingWorld& world);
Result<RebuiltCommitments> replay_commitments(const RecruitingWorld& world, CommitmentState opening,
                                              Sql& db, std::optional<std::int64_t> passed_by,
                                              std::optional<std::int64_t> up_to);

// ---- Lists and lines ---------------------------------------------------------

struct CommittedRecruit {
    std::int64_t recruit_id = 0;
    std::string name;
    Position position = Position::DH;
    std::uint8_t stars = 0;
    std::optional<std::int64_t> national_rank;
    std::string school;
    Colors colors;
    std::int64_t wave = 0;
    bool passed = false;
};

// The recruits committed in `year` after `wave`, narrowed and ordered by
// `filter`, which may use ?3 bound to `extra`.
Result<std::vector<CommittedRecruit>> committed_since_wave(Sql& db, std::int64_t year,
                                                           std::int64_t wave,
                                                           std::string_view filter,
                                                           std::int64_t extra);

struct LineEntry {
    std::string school;
    Colors colors;
    std::uint32_t open = 0;
};

struct SigningLine {
    std::uint64_t place = 1;  // 1: the program leads him
    std::uint64_t out = 0;
    std::vector<LineEntry> ahead;  // the first three at most
    std::optional<LineEntry> next;
};

SigningLine signing_line(const SigningStanding& standing,
                         std::span<const RecruitingProgram> programs,
                         const std::map<std::int64_t, std::uint32_t>& open_spots);

json::Value signing_line_json(const SigningLine& line);

struct SigningMove {
    std::int64_t recruit_id = 0;
    std::string name;
    Position position = Position::C;
    std::uint8_t stars = 0;
    SigningLine before;
    SigningLine after;
};

// Most stars first, then the best place after; ties keep the class order.
void sort_signing_moves(std::vector<SigningMove>& moves);

// ---- Choosing and signing ----------------------------------------------------

using PositionTally = std::array<std::int64_t, kPositionCount>;

// Whom a computer-run program signs of the recruits it leads, in the order
// chosen; never more than `slots`.
std::vector<std::int64_t> plan_signings(const RecruitingWorld& world,
                                        const std::map<std::int64_t, std::size_t>& class_index,
                                        std::int64_t program_id, std::span<const std::int64_t> led,
                                        const PositionTally& committed, std::uint32_t slots,
                                        std::uint32_t wave);

// Runs waves until the user's program must choose or the class closes. The
// picks are the user's signings for the first wave this call resolves; with
// `finish` the staff chooses for the user and the waves run to the close.
Result<void> run_signing_wave(Tx& db, std::optional<std::vector<std::int64_t>> picks, bool finish);
// The same on the world the caller loaded in this transaction, before the waves.
Result<void> run_signing_wave(Tx& db, const RecruitingWorld& world,
                              std::optional<std::vector<std::int64_t>> picks, bool finish);
// The same from the world's opening order, worked out here into `opening`
// when it is empty, so that a caller keeping the world keeps it too.
Result<void> run_signing_wave(Tx& db, const RecruitingWorld& world,
                              std::optional<std::vector<std::int64_t>> picks, bool finish,
                              OpeningOrder& opening);

// Unsigned marks for the rest of the class, walk-ons for short rosters,
// and recruiting's last week.
Result<void> close_recruiting_class(Tx& db, const GameRow& game);

// The staff signs the rest and the class closes, all in one transaction.
Result<void> finish_signing(Db& db, const BeforeCommit& last = {});

}  // namespace tp
