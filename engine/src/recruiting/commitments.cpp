/*
 * Resolves recruits' choices in waves: each recruit has a preference list and a position in it,
 * and the program at that position leads for him. A wave's choices are checked as a whole, then
 * each leader signs or passes on its recruits, and normalise_state moves the remaining races past
 * programs without open spots. All of this lives in CommitmentState, which resolve_wave and
 * normalise_state change and the other functions only read. The leader lookups ignore open spots,
 * so the state must be normalised before leads are read.
 */
#include "engine/recruiting/commitments.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace tp {

namespace {

// A program whose count has reached zero may still be in the map; it is out of the race just like
// an unknown one.
bool in_race(const CommitmentState& state, std::int64_t program_id) {
    const auto p = state.programs.find(program_id);
    return p != state.programs.end() && p->second > 0;
}

// The first failing check of the wave's choices, in the order they are made.
std::optional<SigningError> check_signings(const CommitmentState& state,
                                           const WaveSignings& signings) {
    for (const auto& [program, listed] : signings) {
        const std::uint32_t open = open_spots(state, program);
        if (listed.size() > open)
            return SigningError{SigningError::Kind::TooManySignings, program, 0, listed.size(),
                                open};
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const std::int64_t recruit = listed[i];
            // leader_of gives an empty optional for an unknown recruit or a used-up list, and that
            // compares unequal to every program, so those cases are refused here too.
            if (leader_of(state, recruit) != program)
                return SigningError{SigningError::Kind::NotLeader, program, recruit, 0, 0};
            // Searches only the entries before this one, so in 7, 9, 7 the third entry is the one
            // refused. Two programs cannot both list a recruit, since he has one leader.
            if (std::find(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(i),
                          recruit) != listed.begin() + static_cast<std::ptrdiff_t>(i))
                return SigningError{SigningError::Kind::ListedTwice, program, recruit, 0, 0};
        }
    }
    return std::nullopt;
}

}  // namespace

std::string SigningError::message() const {
    switch (kind) {
        case Kind::NotLeader:
            return fmt::format("program {} does not lead recruit {}", program_id, recruit_id);
        case Kind::TooManySignings:
            return fmt::format("program {} tried to sign {} with {} open slots", program_id, listed,
                               open);
        case Kind::ListedTwice:
            return fmt::format("program {} listed recruit {} twice", program_id, recruit_id);
    }
    return {};
}

// Positions only move forward, so a program once skipped or passed is not returned to.
std::vector<std::int64_t> normalise_state(CommitmentState& state) {
    std::vector<std::int64_t> dropped;
    for (auto& [id, race] : state.recruits) {
        while (race.position < race.preferences.size() &&
               !in_race(state, race.preferences[race.position]))
            ++race.position;
        if (race.position >= race.preferences.size()) dropped.push_back(id);
    }
    // Erasing happens after the loop over the races, because removing the current entry inside it
    // would invalidate the iterator.
    for (std::int64_t id : dropped) {
        state.recruits.erase(id);
        state.dropped.push_back(id);
    }
    return dropped;
}

std::expected<WaveOutcome, SigningError> resolve_wave(CommitmentState& state,
                                                      const WaveSignings& signings) {
    // 1. Every choice is checked before anything changes.
    if (auto refusal = check_signings(state, signings)) return std::unexpected(*refusal);

    // 2. Leads are taken once, before anyone signs.
    const auto leads = wave_leads(state);

    // 3. Each leader signs its choices and passes on the rest.
    WaveOutcome outcome;
    // The leads are a separate copy, so erasing recruits here does not disturb the loop, and a
    // recruit passed on in this wave reaches his next program no sooner than the next one.
    for (const auto& [program, led] : leads) {
        const auto choice = signings.find(program);
        for (std::int64_t recruit : led) {
            // A program that leads recruits but has no entry in the signings passes on all of
            // them.
            const bool chosen = choice != signings.end() &&
                                std::ranges::find(choice->second, recruit) != choice->second.end();
            if (chosen) {
                state.recruits.erase(recruit);
                // Cannot fall below zero: the check held the list to the open spots, and each
                // listed recruit is signed once.
                --state.programs[program];
                const Signing c{recruit, program, state.wave};
                state.commitments.push_back(c);
                outcome.signed_.push_back(c);
            } else {
                // The next program may be full or may fill up later in this loop, so the final
                // position is settled by normalise_state once all the signings are counted.
                ++state.recruits[recruit].position;
                outcome.passed.emplace_back(recruit, program);
            }
        }
    }

    // 4. Full programs drop out of every race; so do recruits with nowhere left.
    outcome.dropped = normalise_state(state);
    // Raised last, so the signings above carry the number of the wave they were made in.
    ++state.wave;
    return outcome;
}

// Empty for a recruit who has signed, was dropped or has no preferences left.
std::optional<std::int64_t> leader_of(const CommitmentState& state, std::int64_t recruit_id) {
    const auto r = state.recruits.find(recruit_id);
    if (r == state.recruits.end() || r->second.position >= r->second.preferences.size())
        return std::nullopt;
    return r->second.preferences[r->second.position];
}

std::map<std::int64_t, std::vector<std::int64_t>> wave_leads(const CommitmentState& state) {
    std::map<std::int64_t, std::vector<std::int64_t>> leads;
    for (const auto& [id, race] : state.recruits)
        if (race.position < race.preferences.size())
            leads[race.preferences[race.position]].push_back(id);
    return leads;
}

std::uint32_t open_spots(const CommitmentState& state, std::int64_t program_id) {
    const auto p = state.programs.find(program_id);
    return p == state.programs.end() ? 0 : p->second;
}

// For preferences 4, 8, 3, 6, 5 at position 1 with program 8 full, asking about program 6 gives 3
// ahead, 5 next and 2 out: program 4, already passed, and program 8. The result is empty when the
// recruit is no longer open, the program has no spots, or the recruit has already moved past it.
std::optional<SigningStanding> signing_standing(const CommitmentState& state,
                                                std::int64_t recruit_id, std::int64_t program_id) {
    const auto r = state.recruits.find(recruit_id);
    if (r == state.recruits.end() || !in_race(state, program_id)) return std::nullopt;
    const auto& list = r->second.preferences;
    const std::size_t from = r->second.position;
    // The position is clamped to the list's length, since an iterator beyond the end would be
    // undefined.
    const auto found =
        std::find(list.begin() + static_cast<std::ptrdiff_t>(std::min(from, list.size())),
                  list.end(), program_id);
    if (found == list.end()) return std::nullopt;
    const auto v = static_cast<std::size_t>(found - list.begin());

    SigningStanding standing;
    for (std::size_t i = from; i < v; ++i)
        if (in_race(state, list[i])) standing.ahead.push_back(list[i]);
    for (std::size_t i = v + 1; i < list.size(); ++i)
        if (in_race(state, list[i])) {
            standing.next = list[i];
            break;
        }
    // v counts every preference before this program, so subtracting those still ahead leaves the
    // ones already passed or full.
    standing.out = v - standing.ahead.size();
    return standing;
}

}  // namespace tp
