// Boosters at the season close.
#include "budget/boosters_step.hpp"

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_set>

#include "engine/finance/facilities.hpp"
#include "engine/finance/finances.hpp"
#include "engine/world/world_data.hpp"
#include "world/boosters.hpp"
#include "world/facility_store.hpp"

namespace tp {
namespace {

// Settles each program's boosters after a season: the current ones react first, and the number who
// stay then decides how many places are open to newcomers. The league is read up front, and
// programs are handled one at a time by id. Each has one random generator that passes through the
// reactions and then the joining, so the order of draws is part of the result. The set of players
// who are already boosters is shared by the programs and grows as alumni join.
constexpr int kJoinAttempts = 2;
constexpr double kAlumniShare = 0.3;

struct SeasonOutcome {
    std::int64_t id = 0;
    std::int64_t prestige = 0;
    std::string state;
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    std::int32_t conf_rank = 0;
    Finish finish = Finish::None;
};

using FacilityLevels = std::unordered_map<std::int64_t, std::vector<FacilityLevel>>;

Result<FacilityLevels> load_levels_by_program(Sql& db) {
    FacilityLevels out;
    using Row = std::tuple<std::int64_t, FacilityKind, std::int64_t>;
    for (const auto& [program, kind, level] : TP_TRY(db.all<Row>(
             "SELECT program_id, kind, level FROM facilities ORDER BY program_id, kind")))
        out[program].push_back({kind, TP_TRY(stored_facility_level(level))});
    return out;
}

// 4. The program's current boosters react; returns how many stayed.
Result<std::int64_t> react(Tx& db, const SeasonOutcome& p, std::int64_t year,
                           std::span<const FacilityLevel> facilities, Rng& rng) {
    const std::int32_t reaction = season_reaction(p.wins, p.losses);
    using Mood = std::tuple<std::int64_t, std::int32_t, std::string>;
    std::int64_t stayed = 0;
    // Sorted by id because the boosters draw in turn from one generator; another row order would
    // hand the draws to different boosters.
    for (const auto& [id, enthusiasm, text] : TP_TRY(db.all<Mood>(
             "SELECT id, enthusiasm, wish FROM boosters WHERE program_id = ?1 ORDER BY id",
             p.id))) {
        // An unreadable wish is taken, and written back, as the postseason.
        Wish wish = parse_wish(text).value_or(WishPostseason{});
        const bool met = wish_met(wish, p.conf_rank, p.finish, p.wins);
        const std::int32_t raw = enthusiasm + reaction +
                                 (met ? kWishMetEnthusiasm : kWishMissedEnthusiasm) +
                                 enthusiasm_finish_bonus(p.finish);
        // Only the stored value is clamped; the leave chance gets the raw sum. An enthusiasm of 95
        // with changes of +12 gives a raw 107: 100 is stored, while leave_chance sees 107.
        const std::int32_t now = std::clamp(raw, 0, 100);
        if (rng_float(rng) < leave_chance(raw)) {
            // SQL reads the old row on the right-hand side, so prior_enthusiasm keeps the value
            // from before this season. A wish met by a booster who leaves isn't recorded.
            TP_TRY(db.execute(
                "UPDATE boosters SET program_id = NULL, left_program = ?1, left_year = ?2,\n"
                "prior_enthusiasm = enthusiasm, enthusiasm = ?3 WHERE id = ?4",
                p.id, year, now, id));
            continue;
        }
        // Only a met wish is recorded and replaced; a missed one carries over to the next season.
        if (met) {
            TP_TRY(db.execute("UPDATE boosters SET met_wish = ?1, met_year = ?2 WHERE id = ?3",
                              wish_key(wish), year, id));
            wish = choose_wish(p.prestige, facilities, rng);
        }
        TP_TRY(db.execute(
            "UPDATE boosters SET prior_enthusiasm = enthusiasm, enthusiasm = ?1, wish = ?2 WHERE "
            "id = ?3",
            now, wish_key(wish), id));
        ++stayed;
    }
    return stayed;
}

}  // namespace

Result<void> update_boosters(Tx& db, std::uint64_t seed, std::int64_t closing_year,
                             const AlumniStandings& standings) {
    // 1. Everything read once.
    const WorldData world = load_world_data();
    std::unordered_set<std::int64_t> booster_players;
    // There is no filter on program_id, so players whose booster has since left a program count
    // too.
    for (std::int64_t player :
         TP_TRY(db.all<std::int64_t>("SELECT player_id FROM boosters WHERE player_id IS NOT NULL")))
        booster_players.insert(player);
    std::vector<SeasonOutcome> outcomes;
    using OutcomeRow = std::tuple<std::int64_t, std::int64_t, std::string, std::int32_t,
                                  std::int32_t, std::int32_t, std::string>;
    // The inner join drops programs without a season row for the closing year, so their boosters
    // stay as they are.
    for (const auto& [id, prestige, state, w, l, rank, finish] : TP_TRY(db.all<OutcomeRow>(
             "SELECT p.id, p.prestige, p.state, s.w, s.l, s.conf_rank, s.finish\n"
             "FROM programs p JOIN seasons s ON s.program_id = p.id AND s.year = ?1 ORDER BY p.id",
             closing_year)))
        outcomes.push_back(
            {id, prestige, state, w, l, rank, parse_finish(finish).value_or(Finish::None)});
    const FacilityLevels levels = TP_TRY(load_levels_by_program(db));

    // 2-3. Each program from its own generator, in id order.
    for (const SeasonOutcome& p : outcomes) {
        // The key holds the year and the program's id, so a different number of draws in one
        // program doesn't shift the draws of the next.
        Rng rng = rng_from_key(
            seed_hash({seed, kSaltBoosters, key_input(closing_year), key_input(p.id)}));
        const auto found = levels.find(p.id);
        const std::span<const FacilityLevel> facilities =
            found == levels.end() ? std::span<const FacilityLevel>{} : found->second;

        std::int64_t count = TP_TRY(react(db, p, closing_year, facilities, rng));

        // 5. Up to two newcomers, within the program's limit.
        const std::int64_t limit = opening_booster_count(p.prestige);
        const double chance = join_chance(p.finish);
        const auto own = standings.find(p.id);
        std::vector<AlumniCandidate> candidates =
            own == standings.end() ? std::vector<AlumniCandidate>{}
                                   : alumni_candidates(own->second, closing_year, booster_players);
        for (int attempt = 0; attempt < kJoinAttempts; ++attempt) {
            // A full program stops before drawing, while a failed draw below uses up an attempt.
            // With a limit of 4 and 3 who stayed, a first success fills the last place and the
            // second attempt ends the loop.
            if (count >= limit) break;
            if (rng_float(rng) >= chance) continue;
            ++count;
            if (!candidates.empty() && rng_float(rng) < kAlumniShare) {
                // The weights are squared scores, which favours standouts: scores of 10 and 20
                // weigh 100 and 400.
                std::vector<double> weights;
                for (const AlumniCandidate& c : candidates)
                    weights.push_back(c.score * c.score);
                const std::size_t pick = rng_weighted(rng, weights);
                // Copied first, because the last candidate then overwrites this slot. Removing the
                // pick keeps the second attempt from choosing the same player.
                const AlumniCandidate chosen = candidates[pick];
                candidates[pick] = candidates.back();
                candidates.pop_back();
                TP_TRY(generate_alumni_booster(db, p.id, p.prestige, facilities, closing_year + 1,
                                               chosen.player_id, chosen.score, rng));
                booster_players.insert(chosen.player_id);
            } else {
                TP_TRY(generate_booster(db, world, p.id, p.prestige, p.state, facilities,
                                        closing_year + 1, rng));
            }
        }
    }
    return {};
}

}  // namespace tp
