// Signing day's working state and its rules. In each wave every undecided
// recruit stands with the first program on his list that still has room:
// that program leads him, and either signs him or passes him on down his
// list. Programs out of room drop out of every race; a recruit with no
// program left drops out of signing. The state is rebuilt from the stored
// waves on every request; nothing here is kept between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tp {

struct Signing {
    std::int64_t recruit_id = 0;
    std::int64_t program_id = 0;
    std::uint32_t wave = 0;

    friend bool operator==(const Signing&, const Signing&) = default;
};

struct RecruitRace {
    std::vector<std::int64_t> preferences;  // program ids, most preferred first
    std::size_t position = 0;               // where he stands on that list

    friend bool operator==(const RecruitRace&, const RecruitRace&) = default;
};

struct CommitmentState {
    std::vector<Signing> commitments;                // in signing order
    std::vector<std::int64_t> dropped;               // in the order they were dropped
    std::map<std::int64_t, RecruitRace> recruits;    // the undecided, by id
    std::map<std::int64_t, std::uint32_t> programs;  // open spots, by id
    std::uint32_t wave = 1;                          // the next wave to resolve

    friend bool operator==(const CommitmentState&, const CommitmentState&) = default;
};

// Program id to the recruits it signs in a wave; a program absent signs no one.
using WaveSignings = std::map<std::int64_t, std::vector<std::int64_t>>;

struct WaveOutcome {
    std::vector<Signing> signed_;
    std::vector<std::pair<std::int64_t, std::int64_t>> passed;  // (recruit, program)
    std::vector<std::int64_t> dropped;

    friend bool operator==(const WaveOutcome&, const WaveOutcome&) = default;
};

struct SigningError {
    enum class Kind : std::uint8_t { NotLeader, TooManySignings, ListedTwice };
    Kind kind = Kind::NotLeader;
    std::int64_t program_id = 0;
    std::int64_t recruit_id = 0;  // NotLeader, ListedTwice
    std::uint64_t listed = 0;     // TooManySignings
    std::uint32_t open = 0;       // TooManySignings

    std::string message() const;
    friend bool operator==(const SigningError&, const SigningError&) = default;
};

// Moves every recruit past programs without room; returns those dropped.
std::vector<std::int64_t> normalise_state(CommitmentState& state);

// One wave. A refusal leaves the state exactly as it was.
std::expected<WaveOutcome, SigningError> resolve_wave(CommitmentState& state,
                                                      const WaveSignings& signings);

// The program at the recruit's place, when he is still undecided.
std::optional<std::int64_t> leader_of(const CommitmentState& state, std::int64_t recruit_id);

// Each leading program, ascending, with the recruits it leads, ascending.
std::map<std::int64_t, std::vector<std::int64_t>> wave_leads(const CommitmentState& state);

// 0 for a program that is not in the state.
std::uint32_t open_spots(const CommitmentState& state, std::int64_t program_id);

struct SigningStanding {
    std::vector<std::int64_t> ahead;   // in the race before this program, in list order
    std::optional<std::int64_t> next;  // who leads him if this program passes
    std::uint64_t out = 0;             // those before it he passed or that are full

    friend bool operator==(const SigningStanding&, const SigningStanding&) = default;
};

// None when the recruit is decided, the program full or out of his race.
std::optional<SigningStanding> signing_standing(const CommitmentState& state,
                                                std::int64_t recruit_id, std::int64_t program_id);

}  // namespace tp
