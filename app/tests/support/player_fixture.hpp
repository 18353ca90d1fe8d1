// Players written row by row into a save, every rating known, and a league
// save whose user has taken a program, set in the phase a test needs.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lib/db.hpp"
#include "lib/session.hpp"
#include "support/league_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp::test {

inline constexpr std::int64_t kUserProgram = 4;
inline constexpr std::int64_t kOtherProgram = 9;

struct NewPlayer {
    std::optional<std::int64_t> program = kUserProgram;  // none for an unsigned player
    std::string_view status = "rostered";
    std::string_view position = "SS";
    std::int64_t hs_class = 2025;
    std::string_view first = "Sam";
    std::string_view last = "Lane";
    // Tenths; a pitcher carries only the pitching set, a hitter only the hitting set.
    std::array<std::int32_t, 8> hitting = {500, 500, 500, 500, 500, 500, 500, 500};
    std::array<std::int32_t, 5> pitching = {500, 500, 500, 500, 500};
    std::string_view potential = "B";
};

inline std::int64_t add_player(Db& db, const NewPlayer& p) {
    const bool pitcher = p.position == "SP" || p.position == "RP";
    const auto hit = [&](int i) -> std::optional<std::int32_t> {
        if (pitcher) return std::nullopt;
        return p.hitting[static_cast<std::size_t>(i)];
    };
    const auto pitch = [&](int i) -> std::optional<std::int32_t> {
        if (!pitcher) return std::nullopt;
        return p.pitching[static_cast<std::size_t>(i)];
    };
    auto r = db.execute(
        "INSERT INTO players (program_id, status, first_name, last_name, position, bats, throws, "
        "hs_class, hometown, home_state, home_lat, home_lon, potential, contact, power, eye, "
        "speed, c_glove, if_glove, of_glove, arm, stamina, fastball, offspeed, control, iq) "
        "VALUES (?1, ?2, ?3, ?4, ?5, 'R', 'R', ?6, 'Alton', 'IL', 38.9, -90.2, ?7, ?8, ?9, ?10, "
        "?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20)",
        p.program, p.status, p.first, p.last, p.position, p.hs_class, p.potential, hit(0), hit(1),
        hit(2), hit(3), hit(4), hit(5), hit(6), hit(7), pitch(0), pitch(1), pitch(2), pitch(3),
        pitch(4));
    EXPECT_TRUE(r) << r.error().text();
    return db.last_insert_rowid();
}

// Everyone of the program leaves, so a test can fill it by hand.
inline void empty_roster(Db& db, std::int64_t program) {
    auto r = db.execute("UPDATE players SET status = 'departed' WHERE program_id = ?1", program);
    ASSERT_TRUE(r) << r.error().text();
}

// The twelve-program league in 2027 with program 4 taken, in `phase`.
inline OpenSave user_save(std::string_view phase = "preseason", std::uint64_t seed = 0x2057e5) {
    OpenSave save{"roster", world_save(seed, twelve_universe())};
    auto r = save.conn.execute("UPDATE game SET user_program_id = ?1, phase = ?2 WHERE id = 1",
                               kUserProgram, phase);
    EXPECT_TRUE(r) << r.error().text();
    return save;
}

}  // namespace tp::test
