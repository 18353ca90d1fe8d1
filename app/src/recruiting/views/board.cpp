// The recruit board, row by row, and the page of it the screen shows.
#include "recruiting/views/board.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <variant>

#include "engine/collation.hpp"
#include "engine/recruiting/class_ranks.hpp"
#include "engine/recruiting/interest.hpp"
#include "engine/rounding.hpp"
#include "engine/unicode.hpp"
#include "engine/world/generation.hpp"
#include "lib/paging.hpp"
#include "lib/save_cache.hpp"
#include "lib/stored_range.hpp"
#include "recruiting/world/calendar.hpp"
#include "store/game_row.hpp"
#include "world/directory.hpp"

namespace tp {

namespace {

// Recruiting dollars per recruit of scouting reach.
constexpr std::int64_t kDollarsPerCovered = 5000;
// Width of the overall range shown for a recruit the program covers but hasn't scouted: the
// estimate is the low end, so an estimate of 61 shows as 61 to 71.
constexpr std::int32_t kCoveredWindow = 10;

// The year's first commitment, by recruit, to a program not in the world.
Result<void> check_commitment_programs(Sql& db, const RecruitingWorld& world) {
    // Reading in recruit order makes the answer stable: when several commitments name unknown
    // programs, the one with the lowest recruit id is reported each time.
    Stmt s = TP_TRY(
        db.prepare("SELECT program_id FROM commitments WHERE year = ?1 ORDER BY recruit_id"));
    TP_TRY(s.bind(world.game.year));
    while (TP_TRY(s.step())) {
        const auto program = TP_TRY(s.get<std::int64_t>(0));
        // The binary search needs world.programs ascending by id; in any other order a valid
        // program could be reported as an orphan.
        if (!std::ranges::binary_search(world.programs, program, {}, &RecruitingProgram::id))
            return std::unexpected(stored_orphan("commitments.program_id", program, "program"));
    }
    return {};
}

}  // namespace

// One recruit of reach per point of the coaches' scouting, plus one per full 5,000 dollars of
// recruiting budget. Scouting of 120 and a budget of 62,000 give 120 + 12 = 132; the 2,000 left
// over buys nothing.
Result<std::uint64_t> program_scouting_total(Sql& db, std::int64_t program_id) {
    // SUM over no rows is null in SQL, so COALESCE gives a program without coaches 0 instead of a
    // null that can't be read as a number.
    const auto scouting = TP_TRY(db.one<std::int64_t>(
        "SELECT COALESCE(SUM(scouting), 0) FROM coaches WHERE program_id = ?1", program_id));
    const std::int64_t budget = TP_TRY(load_budget_allocation(db, program_id)).recruiting;
    // Both parts are held at 0 or above before the cast, because a negative number turned unsigned
    // would become an enormous reach and cover the whole class.
    return static_cast<std::uint64_t>(std::max<std::int64_t>(scouting, 0)) +
           static_cast<std::uint64_t>(std::max<std::int64_t>(budget, 0) / kDollarsPerCovered);
}

// Measures every recruit of the class from the program's location, lets nearest_first order them
// and keeps the ids at the front. national_ranks must run parallel to world.recruits, one rank per
// class index.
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
    // Both bounds are needed: a reach beyond the class size covers everyone, and a reach of 0
    // covers nobody.
    for (std::size_t i = 0; i < records.size() && i < reach; ++i)
        ids.insert(records[i].recruit_id);
    return ids;
}

// Gathers once what board_row would otherwise have to query for each recruit. An empty optional
// means there is no program to show a board for; an error means a read failed or the save names a
// program the world lacks.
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
        // Needs in.week, loaded just above, since only this week's pitches count here; the totals
        // below take in the whole year.
        Stmt s = TP_TRY(
            db.prepare("SELECT recruit_id FROM recruit_pitches WHERE year = ?1 AND week = ?2 AND "
                       "program_id = ?3"));
        TP_TRY(s.bind(year, in.week, u));
        in.pitched_this_week = TP_TRY(collect_id_set(s));
    }
    {
        // A busted pitch counts as a pitch and as a bust, but its gain is left out. Gains of 4 and
        // 6 and a busted pitch with a stored gain of 5 give 3 pitches, 10 gained, 1 bust. A
        // recruit never pitched has no entry, and his row keeps the zero defaults.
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
        // The stars are read whole, with no year or program in the query; a row only looks up its
        // own recruit's id among them.
        Stmt s = TP_TRY(db.prepare("SELECT recruit_id FROM recruit_favorites"));
        in.favorites = TP_TRY(collect_id_set(s));
    }
    // 6. Signing day's lines. Outside signing the commitments are not
    // replayed, but one to a program the league doesn't have is damage there
    // too, as the recruiting panel answers it.
    if (recruiting_stage(in.week) == RecruitingStage::Signing)
        in.signing = TP_TRY(rebuild_commitment_state(world, db, std::nullopt, std::nullopt)).state;
    else
        TP_TRY(check_commitment_programs(db, world));
    // 7-8. Ranks, reach and the class signed so far.
    RecruitRanks ranks = rank_recruits(world.game.seed, world.recruits);
    in.national = std::move(ranks.national);
    in.position = std::move(ranks.position);
    // Must come after in.national is filled, because coverage_set reads a rank for every recruit.
    in.coverage = TP_TRY(coverage_set(db, world, in.user, in.national));
    // Every signee's program is checked, not only the user's, so one bad row fails the whole
    // board. The counts by position cover the user's signees alone and feed the need in each row.
    for (const ClassRecruit& r : world.recruits) {
        if (!r.signed_with) continue;
        // A signee of a program the league doesn't have is damage, as the
        // class table answers it, not a blank school.
        if (!program_index(world, *r.signed_with))
            return std::unexpected(stored_orphan("players.program_id", *r.signed_with, "program"));
        if (*r.signed_with == u) ++in.signed_counts[static_cast<std::size_t>(index_of(r.position))];
    }
    return std::optional<BoardInputs>{std::move(in)};
}

// Runs no query: everything comes from the world and the loaded inputs. The index r is the
// recruit's place in world.recruits and also picks his entry in world.interest, in.national and
// in.position, so these must all keep class order.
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
    // race_keys fills one key per program in the world's order, so keys[p], interest[p] and
    // world.programs[p] speak of the same program.
    std::vector<std::int64_t> keys(world.programs.size());
    race_keys(world, r, keys);
    const std::int64_t own = keys[u];
    // One pass finds three programs: above has the lowest key over the user's, below the highest
    // key not over it, and best_other the most interest of all the others. With an own key of 50
    // against 70, 55 and 40, the rank ends at 3, above is the 55 and below is the 40.
    std::optional<std::size_t> above, below, best_other;
    std::int64_t above_key = 0, below_key = 0;
    for (std::size_t p = 0; p < world.programs.size(); ++p) {
        if (p == u) continue;
        const std::int64_t key = keys[p];
        if (key > own) {
            // The rank starts at 1 in a new row, so each program with a higher key pushes the user
            // down one place.
            ++row.rank;
            if (!above || key < above_key) {
                above = p;
                above_key = key;
            }
        } else if (!below || key >= below_key) {
            below = p;
            below_key = key;
        }
        // This compares plain interest, not race keys, so the gap is measured to the strongest
        // other program even when the nearest rival is a different one.
        if (!best_other || interest[p] > interest[*best_other]) best_other = p;
    }
    // Negative when another program holds more interest: 40 against a best of 52 gives -12. In a
    // world with no other program it stays 0.
    if (best_other) row.gap = interest[u] - interest[*best_other];
    // The rival is the program just ahead, or the closest one behind when nobody is ahead. The
    // margin is below zero when chasing and above it when leading, and can be 0 in either case,
    // since the jitter orders equal interest.
    if (const auto rival = above ? above : below) {
        row.rival = world.programs[*rival].school;
        row.margin = interest[u] - interest[*rival];
    }

    // 5. What the program knows of him.
    row.scouted = in.scouted.contains(recruit.id);
    // Knowledge comes in three steps: a scouted recruit shows his fogged range and his potential,
    // a covered one only a rough range, and any other neither. Scouting is tested first so that it
    // wins for a recruit who is also covered.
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
        // load_board_inputs refuses a world with a signee of an unknown program, so with inputs
        // loaded from the same world the lookup succeeds.
        const auto at = program_index(world, *recruit.signed_with);
        row.signed_with = at ? world.programs[*at].school : std::string();
        row.signed_program = recruit.signed_with;
    }

    // 8. Signing day's line.
    if (in.signing)
        if (const auto standing = signing_standing(*in.signing, recruit.id, user.id)) {
            // The line needs the places left at each program, which the replayed commitment state
            // holds in its programs map.
            row.line = signing_line(*standing, world.programs, in.signing->programs);
            // Leading means nobody stands ahead in his line. Outside the signing week, or when he
            // has no standing for this program, it stays false and the line stays empty, whatever
            // the rank says.
            row.leading = standing->ahead.empty();
        }

    // 9-11. Ranks, distance and fit.
    row.national_rank = in.national[r];
    row.position_rank = in.position[r];
    row.miles =
        round_saturating_i32(recruit_miles(recruit.home_lat, recruit.home_lon, user.lat, user.lon));
    row.depth = user.roster_overalls[static_cast<std::size_t>(index_of(recruit.position))].size();
    // Takes the user's signees so far into account, so the need is not judged on the roster alone.
    row.need = position_need(user, recruit.position, in.signed_counts);
    return row;
}

namespace {

// The rows with what the screen's tabs and order read besides them.
struct Board {
    std::vector<RecruitRow> rows;
    bool signing = false;
    std::optional<std::int64_t> user;    // "signed" lists its signees unless told another
    std::vector<std::int64_t> programs;  // the league's, ascending
};

Result<Board> load_board(Sql& db) {
    const RecruitingWorld world = TP_TRY(load_recruiting_world(db));
    const auto inputs = TP_TRY(load_board_inputs(db, world));
    Board board;
    // The league's ids are filled in before the early return below, so recruits_command can still
    // check a requested program when the user has none.
    board.programs.reserve(world.programs.size());
    for (const RecruitingProgram& p : world.programs)
        board.programs.push_back(p.id);
    // Without a user's program the board has no rows, and the page built from it is empty rather
    // than an error.
    if (!inputs) return board;
    board.signing = inputs->signing.has_value();
    board.user = world.programs[inputs->user].id;
    board.rows.reserve(world.recruits.size());
    for (std::size_t r = 0; r < world.recruits.size(); ++r)
        board.rows.push_back(board_row(world, *inputs, r));
    return board;
}

}  // namespace

Result<std::vector<RecruitRow>> recruit_board_rows(Sql& db) {
    return std::move(TP_TRY(load_board(db)).rows);
}

// Absent values are written as null rather than left out, so every row carries the same keys.
// signed_program is the one field of the row that is not written.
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

namespace {

// Each name needs a matching branch in in_tab: a name added here alone would be accepted in a view
// and then list nothing. The order is also the order of the counts in the answer.
constexpr std::array<std::string_view, 8> kTabs = {"all",     "favorites", "scouted", "unscouted",
                                                   "pitched", "leading",   "signed",  "unsigned"};

// Ordered from worst to best, because the potential column sorts by a grade's place in this list.
constexpr std::array<std::string_view, 12> kGrades = {"D-", "D", "D+", "C-", "C", "C+",
                                                      "B-", "B", "B+", "A-", "A", "A+"};

// Tabs overlap, so one row can belong to several. "all" holds only the unsigned, the same rows as
// "unsigned", while favorites, scouted and unscouted keep recruits who have already signed.
bool in_tab(const RecruitRow& row, std::string_view tab, std::optional<std::int64_t> signees_of) {
    const bool unsigned_ = !row.signed_with;
    if (tab == "all" || tab == "unsigned") return unsigned_;
    if (tab == "favorites") return row.favorite;
    if (tab == "scouted") return row.scouted;
    if (tab == "unscouted") return !row.scouted;
    if (tab == "pitched") return unsigned_ && row.pitches.pitches > 0;
    if (tab == "leading") return row.leading;
    // The first test matters when signees_of is empty: two empty optionals compare equal, and
    // every unsigned recruit would otherwise count as signed.
    if (tab == "signed") return row.signed_program && row.signed_program == signees_of;
    return false;
}

// No line counts as the back of every line.
std::int64_t line_place(const RecruitRow& row) {
    // Cast to a signed number because the line column sorts by its negative.
    return row.line ? static_cast<std::int64_t>(row.line->place) : 9999;
}

// Folded so a search ignores case and accents; compared a weight (two bytes)
// at a time.
std::string search_key(std::string_view text) {
    return collation_key(unicode_lower(text), Strength::Primary);
}

// A weight starts at every even byte, so a match at an odd one joins the end of one weight to the
// start of the next. In bytes 01 23 45 67 the needle 23 45 is found at offset 1 and rejected, and
// the search goes on from offset 2.
bool contains_text(const std::string& haystack, const std::string& needle) {
    for (std::size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1))
        if (at % 2 == 0) return true;
    return false;
}

// A row must pass every filter that is set; the first failure ends the test. The order only saves
// work, with the search last because it builds a collation key for the row.
bool passes(const RecruitRow& row, const BoardView& view, bool signing, const std::string& needle) {
    if (!view.positions.empty() &&
        std::ranges::find(view.positions, row.position) == view.positions.end())
        return false;
    if (view.stars && row.stars != *view.stars) return false;
    if (view.reach > 0) {
        // The same reach means a different thing by week: 3 keeps the recruits who rank the user
        // in their top three, or on signing day those in whose line he stands third or better. A
        // row without a line then drops out at any reach below 9999.
        const std::int64_t place = signing ? line_place(row) : static_cast<std::int64_t>(row.rank);
        if (static_cast<std::uint64_t>(place) > view.reach) return false;
    }
    // The test for miles above 0 comes before the cast, which would turn a negative distance into
    // a huge one.
    if (view.range > 0 && row.miles > 0 && static_cast<std::uint64_t>(row.miles) > view.range)
        return false;
    // The levels nest: a need of 0.8 passes both "high" and "med", 0.5 passes only "med", and 0.2
    // passes neither.
    if (view.need == "high" && row.need < 0.7) return false;
    if (view.need == "med" && row.need < 0.35) return false;
    // Names, hometown and state are joined into one text, so a search may run from the last name
    // on into the hometown.
    if (!needle.empty() &&
        !contains_text(search_key(fmt::format("{} {} {} {}", row.first_name, row.last_name,
                                              row.hometown, row.home_state)),
                       needle))
        return false;
    return true;
}

// A row's value in a sorted column: a number, or a text's collation key.
using ColumnValue = std::variant<double, std::string>;

// The column's value of a row, descending putting the best first; none for
// a key no column has.
std::optional<ColumnValue> column_value(const RecruitRow& r, std::string_view key) {
    // Columns where a low number is best are negated below: national rank 3 becomes -3 and sorts
    // above rank 10 at -10 when descending.
    auto number = [](auto n) { return std::optional<ColumnValue>(static_cast<double>(n)); };
    if (key == "fav") return number(r.favorite ? 1 : 0);
    if (key == "pos") return number(-index_of(r.position));
    if (key == "name")
        return std::optional<ColumnValue>(collation_key(r.last_name, Strength::Tertiary));
    if (key == "stars") return number(r.stars);
    if (key == "natl") return number(-r.national_rank);
    if (key == "posrk") return number(-r.position_rank);
    // The sum of both ends orders ranges by their middle without halving: 60 to 70 and 64 to 66
    // both give 130 and tie. A recruit with no range gets -1, below any range of positive
    // overalls.
    if (key == "ovr") return number(r.ovr ? r.ovr->lo + r.ovr->hi : -1);
    if (key == "pot") {
        // "D-" gives 1 and "A+" gives 12. An unknown potential and a grade not in the list both
        // give -1, so they sort below every listed grade.
        const auto at = r.potential ? std::ranges::find(kGrades, *r.potential) : kGrades.end();
        return number(at == kGrades.end() ? -1 : at - kGrades.begin() + 1);
    }
    if (key == "need") return number(r.need);
    if (key == "miles") return number(-std::int64_t{r.miles});
    if (key == "gained") return number(r.pitches.gained);
    if (key == "line") return number(-line_place(r));
    // The rank is unsigned, so it must be cast before the minus sign; negated first it would wrap
    // to a huge positive number.
    if (key == "interest") return number(-static_cast<std::int64_t>(r.rank));
    if (key == "gap") return number(r.gap);
    return std::nullopt;
}

// The board, remembered while nothing in the save changes: the screen asks
// a page on every keystroke, click and tab, and building the rows is most of
// an answer.
struct BoardSlot {
    using Key = NoKey;
    using Value = Board;
    // One entry is enough because the view is not part of the key: the whole board is kept, and
    // filters, tab and order are applied to it anew for each request.
    static constexpr std::size_t kKeys = 1;
};

// The caller gets a shared, constant board, so it stays valid while a page is built from it and no
// request can alter what the next one reads.
Result<std::shared_ptr<const Board>> remembered_board(Sql& db) {
    return save_cache(db).remembered<BoardSlot>(
        db, NoKey{}, [&]() -> Result<std::shared_ptr<const Board>> {
            return std::make_shared<const Board>(TP_TRY(load_board(db)));
        });
}

// Works with row indexes throughout, so no row is copied or moved and the remembered board keeps
// its class order.
json::Value board_page(const Board& board, const BoardView& view) {
    const std::vector<RecruitRow>& rows = board.rows;
    // 1. The rows the filters keep, and of them the tab's, in class order.
    const std::string needle = search_key(trim_white_space(view.search));
    // A program in the view changes only whose signees the "signed" tab lists and counts; every
    // other value in a row still belongs to the user's program.
    const std::optional<std::int64_t> signees_of = view.program ? view.program : board.user;
    std::vector<std::size_t> kept;
    std::array<std::uint64_t, kTabs.size()> counts{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The filters run before the tabs are counted, so each count shows what its tab would list
        // under the current filters, not its full size.
        if (!passes(rows[i], view, board.signing, needle)) continue;
        for (std::size_t t = 0; t < kTabs.size(); ++t)
            if (in_tab(rows[i], kTabs[t], signees_of)) ++counts[t];
        if (in_tab(rows[i], view.tab, signees_of)) kept.push_back(i);
    }
    // 2. The board's order: stars, on signing day the place in line, the
    // user's rank; then the column's, equal rows keeping the board's.
    std::ranges::stable_sort(kept, [&](std::size_t a, std::size_t b) {
        const RecruitRow& x = rows[a];
        const RecruitRow& y = rows[b];
        // On signing day a four-star recruit at place 1 comes before one at place 3, and both come
        // after any five-star recruit. Rows equal in everything here stay in class order, because
        // kept was filled in that order and the sort is stable.
        if (x.stars != y.stars) return x.stars > y.stars;
        if (board.signing && line_place(x) != line_place(y)) return line_place(x) < line_place(y);
        return x.rank < y.rank;
    });
    if (view.sort) {
        // Each value is worked out once before sorting, which spares building a collation key in
        // every comparison. The list is as long as the whole board so that row indexes work in it;
        // only the kept rows' entries are filled.
        std::vector<ColumnValue> values(rows.size());
        // The sort key must be one column_value knows, or the optional is read while empty.
        // deserialize_board_view checks this; code that fills a BoardView by hand has to do the
        // same.
        for (const std::size_t i : kept)
            values[i] = *column_value(rows[i], *view.sort);
        std::ranges::stable_sort(kept, [&](std::size_t a, std::size_t b) {
            // Descending swaps the two sides instead of reversing the list, since a reversal would
            // also turn equal rows around.
            return view.desc ? values[b] < values[a] : values[a] < values[b];
        });
    }
    // 3. The page, the last one when asked past the end.
    const auto [first, end] = page_bounds(view.offset, view.limit, kept.size());
    json::Array page;
    for (std::size_t i = first; i < end; ++i)
        page.push_back(recruit_row_json(rows[kept[i]]));
    json::Value tabs = json::Object{};
    for (std::size_t t = 0; t < kTabs.size(); ++t)
        tabs.add(std::string(kTabs[t]), counts[t]);
    // On signing day the panel above the board lists the leads and the
    // recruits the user waits on, whatever the board shows.
    json::Array signing;
    // Reads all rows rather than kept, so neither filters nor sorting touch this list and it stays
    // in class order.
    if (board.signing)
        for (const RecruitRow& r : rows)
            if (!r.signed_with && r.line && (r.leading || r.pitches.pitches > 0 || r.favorite))
                signing.push_back(recruit_row_json(r));
    json::Value v = json::Object{};
    v.add("rows", std::move(page));
    v.add("total", std::uint64_t{kept.size()});
    v.add("all", std::uint64_t{rows.size()});
    v.add("offset", std::uint64_t{first});
    v.add("counts", std::move(tabs));
    v.add("signing", std::move(signing));
    return v;
}

}  // namespace

// Reads the fields first and checks their meaning after, so a view that comes back has a known
// tab, need and sort column, a limit of at least 1 and stars in range. Whether the program exists
// can't be told here without the save.
json::Decoded<BoardView> deserialize_board_view(const json::Value& v) {
    BoardView view;
    // Positions and stars are first read into plainer types, so a bad value can be refused by name
    // before it is converted.
    std::vector<std::string> positions;
    std::optional<std::int64_t> stars;
    const json::Field fields[] = {
        {"tab", json::Presence::Defaulted, json::into(view.tab)},
        {"positions", json::Presence::Defaulted, json::into(positions)},
        {"stars", json::Presence::Defaulted, json::into(stars)},
        {"reach", json::Presence::Defaulted, json::into(view.reach)},
        {"range", json::Presence::Defaulted, json::into(view.range)},
        {"need", json::Presence::Defaulted, json::into(view.need)},
        {"search", json::Presence::Defaulted, json::into(view.search)},
        {"sort", json::Presence::Defaulted, json::into(view.sort)},
        {"desc", json::Presence::Defaulted, json::into(view.desc)},
        {"offset", json::Presence::Defaulted, json::into(view.offset)},
        {"limit", json::Presence::Defaulted, json::into(view.limit)},
        {"program", json::Presence::Defaulted, json::into(view.program)},
    };
    if (auto err = json::read_record(v, json::Source::Value, "struct BoardView", fields,
                                     json::UnknownKeys::Ignore))
        return std::unexpected(std::move(*err));
    // Points the error at the offending value when the key is present, and at the whole view
    // otherwise.
    auto refuse = [&](std::string_view key, std::string_view expected) {
        const json::Value* found = v.kind() == json::Kind::Object ? v.find(key) : nullptr;
        return std::unexpected(json::invalid_value(found ? *found : v, expected));
    };
    if (std::ranges::find(kTabs, view.tab) == kTabs.end())
        return refuse("tab", "a tab of the board");
    for (const std::string& p : positions) {
        const auto parsed = parse_position(p);
        if (!parsed) return refuse("positions", "listed positions");
        view.positions.push_back(*parsed);
    }
    if (stars) {
        // Checked before the narrowing cast: 260 stars would otherwise become 4 in eight bits and
        // pass as a real filter.
        if (*stars < 1 || *stars > 5) return refuse("stars", "stars from 1 to 5");
        view.stars = static_cast<std::uint8_t>(*stars);
    }
    if (view.need != "all" && view.need != "high" && view.need != "med")
        return refuse("need", "`all`, `high` or `med`");
    // Which keys are columns doesn't depend on the row, so an empty row is enough to ask, and the
    // check can't drift from the columns the sort knows.
    if (view.sort && !column_value(RecruitRow{}, *view.sort))
        return refuse("sort", "a column of the board");
    if (view.limit == 0) return refuse("limit", "a limit of at least 1");
    if (view.program && *view.program < 1) return refuse("program", "a program id");
    return view;
}

// A view is answered from the remembered board; without one the board is loaded afresh and every
// row written out.
Result<json::Value> recruits_command(OpenSave& save, std::optional<BoardView> view) {
    if (view) {
        const auto board = TP_TRY(remembered_board(save.conn));
        // An unknown program is an error here, as it would otherwise look like a program that has
        // signed nobody. The search needs the board's program ids ascending.
        if (view->program && !std::ranges::binary_search(board->programs, *view->program))
            return std::unexpected(Error::fixed("no such program"));
        return board_page(*board, *view);
    }
    json::Array out;
    for (const RecruitRow& row : TP_TRY(load_board(save.conn)).rows)
        out.push_back(recruit_row_json(row));
    return json::Value(std::move(out));
}

}  // namespace tp
