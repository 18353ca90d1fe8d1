// A recruit's detail and the board's stars.
#include "recruiting/views/detail.hpp"

#include <algorithm>
#include <tuple>

#include "engine/recruiting/fog.hpp"
#include "engine/recruiting/pitch.hpp"
#include "recruiting/signing/signing.hpp"
#include "recruiting/views/board.hpp"
#include "recruiting/week/pitches.hpp"
#include "recruiting/world/world.hpp"

namespace tp {

namespace {

// Builds the answer for one opened recruit and sets or clears his star. recruit_command loads the
// world once, turns the recruit's id into an index, and hands that same world to the board row,
// the interest entries and the reach, so their figures rest on one reading. The helpers that take
// a recruit and a program expect indexes into world.recruits and world.programs, while the
// database calls expect ids. A read that fails ends the command with its error.
// favorite_recruit_command works apart from this, straight on the database.
json::Value interest_entry_json(const InterestEntry& e) {
    json::Value parts = json::Object{};
    parts.add("prestige", e.parts.prestige);
    parts.add("location", e.parts.location);
    parts.add("playing_time", e.parts.playing_time);
    parts.add("fit", e.parts.fit);
    parts.add("facilities", e.parts.facilities);
    json::Value v = json::Object{};
    v.add("program_id", e.program_id);
    v.add("school", e.school);
    v.add("rank", e.rank);
    v.add("parts", std::move(parts));
    v.add("pitches", e.pitches);
    v.add("total", e.total);
    return v;
}

json::Value window_json(const Window& w) {
    json::Value v = json::Object{};
    v.add("lo", w.lo);
    v.add("hi", w.hi);
    return v;
}

}  // namespace

// Neither index is checked here, so the caller must pass ones inside world.recruits and
// world.programs. The rank is copied as given; ranked_interest_entry works one out first.
InterestEntry interest_entry(const RecruitingWorld& world, std::size_t recruit, std::size_t program,
                             std::uint64_t rank) {
    const ClassRecruit& r = world.recruits[recruit];
    const RecruitingProgram& p = world.programs[program];
    InterestEntry e;
    e.program_id = p.id;
    e.school = p.school;
    e.rank = rank;
    e.parts = interest_parts(world.game.seed, interest_view(r), interest_view(p));
    // The gains are keyed by recruit id and program id, not by the indexes. A pair with no entry
    // keeps pitches at its default of 0.
    if (const auto it = world.gains.find({r.id, p.id}); it != world.gains.end())
        e.pitches = it->second;
    e.total = world.interest[recruit][program];
    return e;
}

InterestEntry ranked_interest_entry(const RecruitingWorld& world, std::size_t recruit,
                                    std::size_t program) {
    // With an own key of 50 against 70, 50 and 40, only 70 is strictly above, so the rank is 2 and
    // the equal program does not push it down.
    const std::int64_t own = race_key(world, recruit, program);
    std::uint64_t rank = 1;
    for (std::size_t p = 0; p < world.programs.size(); ++p)
        if (p != program && race_key(world, recruit, p) > own) ++rank;
    return interest_entry(world, recruit, program, rank);
}

Result<std::vector<PitchLogEntry>> load_pitch_log(Sql& db, std::int64_t year,
                                                  std::int64_t recruit_id,
                                                  std::optional<std::int64_t> program_id) {
    using Row = std::tuple<std::int32_t, std::string, std::int64_t, bool>;
    const auto rows = TP_TRY(
        db.all<Row>("SELECT p.week, c.first_name || ' ' || c.last_name, p.gain, p.busted "
                    "FROM recruit_pitches p JOIN coaches c ON c.id = p.coach_id "
                    "WHERE p.year = ?1 AND p.recruit_id = ?2 AND p.program_id = ?3 ORDER BY p.week",
                    year, recruit_id, program_id));
    std::vector<PitchLogEntry> log;
    log.reserve(rows.size());
    // One gain that stored_pitch_gain refuses fails the whole log, so no partial list is returned.
    for (const auto& [week, coach, gain, busted] : rows)
        log.push_back({week, coach, TP_TRY(stored_pitch_gain(gain)), busted});
    return log;
}

Result<json::Value> recruit_command(OpenSave& save, std::int64_t recruit_id) {
    Sql& db = save.conn;
    // 1. His board row, from one load of the world shared with the rest.
    const RecruitingWorld world = TP_TRY(load_recruiting_world(db));
    const auto inputs = TP_TRY(load_board_inputs(db, world));
    // The binary search needs world.recruits in ascending id order. It gives the first id not
    // below the one asked for: among 3, 7 and 9 a search for 5 lands on 7, which is why the id is
    // compared again below.
    const auto found = std::ranges::lower_bound(world.recruits, recruit_id, {}, &ClassRecruit::id);
    if (!inputs || found == world.recruits.end() || found->id != recruit_id)
        return std::unexpected(Error::fixed(kNotInClass));
    const auto r = static_cast<std::size_t>(found - world.recruits.begin());
    const RecruitRow row = board_row(world, *inputs, r);

    // 2. His hands.
    const auto [bats, throws] = TP_TRY((db.one<std::tuple<std::string, std::string>>(
        "SELECT bats, throws FROM players WHERE id = ?1", recruit_id)));

    // 4-5. The programs most interested in him, and the user's own place.
    const std::vector<std::int64_t> order = recruit_preferences(world, r);
    json::Array top;
    bool user_in_top = false;
    // Here the rank is the position in the preference order, so no two entries share one, while
    // the user's own entry below goes through ranked_interest_entry, where equal keys can.
    for (std::size_t j = 0; j < order.size() && j < kTopInterest; ++j) {
        const auto p = program_index(world, order[j]);
        top.push_back(interest_entry_json(interest_entry(world, r, *p, j + 1)));
        user_in_top = user_in_top || *p == inputs->user;
    }
    // Null means the user's program is already in the list above, so it is not sent twice.
    const json::Value mine =
        user_in_top ? json::Value(nullptr)
                    : interest_entry_json(ranked_interest_entry(world, r, inputs->user));

    // 6. His rating windows, once scouted.
    json::Value ratings = nullptr;
    // For an unscouted recruit ratings stays null and not an empty array, so a reader can tell
    // that there are no windows to show yet.
    if (row.scouted) {
        json::Array windows;
        for (const Window& w :
             fogged_view(world.game.seed, found->id, found->ovr, found->ratings).ratings)
            windows.push_back(window_json(w));
        ratings = json::Value(std::move(windows));
    }

    // 7. The user's pitches to him this year.
    json::Array pitches;
    for (const PitchLogEntry& e :
         TP_TRY(load_pitch_log(db, world.game.year, recruit_id, world.game.user_program_id))) {
        json::Value v = json::Object{};
        v.add("week", e.week);
        v.add("coach", e.coach);
        v.add("gain", e.gain);
        v.add("busted", e.busted);
        pitches.push_back(std::move(v));
    }

    // 8-9. How far he is within the program's reach, and the answer.
    json::Value out = json::Object{};
    out.add("recruit", recruit_row_json(row));
    out.add("bats", bats);
    out.add("throws", throws);
    out.add("ratings", std::move(ratings));
    out.add("top", std::move(top));
    out.add("mine", mine);
    out.add("pitches", std::move(pitches));
    out.add("reach", pitch_receptiveness(found->stars, world.programs[inputs->user].prestige));
    return out;
}

Result<json::Value> favorite_recruit_command(OpenSave& save, std::int64_t recruit_id, bool on) {
    // Only a recruit of the open class takes a star; taking one off anybody
    // is harmless.
    if (on) {
        const GameRow game = TP_TRY(load_game_row(save.conn));
        if (!TP_TRY(class_recruit_stars(save.conn, recruit_id, game.year)))
            return std::unexpected(Error::fixed(kNotInClass));
    }
    // Both statements can be repeated: an insert that conflicts with a stored star is ignored, and
    // a delete that matches no row still succeeds.
    if (on)
        TP_TRY(save.conn.execute("INSERT OR IGNORE INTO recruit_favorites (recruit_id) VALUES (?1)",
                                 recruit_id));
    else
        TP_TRY(
            save.conn.execute("DELETE FROM recruit_favorites WHERE recruit_id = ?1", recruit_id));
    return json::Value(nullptr);
}

}  // namespace tp
