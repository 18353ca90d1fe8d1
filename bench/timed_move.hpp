// A move of the year on a save with each of its steps' processor time taken
// apart: the move's table entry is copied with every step wrapped in a timer.
#pragma once

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "year/advance.hpp"

namespace tp::bench {

// The whole process's processor time, the invoker's workers included: on a
// busy machine it shows the work where the wall clock also shows the wait.
inline double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The pages the process has touched for the first time so far: on some
// machines a fresh page costs tens of microseconds, so a step's processor
// time can be mostly the size of what it builds.
inline long minor_faults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

namespace timed_move_detail {

// The steps are called through plain function pointers, so the step being
// timed is known by its place: one wrapper per place, up to this many.
constexpr std::size_t kMaxSteps = 32;
inline std::vector<MoveStep> g_steps;  // the move's steps, those of the phase left first
inline std::array<double, kMaxSteps> g_seconds{};
inline std::array<long, kMaxSteps> g_faults{};

template <std::size_t I>
Result<void> timed_run(Tx& tx, const Move& move) {
    const double start = process_cpu_seconds();
    const long faults = minor_faults();
    auto r = g_steps[I].run(tx, move);
    g_seconds[I] += process_cpu_seconds() - start;
    g_faults[I] += minor_faults() - faults;
    return r;
}

template <std::size_t I>
Result<RushmoreChanges> timed_hand(Tx& tx, const Move& move) {
    const double start = process_cpu_seconds();
    const long faults = minor_faults();
    auto r = g_steps[I].hands_rushmore(tx, move);
    g_seconds[I] += process_cpu_seconds() - start;
    g_faults[I] += minor_faults() - faults;
    return r;
}

template <std::size_t I>
Result<void> timed_take(Tx& tx, const Move& move, const RushmoreChanges& changes) {
    const double start = process_cpu_seconds();
    const long faults = minor_faults();
    auto r = g_steps[I].takes_rushmore(tx, move, changes);
    g_seconds[I] += process_cpu_seconds() - start;
    g_faults[I] += minor_faults() - faults;
    return r;
}

template <std::size_t I>
MoveStep timed_step() {
    if (I >= g_steps.size()) return {};
    const MoveStep& s = g_steps[I];
    return {s.name, s.run ? &timed_run<I> : nullptr, s.hands_rushmore ? &timed_hand<I> : nullptr,
            s.takes_rushmore ? &timed_take<I> : nullptr};
}

template <std::size_t... I>
std::array<MoveStep, kMaxSteps> timed_steps(std::index_sequence<I...>) {
    return {timed_step<I>()...};
}

}  // namespace timed_move_detail

// The move out of phase `from` on `db`, each step timed; the last entry is
// the whole move (the new year's schedule included).
inline Result<std::vector<std::pair<std::string, double>>> timed_move(Db& db, Phase from) {
    using namespace timed_move_detail;
    std::vector<PhaseMove> moves(phase_moves().begin(), phase_moves().end());
    auto move = std::find_if(moves.begin(), moves.end(),
                             [&](const PhaseMove& m) { return m.from == from; });
    if (move == moves.end() || move->leaving.size() + move->entering.size() > kMaxSteps)
        return std::unexpected(Error::fixed("the move isn't as this benchmark knows it"));
    g_steps.assign(move->leaving.begin(), move->leaving.end());
    g_steps.insert(g_steps.end(), move->entering.begin(), move->entering.end());
    g_seconds.fill(0.0);
    g_faults.fill(0);
    const auto steps = timed_steps(std::make_index_sequence<kMaxSteps>{});
    const std::size_t leaving = move->leaving.size();
    move->leaving = std::span(steps.data(), leaving);
    move->entering = std::span(steps.data() + leaving, g_steps.size() - leaving);
    const double start = process_cpu_seconds();
    TP_TRY(advance_phase(db, moves));
    std::vector<std::pair<std::string, double>> out;
    for (std::size_t i = 0; i < g_steps.size(); ++i)
        out.emplace_back(std::string(g_steps[i].name), g_seconds[i]);
    out.emplace_back("whole move", process_cpu_seconds() - start);
    return out;
}

// The fresh pages each step of the last timed_move touched, in its order.
inline std::vector<std::pair<std::string, long>> last_move_faults() {
    using namespace timed_move_detail;
    std::vector<std::pair<std::string, long>> out;
    for (std::size_t i = 0; i < g_steps.size(); ++i)
        out.emplace_back(std::string(g_steps[i].name), g_faults[i]);
    return out;
}

}  // namespace tp::bench
