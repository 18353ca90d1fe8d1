// Mount Rushmore views, candidates, carvings and picks.
#include "legacy/rushmore_views.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "legacy/mountains.hpp"
#include "lib/stored_range.hpp"
#include "lineup/lineup_view.hpp"
#include "store/game_row.hpp"
#include "store/words.hpp"
#include "world/directory.hpp"
#include "world/staff.hpp"

namespace tp {

namespace {

// The player and the program are tied together only by the two ids passed in, so the school and
// colours are those of the program asked for, whatever the player's own row says about where he
// belongs.
constexpr std::string_view kPlayerAndProgram =
    "SELECT p.first_name || ' ' || p.last_name, p.position, p.hometown || ', ' || p.home_state, "
    "g.school, g.primary_color, g.secondary_color FROM players p, programs g WHERE p.id = ?1 AND "
    "g.id = ?2";

constexpr std::string_view kCoachName =
    "SELECT first_name || ' ' || last_name FROM coaches WHERE id = ?1";

// The left join keeps a face whose player row is gone, with a false fourth column. An inner join
// would lose that row unseen, and rushmore_view could not report it as damage.
constexpr std::string_view kScopeFaces =
    "SELECT f.player_id, f.year, f.picked_by, p.id IS NOT NULL FROM rushmore_faces f LEFT JOIN "
    "players p ON p.id = f.player_id WHERE f.scope = ?1 AND f.scope_id = ?2";

// The carved player must exist for his event to appear, while a missing replaced player or picker
// only leaves that name null. The school is the one on the player's latest season line, whatever
// the scope, and is null when he has no line. Events of one year come in reverse order of their
// rowid.
constexpr std::string_view kEvents =
    "SELECT e.year, e.player_id, p.first_name || ' ' || p.last_name, e.replaced_id, "
    "r.first_name || ' ' || r.last_name, c.first_name || ' ' || c.last_name, "
    "(SELECT g.school FROM player_seasons s JOIN programs g ON g.id = s.program_id "
    "WHERE s.player_id = e.player_id ORDER BY s.year DESC LIMIT 1) "
    "FROM rushmore_events e JOIN players p ON p.id = e.player_id "
    "LEFT JOIN players r ON r.id = e.replaced_id LEFT JOIN coaches c ON c.id = e.picked_by "
    "WHERE e.scope = ?1 AND e.scope_id = ?2 ORDER BY e.year DESC, e.rowid DESC";

// Some player has two lines of closed seasons: the fewest a qualified
// career needs.
constexpr std::string_view kTwoClosedLines =
    "SELECT EXISTS (SELECT 1 FROM player_seasons s JOIN seasons t ON t.program_id = s.program_id "
    "AND t.year = s.year GROUP BY s.player_id HAVING COUNT(*) >= 2)";

// Both joins are inner, so a program whose conference_id matches no conference yields no row here.
constexpr std::string_view kRushmoreUserConference =
    "SELECT c.id, c.name, p.school FROM programs p JOIN conferences c ON c.id = p.conference_id "
    "WHERE p.id = ?1";

// Carvings made by a coach's pick carry his id in picked_by and are left out, so a year's list
// holds only the automatic ones, in rowid order.
constexpr std::string_view kYearCarvings =
    "SELECT e.player_id, e.replaced_id, r.first_name || ' ' || r.last_name FROM rushmore_events e "
    "LEFT JOIN players r ON r.id = e.replaced_id WHERE e.year = ?1 AND e.scope = ?2 AND "
    "e.scope_id = ?3 AND e.picked_by IS NULL ORDER BY e.rowid";

constexpr std::string_view kFaceIds =
    "SELECT player_id FROM rushmore_faces WHERE scope = ?1 AND scope_id = ?2";

constexpr std::string_view kPickDelete =
    "DELETE FROM rushmore_faces WHERE scope = ?1 AND scope_id = ?2 AND player_id = ?3";

constexpr std::string_view kPickFace =
    "INSERT INTO rushmore_faces (scope, scope_id, player_id, year, picked_by) VALUES (?1, ?2, ?3, "
    "?4, ?5)";

constexpr std::string_view kPickEvent =
    "INSERT INTO rushmore_events (year, scope, scope_id, player_id, replaced_id, picked_by) VALUES "
    "(?1, ?2, ?3, ?4, ?5, ?6)";

// The honours a card counts, national ones first, in the order they show.
constexpr std::array<std::pair<AwardKind, bool>, 12> kHonorOrder = {{
    {AwardKind::PlayerOfYear, true},
    {AwardKind::PitcherOfYear, true},
    {AwardKind::AllAmerican, true},
    {AwardKind::FreshmanOfYear, true},
    {AwardKind::GoldGlove, true},
    {AwardKind::SilverSlugger, true},
    {AwardKind::PlayerOfYear, false},
    {AwardKind::PitcherOfYear, false},
    {AwardKind::AllConference, false},
    {AwardKind::FreshmanOfYear, false},
    {AwardKind::GoldGlove, false},
    {AwardKind::SilverSlugger, false},
}};

// The test reads the program and conference stored on the line itself, so a player who changed
// schools counts in each program's scope only with the seasons he played there. A line with
// program 7 in conference 2 passes for the nation, conference 2 and program 7, and for no other
// scope.
bool line_in_scope(const RushmoreSeason& s, const Scope& scope) {
    switch (scope.kind) {
        case ScopeKind::National:
            return true;
        case ScopeKind::Conference:
            return s.conference_id == scope.id;
        case ScopeKind::Program:
            return s.program_id == scope.id;
    }
    return false;
}

Result<std::optional<std::string>> coach_name_if_any(Sql& db, std::optional<std::int64_t> coach) {
    if (!coach) return std::optional<std::string>{};
    return db.maybe<std::string>(kCoachName, *coach);
}

// An empty optional becomes an explicit null rather than a missing key, so the objects built here
// keep the same keys whether or not the value is there.
template <class T>
json::Value optional_json(const std::optional<T>& v) {
    return v ? json::Value(*v) : json::Value(nullptr);
}

}  // namespace

// Joins three sources into one card: the player's lines in the model give honours, titles and best
// finish, the database gives names and colours, and the ranking entry gives span, WAR and score
// unchanged. The model must have been built with this player among its ids, since without his
// lines the card comes out with no honours and no titles instead of failing. `picked_by` goes in
// as a coach's id and ends up as his name.
Result<RushmoreCandidate> build_candidate(Sql& db, const Scope& scope, const RushmoreModel& model,
                                          const RushmoreScore& entry,
                                          std::optional<std::int64_t> carved,
                                          std::optional<std::int64_t> picked_by) {
    RushmoreCandidate c;
    c.player_id = entry.player_id;

    // 1-4. Honours, titles and the best season from his lines in the scope.
    std::array<std::uint32_t, kHonorOrder.size()> counts{};
    // Points into model.seasons, which stays untouched for the whole call, so no line has to be
    // copied.
    const RushmoreSeason* best = nullptr;
    // A named empty list lets both arms of the conditional in the loop below be lvalues of the
    // same type. A temporary there would make the expression a value and copy the player's list of
    // lines on each call.
    static const std::vector<std::size_t> kNoLines;
    const auto own = model.lines_of.find(entry.player_id);
    for (const std::size_t at : own == model.lines_of.end() ? kNoLines : own->second) {
        const RushmoreSeason& s = model.seasons[at];
        if (!line_in_scope(s, scope)) continue;
        for (const HonorMark& mark : s.honors)
            for (std::size_t i = 0; i < kHonorOrder.size(); ++i)
                if (kHonorOrder[i].first == mark.kind && kHonorOrder[i].second == mark.national)
                    ++counts[i];
        // Awards are counted before this check and team results after it: a line that doesn't
        // qualify still gives its honours but adds no title and cannot become the best season.
        if (!s.qualifying) continue;
        if (s.finish == Finish::Champion) ++c.titles;
        // This and the comparisons below rely on the order of the Finish enumerators, so
        // reordering them would change the counts and the best season.
        if (s.finish >= Finish::Cws) ++c.omaha;
        // The better finish wins, and between equal finishes the later year. Two Regional seasons
        // in 2031 and 2033 give 2033, whichever line is read first; a finish above Regional in
        // 2030 beats both.
        if (!best || std::pair(s.finish, s.year) >= std::pair(best->finish, best->year)) best = &s;
    }
    // Walking the table instead of the lines fixes the order of the honours whatever order they
    // were won in, and kinds with no award are left off. One national Gold Glove and two
    // All-Conference marks come out as the Gold Glove with count 1, then All-Conference with count
    // 2.
    for (std::size_t i = 0; i < kHonorOrder.size(); ++i)
        if (counts[i] > 0)
            c.honors.push_back({kHonorOrder[i].first, kHonorOrder[i].second, counts[i]});
    // Without a qualifying line in the scope both fields keep their initial values. With one, the
    // year is filled only from Regional upwards, so a lesser best finish is given without a year.
    if (best) {
        c.best_finish = best->finish;
        if (best->finish >= Finish::Regional) c.best_year = best->year;
    }

    // 5. The player and the program of his latest line in the scope.
    using Row =
        std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>;
    auto [name, position, hometown, school, primary, secondary] =
        TP_TRY(db.one<Row>(kPlayerAndProgram, entry.player_id, entry.last_program_id));
    c.position = TP_TRY(stored_position(position));
    // The key has to be put together before the next line moves the name away. Its form is id,
    // name and \"town, state\" divided by bars, so a change to one of these parts changes the key.
    c.face_key = fmt::format("{}|{}|{}", entry.player_id, name, hometown);
    c.name = std::move(name);
    c.school = std::move(school);
    c.primary_color = std::move(primary);
    c.secondary_color = std::move(secondary);

    // 6-9. The rest as ranked and as passed in.
    c.picked_by = TP_TRY(coach_name_if_any(db, picked_by));
    c.program_id = entry.last_program_id;
    c.first = entry.first;
    c.last = entry.last;
    c.seasons = entry.seasons;
    c.war = entry.war;
    c.score = entry.score;
    // Worked out for each card because the candidate list and the faces may include players who
    // are ranked but not qualified.
    c.qualified = rushmore_qualified(entry);
    c.carved = carved;
    return c;
}

// The database is not touched here: everything written must already be on the card, which is why
// the picker's name is looked up in build_candidate.
json::Value candidate_json(const RushmoreCandidate& c) {
    json::Value v = json::Object{};
    v.add("player_id", c.player_id);
    v.add("name", c.name);
    v.add("position", std::string(position_text(c.position)));
    v.add("program_id", c.program_id);
    v.add("school", c.school);
    colors_json(v, Colors{c.primary_color, c.secondary_color});
    v.add("face_key", c.face_key);
    v.add("first", c.first);
    v.add("last", c.last);
    v.add("seasons", c.seasons);
    // A value the sums could not make is no number on the wire.
    v.add("war", std::isfinite(c.war) ? json::Value(c.war) : json::Value(nullptr));
    v.add("score", std::isfinite(c.score) ? json::Value(c.score) : json::Value(nullptr));
    v.add("qualified", c.qualified);
    json::Array honors;
    for (const HonorCount& h : c.honors) {
        json::Value o = json::Object{};
        write_award_kind_field(o, h.kind);
        o.add("national", h.national);
        o.add("count", h.count);
        honors.push_back(std::move(o));
    }
    v.add("honors", std::move(honors));
    v.add("titles", c.titles);
    v.add("omaha", c.omaha);
    write_finish_field(v, "best_finish", c.best_finish);
    v.add("best_year", optional_json(c.best_year));
    v.add("carved", optional_json(c.carved));
    v.add("picked_by", optional_json(c.picked_by));
    return v;
}

json::Value candidate_list_json(const std::vector<RushmoreCandidate>& list) {
    json::Array out;
    for (const RushmoreCandidate& c : list)
        out.push_back(candidate_json(c));
    return out;
}

// Gives a coach only when the scope is the user's own program; a national, conference or other
// program's scope, or a game without a user program, gives none. rushmore_view uses just whether
// there is one, while rushmore_pick stores the id on the face and in its event.
Result<std::optional<std::int64_t>> scope_editor(Sql& db, const Scope& scope) {
    const GameRow row = TP_TRY(load_game_row(db));
    if (!row.user_program_id || scope != Scope::program(*row.user_program_id))
        return std::optional<std::int64_t>{};
    return head_coach_id(db, *row.user_program_id);
}

// Rows in seasons belong to a program and a year, so the years are counted once each: 300 programs
// with three closed seasons make 3, not 900.
Result<std::uint64_t> count_closed_seasons(Sql& db) {
    return db.one<std::uint64_t>("SELECT COUNT(DISTINCT year) FROM seasons");
}

// The steps depend on each other: the stored faces are read first because they decide whether a
// ranking is needed and what the nation's head must include, the ranking then decides who is
// shown, and only those players' lines are loaded for the cards.
Result<RushmoreView> rushmore_view(Sql& db, const Scope& scope) {
    // 2-3. The stored faces, shown in ranking order.
    std::unordered_map<std::int64_t, std::pair<std::int64_t, std::optional<std::int64_t>>> faces;
    // The same ids as the keys of `faces`, kept in a vector because nation_head takes a contiguous
    // span.
    std::vector<std::int64_t> face_ids;
    {
        // A face is a player the save holds, carved in a season no later
        // than the current one; else it would silently drop off the view.
        const auto now = TP_TRY(db.one<std::int64_t>("SELECT year FROM game WHERE id = 1"));
        Stmt s = TP_TRY(db.prepare(kScopeFaces));
        TP_TRY(s.bind(scope_word(scope), scope_id(scope)));
        while (TP_TRY(s.step())) {
            const auto player = TP_TRY(s.get<std::int64_t>(0));
            if (!TP_TRY(s.get<bool>(3)))
                return std::unexpected(stored_orphan("rushmore_faces.player_id", player, "player"));
            // Years from 0 up to the game's current year are accepted, both ends included. A face
            // picked this season carries the current year, so a limit at the last closed season
            // would refuse it.
            const auto year = TP_TRY(stored_within(
                "rushmore_faces.year", TP_TRY(s.get<std::int64_t>(1)), std::int64_t{0}, now));
            // The second value is the picking coach's id, empty for an automatic carving.
            faces.emplace(player, std::pair(year, TP_TRY(s.get<std::optional<std::int64_t>>(2))));
            face_ids.push_back(player);
        }
    }
    // Used only to keep players out of the next in line; someone in this set who is on the
    // mountain again is still shown as a face.
    const auto replaced = TP_TRY(user_replaced_players(db, scope));
    const std::uint64_t closed = TP_TRY(count_closed_seasons(db));

    // 1. The scope ranked as of the last closed season. The nation's start
    // comes from its kept head when the next in line are all inside it.
    // Before any player has two closed seasons nobody is qualified, so a
    // mountain without faces shows no one: the first close needs no ranking.
    const bool shows_anyone =
        !faces.empty() || closed >= 2 || TP_TRY(db.one<bool>(kTwoClosedLines));
    const auto history = TP_TRY(rushmore_history(db));
    std::optional<std::vector<RushmoreScore>> from_head;
    if (shows_anyone && scope.kind == ScopeKind::National)
        if (auto head = TP_TRY(history->nation_head(db, face_ids))) {
            // Counts those in the exact start who could stand next in line. Once there are
            // kNextInLine of them, nobody ranked further down can enter that list, so the rest of
            // the ranking isn't needed. With fewer, the head is enough only if it is the whole
            // ranking.
            std::size_t found = 0;
            for (std::size_t i = 0; i < head->exact; ++i) {
                const RushmoreScore& e = head->list[i];
                if (!faces.contains(e.player_id) && rushmore_qualified(e) &&
                    !replaced.contains(e.player_id))
                    ++found;
            }
            if (head->whole || found >= kNextInLine) {
                from_head.emplace();
                // Places before `exact` are taken as they are, and later ones only for faces. With
                // exact = 8 and two faces ranked further down, the result holds ten entries still
                // in ranking order, though the last two need not be the ninth and tenth of the
                // nation.
                for (std::size_t i = 0; i < head->list.size(); ++i)
                    if (i < head->exact || faces.contains(head->list[i].player_id))
                        from_head->push_back(head->list[i]);
            }
        }
    // Just one arm runs, so the scope's ranking is asked for only when there is somebody to show
    // and the head did not suffice.
    const std::vector<RushmoreScore> ranked =
        !shows_anyone ? std::vector<RushmoreScore>{}
        : from_head   ? std::move(*from_head)
                      : TP_TRY(history->ranked(db, history->as_of(), scope));

    // The lines of everyone shown: the faces and the best qualified players
    // off the mountain, never one the user pushed off it.
    std::vector<std::int64_t> shown, next;
    // A face is taken however low he ranks and doesn't use up one of the kNextInLine places. The
    // walk goes to the end even after those places are full, since a face may still follow.
    for (const RushmoreScore& entry : ranked) {
        if (faces.contains(entry.player_id)) {
            shown.push_back(entry.player_id);
        } else if (next.size() < kNextInLine && rushmore_qualified(entry) &&
                   !replaced.contains(entry.player_id)) {
            shown.push_back(entry.player_id);
            next.push_back(entry.player_id);
        }
    }
    // Loaded only now that `shown` is complete: build_candidate needs the lines of each player
    // below, and reading the whole history for a few cards would be wasted work.
    const RushmoreModel model = TP_TRY(rushmore_model_of(db, shown));
    RushmoreView view;
    // Walking the ranking rather than the map puts the faces in ranking order, as an unordered_map
    // has no useful order of its own.
    for (const RushmoreScore& entry : ranked) {
        const auto face = faces.find(entry.player_id);
        if (face == faces.end()) continue;
        view.faces.push_back(TP_TRY(
            build_candidate(db, scope, model, entry, face->second.first, face->second.second)));
    }

    // 4-5. The best qualified players off the mountain.
    for (const RushmoreScore& entry : ranked)
        if (std::find(next.begin(), next.end(), entry.player_id) != next.end())
            view.next.push_back(
                TP_TRY(build_candidate(db, scope, model, entry, std::nullopt, std::nullopt)));

    // 6. The log, newest first.
    using EventRow = std::tuple<std::int64_t, std::int64_t, std::string,
                                std::optional<std::int64_t>, std::optional<std::string>,
                                std::optional<std::string>, std::optional<std::string>>;
    // A player without a season line has a null school, which becomes an empty string, whereas a
    // missing replaced player or picker stays empty and reaches the JSON as null.
    for (auto& [year, player, name, replaced_id, replaced_name, picker, school] :
         TP_TRY(db.all<EventRow>(kEvents, scope_word(scope), scope_id(scope))))
        view.events.push_back({year, player, std::move(name), school.value_or(""), replaced_id,
                               std::move(replaced_name), std::move(picker)});

    // 7-8.
    view.seasons = closed;
    // The view keeps only whether there is an editor; rushmore_pick asks again for itself and
    // doesn't rely on this flag.
    view.editable = TP_TRY(scope_editor(db, scope)).has_value();
    return view;
}

json::Value rushmore_view_json(const RushmoreView& view) {
    json::Value v = json::Object{};
    v.add("faces", candidate_list_json(view.faces));
    v.add("next", candidate_list_json(view.next));
    json::Array events;
    for (const RushmoreLogEntry& e : view.events) {
        json::Value o = json::Object{};
        o.add("year", e.year);
        o.add("player_id", e.player_id);
        o.add("name", e.name);
        o.add("school", e.school);
        o.add("replaced_id", optional_json(e.replaced_id));
        o.add("replaced", optional_json(e.replaced));
        o.add("picked_by", optional_json(e.picked_by));
        events.push_back(std::move(o));
    }
    v.add("events", std::move(events));
    v.add("editable", view.editable);
    v.add("seasons", view.seasons);
    return v;
}

// Lists everyone ranked at the user's program as of the last closed season, best first, including
// unqualified players and those already on the mountain. rushmore_pick looks in the same ranking
// but refuses a player who is already a face. The cards carry no carved year and no picker, even
// for present faces.
Result<std::vector<RushmoreCandidate>> rushmore_candidates(Sql& db) {
    const Scope scope = Scope::program(TP_TRY(user_program(db)));
    const auto history = TP_TRY(rushmore_history(db));
    const std::vector<RushmoreScore> ranked = TP_TRY(history->ranked(db, history->as_of(), scope));
    std::vector<std::int64_t> ids;
    for (const RushmoreScore& entry : ranked)
        ids.push_back(entry.player_id);
    const RushmoreModel model = TP_TRY(rushmore_model_of(db, ids));
    std::vector<RushmoreCandidate> out;
    for (const RushmoreScore& entry : ranked)
        out.push_back(TP_TRY(build_candidate(db, scope, model, entry, std::nullopt, std::nullopt)));
    return out;
}

// Turns one year's automatic events into cards for the nation, the user's conference and his
// program, in that order. The program and conference are today's, even when an earlier year is
// asked for.
Result<std::vector<Carving>> rushmore_carvings(Sql& db, std::int64_t year) {
    // 1-3. The mountains the user cares about.
    const GameRow row = TP_TRY(load_game_row(db));
    if (!row.user_program_id) return std::vector<Carving>{};
    const std::int64_t program = *row.user_program_id;
    using Home = std::tuple<std::int64_t, std::string, std::string>;
    const auto [conference, conference_name, school] =
        TP_TRY(db.one<Home>(kRushmoreUserConference, program));

    // 4. Each one's automatic carvings of the year.
    struct EventRow {
        std::int64_t player_id;
        std::optional<std::int64_t> replaced_id;
        std::optional<std::string> replaced;
    };
    struct Group {
        Scope scope;
        std::string title;
        std::vector<EventRow> rows;
    };
    std::vector<Group> groups = {{Scope::national(), "National", {}},
                                 {Scope::conference(conference), conference_name, {}},
                                 {Scope::program(program), school, {}}};
    using Row = std::tuple<std::int64_t, std::optional<std::int64_t>, std::optional<std::string>>;
    for (Group& g : groups)
        for (auto& [player, replaced_id, replaced] :
             TP_TRY(db.all<Row>(kYearCarvings, year, scope_word(g.scope), scope_id(g.scope))))
            g.rows.push_back({player, replaced_id, std::move(replaced)});
    // Mountains without an event are dropped before the costly part, so their scopes are never
    // ranked, and a year without carvings returns before the history is asked for.
    std::erase_if(groups, [](const Group& g) { return g.rows.empty(); });
    if (groups.empty()) return std::vector<Carving>{};

    // 5-6. Each face as of that year, with his place on the mountain today.
    const auto history = TP_TRY(rushmore_history(db));
    // One model serves all three mountains, because build_candidate picks out each scope's lines
    // itself.
    std::vector<std::int64_t> carved;
    for (const Group& g : groups)
        for (const EventRow& e : g.rows)
            carved.push_back(e.player_id);
    const RushmoreModel model = TP_TRY(rushmore_model_of(db, carved));
    std::vector<Carving> out;
    for (const Group& g : groups) {
        // Ranked as of the asked year, so the score and place in line are those of that time and
        // not of the last closed season.
        const std::vector<RushmoreScore> ranked = TP_TRY(history->ranked(db, year, g.scope));
        const auto ids =
            TP_TRY(db.all<std::int64_t>(kFaceIds, scope_word(g.scope), scope_id(g.scope)));
        // The faces are today's but their order is that of the asked year. If A, B and C are on
        // the mountain now and the year's ranking runs B, X, A, then `mountain` is B, A: A has
        // rank 2, X is no face, and C takes no place because he isn't in that ranking.
        const std::unordered_set<std::int64_t> present(ids.begin(), ids.end());
        std::vector<std::int64_t> mountain;
        for (const RushmoreScore& entry : ranked)
            if (present.contains(entry.player_id)) mountain.push_back(entry.player_id);
        for (const EventRow& e : g.rows) {
            const auto entry =
                std::find_if(ranked.begin(), ranked.end(),
                             [&](const RushmoreScore& s) { return s.player_id == e.player_id; });
            // Without an entry in the year's ranking there are no figures to build a card from, so
            // the event is passed over and the others still come out.
            if (entry == ranked.end()) continue;
            Carving c{g.scope,
                      g.title,
                      std::nullopt,
                      TP_TRY(build_candidate(db, g.scope, model, *entry, year, std::nullopt)),
                      e.replaced_id,
                      e.replaced};
            const auto at = std::find(mountain.begin(), mountain.end(), e.player_id);
            // The rank counts from 1. It stays empty for a player who has left the mountain since
            // he was carved, and his card is returned all the same.
            if (at != mountain.end())
                c.rank = static_cast<std::uint32_t>(at - mountain.begin() + 1);
            out.push_back(std::move(c));
        }
    }
    return out;
}

json::Value carving_json(const Carving& c) {
    json::Value v = json::Object{};
    v.add("scope", std::string(scope_word(c.scope)));
    v.add("scope_id", scope_id(c.scope));
    v.add("title", c.title);
    v.add("rank", optional_json(c.rank));
    v.add("face", candidate_json(c.face));
    v.add("replaced_id", optional_json(c.replaced_id));
    v.add("replaced", optional_json(c.replaced));
    return v;
}

// Each rule is checked before the first write, so a refused pick leaves the save as it was.
// Replacing removes one face and adds one; without `replace_id` the player takes a free place.
Result<void> rushmore_pick(Db& db, std::int64_t player_id, std::optional<std::int64_t> replace_id) {
    // 1-2. Only the user's current school's mountain, picked by its head coach.
    const Scope scope = Scope::program(TP_TRY(user_program(db)));
    const auto coach = TP_TRY(scope_editor(db, scope));
    if (!coach)
        return std::unexpected(Error::fixed("only your current school's mountain can be edited"));

    // 3. Any finished career ranked there, qualified or not.
    const auto history = TP_TRY(rushmore_history(db));
    // The ranking covers careers finished by the last closed season and is empty before the first
    // close, so until then each pick is refused just below.
    const auto ranked = TP_TRY(history->ranked(db, history->as_of(), scope));
    if (std::none_of(ranked.begin(), ranked.end(),
                     [&](const RushmoreScore& s) { return s.player_id == player_id; }))
        return std::unexpected(Error::fixed("he didn't finish a career here"));

    // 4-7. Room on the mountain.
    const auto faces = TP_TRY(db.all<std::int64_t>(kFaceIds, scope_word(scope), scope_id(scope)));
    const auto is_face = [&](std::int64_t id) {
        return std::find(faces.begin(), faces.end(), id) != faces.end();
    };
    if (is_face(player_id)) return std::unexpected(Error::fixed("he's already on the mountain"));
    // A replacement must name a present face. The limit after it applies only without one, since a
    // swap leaves the number of faces unchanged and is allowed on a full mountain.
    if (replace_id && !is_face(*replace_id))
        return std::unexpected(Error::fixed("that player isn't on the mountain"));
    if (!replace_id && faces.size() >= kFacesPerMountain)
        return std::unexpected(Error::fixed("choose a face to replace"));

    // 8. The swap and its log line, stamped with the game's year.
    const std::int64_t year = TP_TRY(current_year(db));
    // Begun only after the ranking has been read: inside a transaction rushmore_history would
    // build its history afresh instead of using the shared one. The delete, the new face and the
    // event belong together, and an error in one of them returns before the commit.
    Transaction tx = TP_TRY(Transaction::begin(db));
    Tx& w = tx.writes();
    if (replace_id) TP_TRY(w.execute(kPickDelete, scope_word(scope), scope_id(scope), *replace_id));
    TP_TRY(w.execute(kPickFace, scope_word(scope), scope_id(scope), player_id, year, *coach));
    // An empty `replace_id` is logged as null, meaning that nobody made way. The coach's id marks
    // the event as a pick, which keeps it out of rushmore_carvings.
    TP_TRY(w.execute(kPickEvent, year, scope_word(scope), scope_id(scope), player_id, replace_id,
                     *coach));
    return tx.commit();
}

// The scope comes from the caller and need not be the user's own; `editable` in the answer tells
// whether picks are open there.
Result<json::Value> rushmore_command(OpenSave& save, Scope scope) {
    return rushmore_view_json(TP_TRY(rushmore_view(save.conn, scope)));
}

Result<json::Value> rushmore_candidates_command(OpenSave& save) {
    return candidate_list_json(TP_TRY(rushmore_candidates(save.conn)));
}

Result<json::Value> rushmore_carvings_command(OpenSave& save, std::int64_t year) {
    json::Array out;
    for (const Carving& c : TP_TRY(rushmore_carvings(save.conn, year)))
        out.push_back(carving_json(c));
    return json::Value(std::move(out));
}

// Success answers with null only, so a caller who wants the changed mountain has to ask for the
// view again.
Result<json::Value> rushmore_pick_command(OpenSave& save, std::int64_t player_id,
                                          std::optional<std::int64_t> replace_id) {
    TP_TRY(rushmore_pick(save.conn, player_id, replace_id));
    return json::Value(nullptr);
}

}  // namespace tp
