// Signing day's report and the class standing.
#include "recruiting/signing/report.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <compare>
#include <limits>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/recruiting/class_ranks.hpp"
#include "engine/rounding.hpp"
#include "lib/stored_range.hpp"
#include "recruiting/signing/signing.hpp"
#include "recruiting/world/calendar.hpp"
#include "recruiting/world/world.hpp"
#include "store/game_row.hpp"
#include "world/directory.hpp"

namespace tp {

namespace {

// Runs one press of signing in a single transaction and reports what it changed. sign_recruits
// reads the wave number before and after run_signing_wave, and most of the report follows from the
// two: commitments of a later wave than the first are new, and class_place is asked at each for
// the class before and after. The moves come from replaying the commitments to both points over
// the same world. The report is complete before the commit, so a failed step returns an error and
// no report.
constexpr std::int64_t kNationalShown = 8;

json::Value committed_json(const CommittedRecruit& r) {
    json::Value v = json::Object{};
    v.add("recruit_id", r.recruit_id);
    v.add("name", r.name);
    v.add("position", position_text(r.position));
    v.add("stars", std::int64_t{r.stars});
    v.add("national_rank", r.national_rank);
    v.add("school", r.school);
    colors_json(v, r.colors);
    v.add("wave", r.wave);
    v.add("passed", r.passed);
    return v;
}

json::Value committed_list_json(const std::vector<CommittedRecruit>& list) {
    json::Array out;
    for (const CommittedRecruit& r : list)
        out.push_back(committed_json(r));
    return json::Value(std::move(out));
}

json::Value move_json(const SigningMove& m) {
    json::Value v = json::Object{};
    v.add("recruit_id", m.recruit_id);
    v.add("name", m.name);
    v.add("position", position_text(m.position));
    v.add("stars", std::int64_t{m.stars});
    v.add("before", signing_line_json(m.before));
    v.add("after", signing_line_json(m.after));
    return v;
}

// The number to compare with commitments.wave. sign_recruits reads it through its own transaction,
// so the second read sees the waves just written.
Result<std::int64_t> signing_wave_now(Sql& db) {
    return db.one<std::int64_t>("SELECT signing_wave FROM game WHERE id = 1");
}

// The recruits the program pitched this year whose line it moved up in.
std::vector<SigningMove> signing_moves(const RecruitingWorld& world, std::int64_t program,
                                       const CommitmentState& before,
                                       const CommitmentState& after) {
    std::vector<SigningMove> moves;
    // Without gains no recruit could pass the test in the loop, so the walk over the class is
    // spared.
    if (world.gains.empty()) return moves;
    for (const ClassRecruit& r : world.recruits) {
        if (!world.gains.contains({r.id, program})) continue;
        const auto was = signing_standing(before, r.id, program);
        const auto now = signing_standing(after, r.id, program);
        // A move needs a standing at both ends; with either missing there is nothing to compare.
        if (!was || !now) continue;
        // Fewer programs ahead is better: 3 ahead before and 1 after is a move, 2 and 2 is not,
        // and a program that already led has nowhere to rise.
        if (was->ahead.empty() || now->ahead.size() >= was->ahead.size()) continue;
        moves.push_back({r.id, r.first_name + " " + r.last_name, r.position, r.stars,
                         signing_line(*was, world.programs, before.programs),
                         signing_line(*now, world.programs, after.programs)});
    }
    sort_signing_moves(moves);
    return moves;
}

}  // namespace

// Ranks the whole league to place one program. The wave limit lets the same stored commitments
// give the standing at an earlier wave, even after later waves are written. Without a program the
// standing is the default one.
Result<ClassStanding> class_place(Sql& db, std::int64_t year, std::optional<std::int64_t> program,
                                  std::int64_t wave) {
    if (!program) return ClassStanding{};

    // 2. Each program's points from its commitments up to the wave.
    std::unordered_map<std::int64_t, double> points;
    {
        Stmt s = TP_TRY(db.prepare(
            "SELECT c.program_id, p.national_rank, c.wave FROM commitments c JOIN players p ON "
            "p.id = c.recruit_id\nWHERE c.year = ?1 AND c.wave <= ?2 AND p.national_rank IS NOT "
            "NULL"));
        TP_TRY(s.bind(year, wave));
        while (TP_TRY(s.step())) {
            // Only the check is wanted here; the wave's value is not used further.
            TP_TRY(stored_within("commitments.wave", TP_TRY(s.get<std::int64_t>(2)),
                                 std::int64_t{1},
                                 std::int64_t{std::numeric_limits<std::uint32_t>::max()}));
            const auto id = TP_TRY(s.get<std::int64_t>(0));
            points[id] += signee_points(TP_TRY(s.get<std::int32_t>(1)));
        }
    }

    // 3. Every program by points, equal points by school byte by byte.
    struct Entry {
        std::string school;
        double points;
        std::int64_t id;
    };
    std::vector<Entry> order;
    {
        Stmt s = TP_TRY(db.prepare("SELECT id, school FROM programs"));
        while (TP_TRY(s.step())) {
            const auto id = TP_TRY(s.get<std::int64_t>(0));
            const auto it = points.find(id);
            // A program without counted commitments enters with 0 points, so it still gets a
            // place.
            order.push_back(
                {TP_TRY(s.get<std::string>(1)), it == points.end() ? 0.0 : it->second, id});
        }
    }
    // A commitment to a program the league doesn't have is damage, not a
    // class that ranks nowhere.
    for (const auto& [id, _] : points)
        if (std::ranges::find(order, id, &Entry::id) == order.end())
            return std::unexpected(stored_orphan("commitments.program_id", id, "program"));
    // strong_order gives the doubles the total order a sort needs. The ranks of closed years break
    // ties by program id instead, so equal classes can stand in another order there.
    std::ranges::stable_sort(order, [](const Entry& a, const Entry& b) {
        if (const auto c = std::strong_order(a.points, b.points); c != 0) return c > 0;
        return a.school < b.school;
    });

    // 4-5. The program's place and its points rounded.
    ClassStanding standing;
    const auto at = std::ranges::find(order, *program, &Entry::id);
    // The third entry is at offset 2 and ranks 3. Equal points never share a place: 90, 40 and 40
    // rank 1, 2 and 3. A program not in the league keeps the default rank.
    if (at != order.end()) standing.rank = static_cast<std::uint64_t>(at - order.begin()) + 1;
    const auto own = points.find(*program);
    // Rounded only after the ranking, so 90.4 and 90.1 both show as 90 but keep their order.
    standing.points = round_saturating_i32(own == points.end() ? 0.0 : own->second);
    return standing;
}

json::Value class_standing_json(const ClassStanding& standing) {
    json::Value v = json::Object{};
    v.add("rank", standing.rank);
    v.add("points", standing.points);
    return v;
}

// The picks are handed over to the signing waves. The optional callback writes in the same
// transaction, so its changes and the signings are stored together, and an error from it stops the
// commit.
Result<json::Value> sign_recruits(Db& db, std::vector<std::int64_t> picks,
                                  const BeforeCommit& then) {
    Transaction tx = TP_TRY(Transaction::begin(db));
    Tx& w = tx.writes();

    // 2-3. The waves of this press. The world they start from serves the
    // report too: signing changes none of what the races are made of.
    const std::int64_t w0 = TP_TRY(signing_wave_now(w));
    RecruitingWorld world = TP_TRY(take_recruiting_world(w));
    TP_TRY(run_signing_wave(w, world, std::move(picks), false));

    // 5-8. What they did.
    const GameRow game = TP_TRY(load_game_row(w));
    const std::optional<std::int64_t> user = game.user_program_id;
    // With 2 before the press and 4 after it, the report names waves 3 to 4.
    const std::int64_t w1 = TP_TRY(signing_wave_now(w));
    std::vector<CommittedRecruit> signed_now, lost;
    // Without a user program the signed and lost lists and the moves stay empty, and both class
    // standings are the default.
    if (user) {
        signed_now = TP_TRY(committed_since_wave(
            w, game.year, w0, "AND c.program_id = ?3 ORDER BY p.national_rank", *user));
        // "+rp.year" keeps the year off the index: the planner would otherwise
        // walk the whole year's pitches for every commitment.
        lost = TP_TRY(committed_since_wave(
            w, game.year, w0,
            "AND c.program_id IS NOT ?3 AND EXISTS (SELECT 1 FROM recruit_pitches rp\nWHERE "
            "rp.recruit_id = c.recruit_id AND rp.program_id = ?3 AND +rp.year = ?1)\nORDER BY "
            "p.national_rank",
            *user));
    }
    const auto national = TP_TRY(committed_since_wave(
        w, game.year, w0, "ORDER BY p.national_rank LIMIT ?3", kNationalShown));
    // Counted apart because the national list stops at kNationalShown: of 30 new commitments it
    // holds 8, while the count says 30.
    const auto national_count = TP_TRY(w.one<std::int64_t>(
        "SELECT COUNT(*) FROM commitments WHERE year = ?1 AND wave > ?2", game.year, w0));

    // 9. Who the user passed on and where he moved up.
    std::vector<SigningMove> moves;
    if (user) {
        const CommitmentState opening = opening_commitment_state(world);
        const RebuiltCommitments after =
            TP_TRY(replay_commitments(world, opening, w, *user, std::nullopt));
        for (CommittedRecruit& r : lost)
            r.passed = after.passed.contains(r.recruit_id);
        // The waves are already written, so the state before the press is rebuilt by replaying
        // from the same opening only up to w0.
        const RebuiltCommitments before =
            TP_TRY(replay_commitments(world, opening, w, std::nullopt, w0));
        moves = signing_moves(world, *user, before.state, after.state);
    }

    // 10-11. The class before and after, and whether signing is over.
    const ClassStanding class_before = TP_TRY(class_place(w, game.year, user, w0));
    // Differs from the class before only in the wave limit. Both are read after the signing, and
    // the lower limit leaves the new commitments out.
    const ClassStanding class_after = TP_TRY(class_place(w, game.year, user, w1));
    const bool done = recruiting_stage(TP_TRY(load_recruiting_week(w))) == RecruitingStage::Done;

    json::Array move_list;
    for (const SigningMove& m : moves)
        move_list.push_back(move_json(m));
    json::Value report = json::Object{};
    report.add("first_wave", w0 + 1);
    report.add("last_wave", w1);
    report.add("signed", committed_list_json(signed_now));
    report.add("lost", committed_list_json(lost));
    report.add("moves", std::move(move_list));
    report.add("national", committed_list_json(national));
    report.add("national_count", national_count);
    report.add("class_before", class_standing_json(class_before));
    report.add("class_after", class_standing_json(class_after));
    report.add("done", done);
    // While signing goes on the next press starts from this world.
    const bool goes_on = !done && TP_TRY(reread_signings(w, world));
    // Must come before the stamp is taken, so that the stamp covers what the callback writes as
    // well.
    if (then) TP_TRY(then(w));
    const SaveStamp stamp = TP_TRY(save_stamp(w));
    TP_TRY(tx.commit());
    // Kept only once the commit has succeeded; otherwise the next press could start from signings
    // the save does not hold.
    if (goes_on) keep_recruiting_world(stamp, std::move(world));
    return report;
}

}  // namespace tp
