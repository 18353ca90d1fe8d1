// Rushmore mountains and their history.
#include "legacy/mountains.hpp"

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_map>

#include "legacy/rushmore_model.hpp"
#include "stats/season_lines.hpp"
#include "store/game_row.hpp"
#include "world/people.hpp"
#include "world/staff.hpp"

namespace tp {

namespace {

// Keeps the stored faces of each mountain in step with the rankings and records an event for each
// newcomer. update_mountains matches rankings with stored faces scope by scope, and apply_mountain
// works out the new set and writes the difference. Closing a season, the one-time backfill and
// undoing a user's pick all end in apply_mountain. Rankings are taken in the order given, so
// candidates must arrive best first. The year passed along is stamped on new faces and events.
constexpr std::string_view kFaces =
    "SELECT scope, scope_id, player_id, picked_by FROM rushmore_faces ORDER BY year, player_id";

// Players whom a user's pick replaced in this scope, read from the events. Anyone who is a face
// there again is left out, so he isn't barred from the place he holds.
constexpr std::string_view kUserReplaced =
    "SELECT replaced_id FROM rushmore_events WHERE scope = ?1 AND scope_id = ?2 AND picked_by IS "
    "NOT NULL AND replaced_id IS NOT NULL AND replaced_id NOT IN (SELECT player_id FROM "
    "rushmore_faces WHERE scope = ?1 AND scope_id = ?2)";

constexpr std::string_view kDeleteFace =
    "DELETE FROM rushmore_faces WHERE scope = ?1 AND scope_id = ?2 AND player_id = ?3";

// picked_by is left out, since these faces come from the ranking and not from a user.
constexpr std::string_view kInsertFace =
    "INSERT INTO rushmore_faces (scope, scope_id, player_id, year) VALUES (?1, ?2, ?3, ?4)";

constexpr std::string_view kInsertEvent =
    "INSERT INTO rushmore_events (year, scope, scope_id, player_id, replaced_id) VALUES (?1, ?2, "
    "?3, ?4, ?5)";

// The last condition makes an ordinary face match no row, which lets rushmore_unpick tell from the
// change count that there was no pick.
constexpr std::string_view kUnpick =
    "UPDATE rushmore_faces SET picked_by = NULL WHERE scope = ?1 AND scope_id = ?2 AND player_id "
    "= ?3 AND picked_by IS NOT NULL";

bool holds_id(std::span<const std::int64_t> ids, std::int64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

Result<RushmoreFaces> load_faces(Sql& db) {
    RushmoreFaces out;
    Stmt s = TP_TRY(db.prepare(kFaces));
    while (TP_TRY(s.step())) {
        // Kind and id together form the map key, so faces of different scopes never share a list.
        // Within a list the query's order holds: by year, then by player id.
        const Scope scope =
            stored_scope(TP_TRY(s.get<ScopeKind>(0)), TP_TRY(s.get<std::int64_t>(1)));
        out[scope].push_back(
            {TP_TRY(s.get<std::int64_t>(2)), TP_TRY(s.get<std::optional<std::int64_t>>(3))});
    }
    return out;
}

Result<std::unordered_set<std::int64_t>> user_replaced_players(Sql& db, const Scope& scope) {
    const auto ids =
        TP_TRY(db.all<std::int64_t>(kUserReplaced, scope_word(scope), scope_id(scope)));
    return std::unordered_set<std::int64_t>(ids.begin(), ids.end());
}

Result<void> apply_mountain(Tx& db, std::int64_t year, const Scope& scope,
                            std::span<const RushmoreScore> candidates,
                            std::span<const RushmoreFace> faces) {
    // 1. The faces now, and the picks among them.
    std::vector<std::int64_t> current, mountain;
    for (const RushmoreFace& f : faces) {
        current.push_back(f.player_id);
        // Picks go in before any candidate and need not qualify; the limit applies to them as
        // well.
        if (f.picked_by && mountain.size() < kFacesPerMountain) mountain.push_back(f.player_id);
    }

    // 2. Whom the user pushed off his school's mountain stays off it.
    std::unordered_set<std::int64_t> replaced;
    // For other kinds of scope the set stays empty and bars nobody.
    if (scope.kind == ScopeKind::Program) replaced = TP_TRY(user_replaced_players(db, scope));

    // 3. The best qualified candidates fill the places the picks leave.
    for (const RushmoreScore& c : candidates) {
        if (mountain.size() >= kFacesPerMountain) break;
        if (replaced.contains(c.player_id) || !rushmore_qualified(c)) continue;
        // A picked player can also rank among the candidates, and must not take two places.
        if (!holds_id(mountain, c.player_id)) mountain.push_back(c.player_id);
    }

    // 4. The same faces in another order write nothing.
    const auto same = [](std::vector<std::int64_t> a, std::vector<std::int64_t> b) {
        // The lambda takes its lists by value, so sorting here leaves current and mountain in
        // their own order.
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        return a == b;
    };
    // Returning here also avoids events for an unchanged mountain, so repeating the call with the
    // same input adds no history.
    if (same(current, mountain)) return {};

    // 5. The faces that leave.
    const std::string_view word = scope_word(scope);
    const std::int64_t id = scope_id(scope);
    {
        Stmt drop = TP_TRY(db.prepare(kDeleteFace));
        for (const std::int64_t player : current) {
            if (holds_id(mountain, player)) continue;
            // One prepared statement serves all the rows, and it has to be reset before it takes
            // new values.
            drop.reset();
            TP_TRY(drop.bind(word, id, player));
            TP_TRY(drop.run());
        }
    }

    // 6. The best newcomer takes the weakest departing face's place.
    std::unordered_map<std::int64_t, double> scores;
    // try_emplace keeps the first score if a player is listed more than once.
    for (const RushmoreScore& c : candidates)
        scores.try_emplace(c.player_id, c.score);
    const auto score_of = [&](std::int64_t player) {
        const auto it = scores.find(player);
        // A face that no longer appears among the candidates counts as 0.0, so it sorts as weaker
        // than one with a positive score.
        return it == scores.end() ? 0.0 : it->second;
    };
    std::vector<std::int64_t> added, removed;
    for (const std::int64_t player : mountain)
        if (!holds_id(current, player)) added.push_back(player);
    for (const std::int64_t player : current)
        if (!holds_id(mountain, player)) removed.push_back(player);
    std::sort(added.begin(), added.end(), [&](std::int64_t x, std::int64_t y) {
        // The arguments are swapped to put the highest score first. strong_order ranks all
        // doubles, NaN included, so the sort always has a consistent order, and equal scores fall
        // back to the lower id.
        const auto order = std::strong_order(score_of(y), score_of(x));
        return order != 0 ? order < 0 : x < y;
    });
    std::sort(removed.begin(), removed.end(), [&](std::int64_t x, std::int64_t y) {
        // Here the lowest score comes first, so position i in both lists makes the pair for one
        // event.
        const auto order = std::strong_order(score_of(x), score_of(y));
        return order != 0 ? order < 0 : x < y;
    });

    // 7. Each newcomer's face and his event.
    Stmt face = TP_TRY(db.prepare(kInsertFace));
    Stmt event = TP_TRY(db.prepare(kInsertEvent));
    for (std::size_t i = 0; i < added.size(); ++i) {
        face.reset();
        TP_TRY(face.bind(word, id, added[i], year));
        TP_TRY(face.run());
        event.reset();
        // With newcomers scoring 90 and 70 and departing faces scoring 10 and 40, the 90 replaces
        // the 10 and the 70 replaces the 40. Newcomers beyond the departures filled an open place
        // and name nobody; departures beyond the newcomers get no event.
        if (i < removed.size())
            TP_TRY(event.bind(year, word, id, added[i], removed[i]));
        else
            TP_TRY(event.bind(year, word, id, added[i], std::nullopt));
        TP_TRY(event.run());
    }
    return {};
}

Result<void> update_mountains(Tx& db, std::int64_t year, const RushmoreRanking& ranking) {
    const RushmoreFaces faces = TP_TRY(load_faces(db));
    std::vector<Scope> scopes;
    for (const auto& [scope, list] : ranking)
        scopes.push_back(scope);
    // Scopes that have faces but no ranking now are visited too; otherwise their faces would stay
    // without being weighed again.
    for (const auto& [scope, list] : faces)
        scopes.push_back(scope);
    // unique removes only neighbouring duplicates, so the sort must come first. It also fixes the
    // order in which scopes are written.
    std::sort(scopes.begin(), scopes.end());
    scopes.erase(std::unique(scopes.begin(), scopes.end()), scopes.end());

    for (const Scope& scope : scopes) {
        const auto r = ranking.find(scope);
        const auto f = faces.find(scope);
        // The spans point into ranking and faces, which don't change during the loop. A scope
        // missing from either side gets an empty span.
        TP_TRY(apply_mountain(
            db, year, scope,
            r == ranking.end() ? std::span<const RushmoreScore>{} : std::span(r->second),
            f == faces.end() ? std::span<const RushmoreFace>{} : std::span(f->second)));
    }
    return {};
}

Result<RushmoreRanking> close_rushmore(Tx& db, std::int64_t year) {
    // The closed season's league sums are final now: kept, the baselines of
    // this and every later read sum no season twice. Careers are picked by
    // status, so a damaged word is answered before anything is kept.
    TP_TRY(check_player_statuses(db, std::nullopt));
    TP_TRY(keep_league_sums(db));
    // The ranking is made before any face changes and is handed back to the caller, whose
    // transaction covers all these writes.
    RushmoreRanking ranking = TP_TRY(settle_and_rank(db, year));
    TP_TRY(update_mountains(db, year, ranking));
    return ranking;
}

Result<void> backfill_rushmore(Db& db) {
    // Any stored face or event means there is history already, and a second pass would add to it.
    if (TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM rushmore_faces) OR EXISTS (SELECT 1 "
                            "FROM rushmore_events)")))
        return {};
    const auto years =
        TP_TRY(db.all<std::int64_t>("SELECT DISTINCT year FROM seasons ORDER BY year"));
    // With no season or a single one, nothing is written.
    if (years.size() < 2) return {};

    // Each season as its own as-of year, so the events carry their years.
    Transaction tx = TP_TRY(Transaction::begin(db));
    TP_TRY(keep_league_sums(tx.writes()));
    const RushmoreModel model = TP_TRY(rushmore_model(tx.writes()));
    // The years must ascend, because each pass compares with the faces the previous one stored.
    // With 2021 and 2022, a player who enters in the second pass gets a 2022 event naming the 2021
    // face he replaced. The model is read once and only the selection changes with the year.
    for (const std::int64_t year : years)
        TP_TRY(update_mountains(tx.writes(), year,
                                select_rushmore(model.seasons, year, model.careers)));
    // The careers ended by now are kept as the closes would have kept them.
    TP_TRY(settle_rushmore_sums(tx.writes(), years.back()));
    return tx.commit();
}

Result<void> rushmore_unpick(Db& db, std::int64_t player_id) {
    // 1. Only the user's current school's mountain.
    const GameRow row = TP_TRY(load_game_row(db));
    if (!row.user_program_id) return std::unexpected(Error::fixed("choose a program first"));
    // A program without a head coach on record is refused before the transaction begins.
    if (!TP_TRY(head_coach_id(db, *row.user_program_id)))
        return std::unexpected(Error::fixed("only your current school's mountain can be edited"));
    const Scope scope = Scope::program(*row.user_program_id);

    // 2. The pick becomes an ordinary face.
    Transaction tx = TP_TRY(Transaction::begin(db));
    Tx& w = tx.writes();
    TP_TRY(w.execute(kUnpick, scope_word(scope), scope_id(scope), player_id));
    // Returning here skips the commit below.
    if (w.changes() == 0) return std::unexpected(Error::fixed("that face wasn't picked"));

    // 3. The mountain carved again as of the last closed season; a new face
    // bears the current year.
    const auto as_of = TP_TRY(latest_season_year(w));
    std::vector<RushmoreScore> candidates;
    // Without a closed season the candidates stay empty, and only the remaining picks can hold a
    // place.
    if (as_of) candidates = TP_TRY(rushmore_scope_ranking(w, *as_of, scope));
    // Loaded after the update above, so the player now counts as unpicked. From a list read
    // earlier he would still be taken as a pick and keep his place regardless of rank.
    RushmoreFaces faces = TP_TRY(load_faces(w));
    const auto mine = faces.find(scope);
    TP_TRY(apply_mountain(w, row.year, scope, candidates,
                          mine == faces.end() ? std::span<const RushmoreFace>{}
                                              : std::span<const RushmoreFace>(mine->second)));
    return tx.commit();
}

Result<json::Value> rushmore_unpick_command(OpenSave& save, std::int64_t player_id) {
    TP_TRY(rushmore_unpick(save.conn, player_id));
    // The command has no data to return, so success is a JSON null.
    return json::Value(nullptr);
}

}  // namespace tp
