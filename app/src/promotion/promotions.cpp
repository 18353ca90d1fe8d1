/*
 * Moves programs between the conferences of the tier ladder at the end of a season and shows who
 * moved. record_promotions works out the moves from the season's places and writes them to the
 * promotions table; apply_promotions then carries that table over to the programs, so it has to
 * run second. The view reads the same table back, joined with each mover's season.
 */
#include "promotion/promotions.hpp"

#include <map>
#include <tuple>

#include "engine/promotion/promotion_moves.hpp"
#include "store/game_row.hpp"
#include "store/rules.hpp"
#include "universes/tier_ladder.hpp"

namespace tp {
namespace {

constexpr std::string_view kSeasonPlaces =
    "SELECT conference_id, conf_rank, program_id FROM seasons WHERE year = ?1";
constexpr std::string_view kInsertMove =
    "INSERT INTO promotions (year, program_id, from_conference_id, to_conference_id) "
    "VALUES (?1, ?2, ?3, ?4)";
// The outer WHERE limits the update to programs that moved; without it the subquery would give
// NULL for all the others and wipe their conference.
constexpr std::string_view kApplyMoves =
    "UPDATE programs SET conference_id = (SELECT m.to_conference_id FROM promotions m "
    "WHERE m.year = ?1 AND m.program_id = programs.id)\n"
    "WHERE id IN (SELECT program_id FROM promotions WHERE year = ?1)";

constexpr std::string_view kTiers =
    "SELECT id, abbrev, name, tier FROM conferences WHERE tier IS NOT NULL ORDER BY tier";
// A move without its season row is not shown: there is no record to show.
constexpr std::string_view kMoves =
    "SELECT m.from_conference_id, m.to_conference_id, p.id, p.school, s.conf_w, s.conf_l, "
    "s.conf_rank, s.rpi_rank, c.abbrev\n"
    "FROM promotions m JOIN programs p ON p.id = m.program_id\n"
    "JOIN conferences c ON c.id = m.to_conference_id\n"
    "JOIN seasons s ON s.program_id = m.program_id AND s.year = m.year\n"
    "WHERE m.year = ?1 ORDER BY s.conf_rank, p.id";
// Taken from the season's row because programs.conference_id changes once the moves are applied.
constexpr std::string_view kSeasonConference =
    "SELECT conference_id FROM seasons WHERE program_id = ?1 AND year = ?2";

}  // namespace

Result<void> record_promotions(Tx& tx, std::int64_t year) {
    // 1. The rule and the ladder; nothing to do without both.
    const Rules rules = TP_TRY(load_rules(tx));
    const std::vector<std::int64_t> ladder = TP_TRY(tier_ladder(tx));
    // With the rule at 0 or fewer than two tiers no rows are written, so apply_promotions for that
    // year then finds nothing to change.
    if (rules.promotion == 0 || ladder.size() < 2) return {};

    // 2. Every program's final place in the tier it played.
    using Place = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    std::vector<SeasonPlace> places;
    for (const auto& [conference, rank, program] : TP_TRY(tx.all<Place>(kSeasonPlaces, year)))
        places.push_back({conference, rank, program});

    // 3. Who moves, written in the order decided.
    const auto moves = promotion_moves(tier_members(ladder, places), rules.promotion);
    // A move's from and to are positions in the ladder, not conference ids. With a ladder of 7, 3,
    // 9, a move from 1 to 0 is stored as from 3 to 7.
    for (const TierMove& m : moves)
        TP_TRY(tx.execute(kInsertMove, year, m.program_id, ladder[m.from], ladder[m.to]));
    return {};
}

// Sets conferences from the stored moves alone, so running it twice in a row gives the same result
// as once.
Result<void> apply_promotions(Tx& tx, std::int64_t year) {
    return tx.execute(kApplyMoves, year);
}

Result<PromotionsView> promotions_view(Sql& db, std::int64_t program_id) {
    // 1. The year and the rung of every ladder conference.
    const std::int64_t year = TP_TRY(load_game_row(db)).year;
    const auto rungs = TP_TRY(tier_positions(db));

    // 2. The tiers, top first, with empty lists.
    PromotionsView view;
    using TierRow = std::tuple<std::int64_t, std::string, std::string, std::int64_t>;
    // Maps a conference id to its position in view.tiers. A position stays good while the vector
    // grows, where a pointer could be left dangling.
    std::map<std::int64_t, std::size_t> tier_of;
    for (auto& [id, abbrev, name, tier] : TP_TRY(db.all<TierRow>(kTiers))) {
        // Must come before the push_back: the size at this point is the position the new tier is
        // about to take, 0 for the first.
        tier_of.emplace(id, view.tiers.size());
        view.tiers.push_back({id, std::move(abbrev), std::move(name), tier, {}, {}});
    }

    // 3. Each move under the tier it leaves: up when it lands on a higher rung.
    using MoveRow =
        std::tuple<std::int64_t, std::int64_t, std::int64_t, std::string, std::int64_t,
                   std::int64_t, std::int64_t, std::optional<std::int64_t>, std::string>;
    for (auto& [from, to, id, school, w, l, rank, rpi, to_abbrev] :
         TP_TRY(db.all<MoveRow>(kMoves, year))) {
        const auto tier = tier_of.find(from);
        // A move out of a conference that has no tier now has no list to go in and is left out.
        if (tier == tier_of.end()) continue;
        const auto from_rung = rungs.find(from);
        const auto to_rung = rungs.find(to);
        // Rungs count downward from the top, so going from rung 2 to rung 1 is up. If either
        // conference has no rung, the move is listed as relegated.
        const bool up = from_rung != rungs.end() && to_rung != rungs.end() &&
                        to_rung->second < from_rung->second;
        // The query sorts by conf_rank and then id, and appending keeps that order within both
        // lists.
        PromotionTier& t = view.tiers[tier->second];
        (up ? t.promoted : t.relegated)
            .push_back({id, std::move(school), w, l, rank, rpi, std::move(to_abbrev)});
    }
    // Has to wait until all moves are placed, because erasing a tier shifts the positions held in
    // tier_of.
    std::erase_if(view.tiers,
                  [](const PromotionTier& t) { return t.promoted.empty() && t.relegated.empty(); });

    // 4. Where the program played, and the rule's count.
    view.home = TP_TRY(db.maybe<std::int64_t>(kSeasonConference, program_id, year));
    // This is the rule as it stands now, not a count of the recorded moves, so the two can differ
    // if the rule has changed since.
    view.moving = TP_TRY(load_rules(db)).promotion;
    return view;
}

namespace {

json::Value movers_json(const std::vector<PromotionMover>& movers) {
    json::Array out;
    for (const PromotionMover& m : movers) {
        json::Value v = json::Object{};
        v.add("program_id", m.program_id);
        v.add("school", m.school);
        v.add("conf_w", m.conf_w);
        v.add("conf_l", m.conf_l);
        v.add("conf_rank", m.conf_rank);
        v.add("rpi_rank", m.rpi_rank);
        v.add("to", m.to);
        out.push_back(std::move(v));
    }
    return json::Value(std::move(out));
}

}  // namespace

json::Value promotions_json(const PromotionsView& view) {
    json::Array tiers;
    for (const PromotionTier& t : view.tiers) {
        json::Value v = json::Object{};
        v.add("conference_id", t.conference_id);
        v.add("abbrev", t.abbrev);
        v.add("name", t.name);
        v.add("tier", t.tier);
        v.add("promoted", movers_json(t.promoted));
        v.add("relegated", movers_json(t.relegated));
        tiers.push_back(std::move(v));
    }
    json::Value out = json::Object{};
    // The braces accept only a conversion that can't lose a value; a wider or signed type for
    // moving would fail to compile here.
    out.add("moving", unsigned{view.moving});
    out.add("home", view.home);
    out.add("tiers", json::Value(std::move(tiers)));
    return out;
}

// program_id only decides the home field; the tiers and their movers are the same for every
// program.
Result<json::Value> promotions_command(OpenSave& save, std::int64_t program_id) {
    return promotions_json(TP_TRY(promotions_view(save.conn, program_id)));
}

}  // namespace tp
