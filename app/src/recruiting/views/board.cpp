// The recruit board, row by row.
#include "recruiting/views/board.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/recruiting/class_ranks.hpp"
#include "engine/recruiting/interest.hpp"
#include "engine/rounding.hpp"
#include "engine/world/generation.hpp"
#include "recruiting/world/calendar.hpp"
#include "store/game_row.hpp"
#include "world/directory.hpp"

namespace tp {

namespace {

// Catchers; the infield; the outfield with the designated hitter; pitchers.
constexpr std::array<int, kPositionCount> kNeedGroup = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3};
constexpr std::array<std::int64_t, 4> kNeedGroupTarget = {3, 8, 7, 16};

constexpr double kFullGroupFactor = 0.1;
constexpr double kThinGroupFloor = 0.2;
constexpr double kFullPositionFactor = 0.35;

// Recruiting dollars per recruit of scouting reach.
constexpr std::int64_t kDollarsPerCovered = 5000;
constexpr std::int32_t kCoveredWindow = 10;

}  // namespace

double position_need(const RecruitingProgram& program, Position position,
                     const SignedCounts& signed_counts) {
    auto have_at = [&](int p) {
        return static_cast<std::int64_t>(
                   program.roster_overalls[static_cast<std::size_t>(p)].size()) +
               std::int64_t{signed_counts[static_cast<std::size_t>(p)]};
    };
    const int at = index_of(position);
    const std::int64_t open = kRosterTargets[static_cast<std::size_t>(at)] - have_at(at);

    const int group = kNeedGroup[static_cast<std::size_t>(at)];
    const std::int64_t target = kNeedGroupTarget[static_cast<std::size_t>(group)];
    std::int64_t have = 0;
    for (int p = 0; p < kPositionCount; ++p)
        if (kNeedGroup[static_cast<std::size_t>(p)] == group) have += have_at(p);

    const double group_factor =
        have >= target
            ? kFullGroupFactor
            : std::min(3.0 * static_cast<double>(target - have) / static_cast<double>(target) +
                           kThinGroupFloor,
                       1.0);
    const double position_factor =
        open > 0 ? 1.0 : std::pow(kFullPositionFactor, static_cast<double>(1 - open));
    return position_factor * group_factor;
}

Result<std::set<std::int64_t>> collect_id_set(Stmt& rows) {
    std::set<std::int64_t> ids;
    while (TP_TRY(rows.step()))
        ids.insert(TP_TRY(rows.get<std::int64_t>(0)));
    return ids;
}

Result<std::set<std::int64_t>> load_scouted_ids(Sql& db, std::int64_t program_id) {
    Stmt s = TP_TRY(db.prepare("SELECT recruit_id FROM scouting_reports WHERE program_id = ?1"));
    TP_TRY(s.bind(program_id));
    return collect_id_set(s);
}

Result<std::uint64_t> program_scouting_total(Sql& db, std::int64_t program_id) {
    const auto scouting = TP_TRY(db.one<std::int64_t>(
        "SELECT COALESCE(SUM(scouting), 0) FROM coaches WHERE program_id = ?1", program_id));
    const std::int64_t budget = TP_TRY(load_budget_allocation(db, program_id)).recruiting;
    return static_cast<std::uint64_t>(std::max<std::int64_t>(scouting, 0)) +
           static_cast<std::uint64_t>(std::max<std::int64_t>(budget, 0) / kDollarsPerCovered);
}

Result<std::set<std::int64_t>> coverage_set(Sql& db, const RecruitingWorld& world,
                                            std::size_t program,
                                            std::span<const std::int64_t> national_ranks) {
    const RecruitingProgram& p = world.programs[program];
    std::vector<NearestRecord> records;
    records.reserve(world.recruits.size());
    for (std::size_t r = 0; r < world.recruits.size(); ++r) {
        const ClassRecruit& recruit = world.recruits[r];
        records.push_back({recruit.id,
                           recruit_miles(recruit.home_lat, recruit.home_lon, p.lat, p.lon),
                           static_cast<std::uint64_t>(national_ranks[r])});
    }
    const std::uint64_t reach = TP_TRY(program_scouting_total(db, p.id));
    nearest_first(records);
    std::set<std::int64_t> ids;
    for (std::size_t i = 0; i < records.size() && i < reach; ++i)
        ids.insert(records[i].recruit_id);
    return ids;
}

Result<std::optional<BoardInputs>> load_board_inputs(Sql& db, const RecruitingWorld& world) {
    // 1. A board belongs to a program.
    if (!world.game.user_program_id) return std::optional<BoardInputs>{};
    const auto user = program_index(world, *world.game.user_program_id);
    if (!user) return std::optional<BoardInputs>{};
    const std::int64_t u = *world.game.user_program_id;
    const std::int64_t year = world.game.year;

    BoardInputs in;
    in.user = *user;
    // 2-5. The week, what the program has seen, pitched and starred.
    in.week = TP_TRY(load_recruiting_week(db));
    in.scouted = TP_TRY(load_scouted_ids(db, u));
    {
        Stmt s = TP_TRY(
            db.prepare("SELECT recruit_id FROM recruit_pitches WHERE year = ?1 AND week = ?2 AND "
                       "program_id = ?3"));
        TP_TRY(s.bind(year, in.week, u));
        in.pitched_this_week = TP_TRY(collect_id_set(s));
    }
    {
        Stmt s = TP_TRY(db.prepare(
            "SELECT recruit_id, COUNT(*), COALESCE(SUM(CASE WHEN busted THEN 0 ELSE gain END), 0), "
            "COALESCE(SUM(busted), 0) FROM recruit_pitches WHERE year = ?1 AND program_id = ?2 "
            "GROUP BY 1"));
        TP_TRY(s.bind(year, u));
        while (TP_TRY(s.step()))
            in.totals[TP_TRY(s.get<std::int64_t>(0))] = {TP_TRY(s.get<std::uint32_t>(1)),
                                                         TP_TRY(s.get<std::int32_t>(2)),
                                                         TP_TRY(s.get<std::uint32_t>(3))};
    }
    {
        Stmt s = TP_TRY(db.prepare("SELECT recruit_id FROM recruit_favorites"));
        in.favorites = TP_TRY(collect_id_set(s));
    }
    // 6. Signing day's lines.
    if (recruiting_stage(in.week) == RecruitingStage::Signing)
        in.signing = TP_TRY(rebuild_commitment_state(world, db, std::nullopt, std::nullopt)).state;
    // 7-8. Ranks, reach and the class signed so far.
    RecruitRanks ranks = rank_recruits(world.game.seed, world.recruits);
    in.national = std::move(ranks.national);
    in.position = std::move(ranks.position);
    in.coverage = TP_TRY(coverage_set(db, world, in.user, in.national));
    for (const ClassRecruit& r : world.recruits)
        if (r.signed_with == u) ++in.signed_counts[static_cast<std::size_t>(index_of(r.position))];
    return std::optional<BoardInputs>{std::move(in)};
}

RecruitRow board_row(const RecruitingWorld& world, const BoardInputs& in, std::size_t r) {
    const ClassRecruit& recruit = world.recruits[r];
    const RecruitingProgram& user = world.programs[in.user];
    const std::uint64_t seed = world.game.seed;
    const auto& interest = world.interest[r];
    const std::size_t u = in.user;

    // 1. Who he is.
    RecruitRow row;
    row.id = recruit.id;
    row.first_name = recruit.first_name;
    row.last_name = recruit.last_name;
    row.position = recruit.position;
    row.hometown = recruit.hometown;
    row.home_state = recruit.home_state;
    row.stars = recruit.stars;

    // 2-4. His race: the program's place, the best elsewhere and the nearest rival.
    row.interest = interest[u];
    const std::int64_t own = race_key(world, r, u);
    std::optional<std::size_t> above, below, best_other;
    std::int64_t above_key = 0, below_key = 0;
    for (std::size_t p = 0; p < world.programs.size(); ++p) {
        if (p == u) continue;
        const std::int64_t key = race_key(world, r, p);
        if (key > own) {
            ++row.rank;
            if (!above || key < above_key) {
                above = p;
                above_key = key;
            }
        } else if (!below || key >= below_key) {
            below = p;
            below_key = key;
        }
        if (!best_other || interest[p] > interest[*best_other]) best_other = p;
    }
    if (best_other) row.gap = interest[u] - interest[*best_other];
    if (const auto rival = above ? above : below) {
        row.rival = world.programs[*rival].school;
        row.margin = interest[u] - interest[*rival];
    }

    // 5. What the program knows of him.
    row.scouted = in.scouted.contains(recruit.id);
    if (row.scouted) {
        row.ovr = fogged_view(seed, recruit.id, recruit.ovr, recruit.ratings).ovr;
        row.potential = recruit.potential;
    } else if (in.coverage.contains(recruit.id)) {
        const std::int32_t e = noisy_estimate(seed, recruit.id, recruit.ovr);
        row.ovr = Window{e, e + kCoveredWindow};
    }

    // 6-7. The program's pitches, the star, where he signed.
    row.pitched_this_week = in.pitched_this_week.contains(recruit.id);
    if (const auto it = in.totals.find(recruit.id); it != in.totals.end()) row.pitches = it->second;
    row.favorite = in.favorites.contains(recruit.id);
    if (recruit.signed_with) {
        const auto at = program_index(world, *recruit.signed_with);
        row.signed_with = at ? world.programs[*at].school : std::string();
    }

    // 8. Signing day's line.
    if (in.signing)
        if (const auto standing = signing_standing(*in.signing, recruit.id, user.id)) {
            row.line = signing_line(*standing, world.programs, in.signing->programs);
            row.leading = standing->ahead.empty();
        }

    // 9-11. Ranks, distance and fit.
    row.national_rank = in.national[r];
    row.position_rank = in.position[r];
    row.miles =
        round_saturating_i32(recruit_miles(recruit.home_lat, recruit.home_lon, user.lat, user.lon));
    row.depth = user.roster_overalls[static_cast<std::size_t>(index_of(recruit.position))].size();
    row.need = position_need(user, recruit.position, in.signed_counts);
    return row;
}

Result<std::vector<RecruitRow>> recruit_board_rows(Sql& db) {
    const RecruitingWorld world = TP_TRY(load_recruiting_world(db));
    const auto inputs = TP_TRY(load_board_inputs(db, world));
    std::vector<RecruitRow> rows;
    if (!inputs) return rows;
    rows.reserve(world.recruits.size());
    for (std::size_t r = 0; r < world.recruits.size(); ++r)
        rows.push_back(board_row(world, *inputs, r));
    return rows;
}

json::Value recruit_row_json(const RecruitRow& row) {
    auto optional_text = [](const std::optional<std::string>& text) {
        return text ? json::Value(*text) : json::Value(nullptr);
    };
    json::Value v = json::Object{};
    v.add("id", row.id);
    v.add("first_name", row.first_name);
    v.add("last_name", row.last_name);
    v.add("position", position_text(row.position));
    v.add("hometown", row.hometown);
    v.add("home_state", row.home_state);
    v.add("stars", std::int64_t{row.stars});
    if (row.ovr) {
        json::Value ovr = json::Object{};
        ovr.add("lo", row.ovr->lo);
        ovr.add("hi", row.ovr->hi);
        v.add("ovr", std::move(ovr));
    } else {
        v.add("ovr", nullptr);
    }
    v.add("potential", optional_text(row.potential));
    v.add("scouted", row.scouted);
    v.add("interest", row.interest);
    v.add("rank", row.rank);
    v.add("pitched_this_week", row.pitched_this_week);
    v.add("pitches", row.pitches.pitches);
    v.add("gained", row.pitches.gained);
    v.add("busts", row.pitches.busts);
    v.add("favorite", row.favorite);
    v.add("signed_with", optional_text(row.signed_with));
    v.add("leading", row.leading);
    v.add("line", row.line ? signing_line_json(*row.line) : json::Value(nullptr));
    v.add("national_rank", row.national_rank);
    v.add("position_rank", row.position_rank);
    v.add("miles", row.miles);
    v.add("depth", row.depth);
    v.add("need", row.need);
    v.add("rival", optional_text(row.rival));
    v.add("margin", row.margin);
    v.add("gap", row.gap);
    return v;
}

Result<json::Value> recruits_command(OpenSave& save) {
    json::Array out;
    for (const RecruitRow& row : TP_TRY(recruit_board_rows(save.conn)))
        out.push_back(recruit_row_json(row));
    return json::Value(std::move(out));
}

}  // namespace tp
