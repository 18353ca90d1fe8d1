// The roster and the league's ratings list.
#include "roster/roster_views.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <memory>
#include <variant>

#include "engine/collation.hpp"
#include "engine/unicode.hpp"
#include "lib/paging.hpp"
#include "lib/save_cache.hpp"
#include "store/game_row.hpp"
#include "world/people.hpp"
#include "world/programs.hpp"

namespace tp {

namespace {

// The player columns come first, as read_roster_row expects them.
constexpr std::string_view kRatingsQuery =
    "SELECT p.id, p.first_name, p.last_name, p.position, p.hs_class, p.bats, p.throws, "
    "p.hometown, p.home_state, p.potential, p.contact, p.power, p.eye, p.speed, p.c_glove, "
    "p.if_glove, p.of_glove, p.arm, p.stamina, p.fastball, p.offspeed, p.control, p.iq, "
    "g.id, g.school, c.id, c.abbrev FROM players p JOIN programs g ON g.id = p.program_id "
    "JOIN conferences c ON c.id = g.conference_id WHERE p.status = ?1 "
    "ORDER BY p.last_name, p.first_name, p.id";

// The player's own fields are read by read_roster_row, and the four joined columns follow directly
// behind them. kRatingsQuery lists 23 player columns before g.id, so kRosterColumnCount has to
// agree with that number; a column added to the query's player part alone would shift the school
// and conference reads.
Result<RatingsRow> read_ratings_row(const Stmt& s, std::int64_t year) {
    RatingsRow r;
    r.player = TP_TRY(read_roster_row(s, year));
    r.program_id = TP_TRY(s.get<std::int64_t>(kRosterColumnCount));
    r.school = TP_TRY(s.get<std::string>(kRosterColumnCount + 1));
    r.conference_id = TP_TRY(s.get<std::int64_t>(kRosterColumnCount + 2));
    r.conference = TP_TRY(s.get<std::string>(kRosterColumnCount + 3));
    return r;
}

}  // namespace

Result<std::vector<RatingsRow>> load_ratings_rows(Sql& db, std::int64_t year) {
    // Runs before the query is prepared, so a failed check returns its error and no row is read.
    // player_ratings_command makes the same check ahead of its own loop.
    TP_TRY(check_player_statuses(db, std::nullopt));
    Stmt s = TP_TRY(db.prepare(kRatingsQuery));
    TP_TRY(s.bind(PlayerStatus::Rostered));
    std::vector<RatingsRow> out;
    while (TP_TRY(s.step()))
        out.push_back(TP_TRY(read_ratings_row(s, year)));
    return out;
}

json::Value program_roster_json(const ProgramRoster& roster) {
    json::Value v = json::Object{};
    v.add("program", program_card_json(roster.program));
    json::Array players;
    players.reserve(roster.rows.size());
    for (const RosterRow& r : roster.rows)
        players.push_back(roster_row_json(r));
    v.add("players", json::Value(std::move(players)));
    return v;
}

// The conference and program keys here are also written by write_ratings_line and by the loop in
// player_ratings_command. A key added or renamed in one place has to change in all three, or the
// shapes of a line drift apart.
json::Value ratings_row_json(const RatingsRow& r) {
    json::Value v = roster_row_json(r.player);
    v.add("program_id", r.program_id);
    v.add("school", r.school);
    v.add("conference_id", r.conference_id);
    v.add("conference", r.conference);
    return v;
}

Result<json::Value> roster_command(OpenSave& save, std::int64_t program_id) {
    const GameRow game = TP_TRY(load_game_row(save.conn));
    return program_roster_json(TP_TRY(load_roster_rows(save.conn, program_id, game.year)));
}

namespace {

// The index in this array is the sort value of the "yr" column: "IN" is 0, "SR" is 4 and "--" is
// 5. A label not listed sorts as 6, after all of these.
constexpr std::array<std::string_view, 6> kClassOrder = {"IN", "FR", "SO", "JR", "SR", "--"};
// These counts bound the numbered column keys: "hitting-0" to "hitting-7" and "pitching-0" to
// "pitching-4". Each number is also the index into the player's ratings.
constexpr std::size_t kHittingRatings = 8;
constexpr std::size_t kPitchingRatings = 5;

// Lower case as the panel lowers a text to match it.
std::string lowered(std::string_view text) {
    // Text of plain ASCII takes the short way. The cast matters where char is signed: a byte of
    // 0x80 or more would be negative there and pass the test as ASCII.
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return ascii_lower(text);
    return unicode_lower(text);
}

// 10 for A down to 1 for D, 2 more for a "+" and 1 for a plain grade.
std::int64_t potential_score(std::string_view grade) {
    // Guards grade[0] against an empty text. Empty grades, unknown letters and unknown marks all
    // score 0, below "D-", which scores 1.
    if (grade.empty()) return 0;
    std::int64_t base = 0;
    switch (grade[0]) {
        case 'A':
            base = 10;
            break;
        case 'B':
            base = 7;
            break;
        case 'C':
            base = 4;
            break;
        case 'D':
            base = 1;
            break;
        default:
            return 0;
    }
    // The letters lie three apart so that marks never overlap: "B+" is 7 + 2 = 9, just under "A-"
    // at 10, and plain "B" is 8.
    const std::string_view mark = grade.substr(1);
    if (mark == "+") return base + 2;
    if (mark.empty()) return base + 1;
    if (mark == "-") return base;
    return 0;
}

// A line's value in a sorted column: a number, or a text's collation key.
using SortValue = std::variant<std::int64_t, std::string>;

// The column's value of each line; none for a key no column has.
std::optional<std::vector<SortValue>> sort_values(const std::vector<RatingsRow>& rows,
                                                  std::string_view key) {
    // Has one value for every line of `rows`, in the same order, so the caller can look a value up
    // by its row index.
    std::vector<SortValue> out;
    out.reserve(rows.size());
    // Moves `out` away, so it can run only once per call; each branch below returns its result at
    // once. A branch gives either numbers or texts for the whole column, which matters because a
    // variant compares the held type before the value.
    auto each = [&](auto value) {
        for (const RatingsRow& r : rows)
            out.emplace_back(value(r));
        return std::optional(std::move(out));
    };
    auto text = [](std::string_view t) -> SortValue {
        return collation_key(t, Strength::Tertiary);
    };
    if (key == "player")
        return each([&](const RatingsRow& r) {
            // Last name first, so players order by last name and then by first name, as the list
            // itself does.
            return text(r.player.last_name + " " + r.player.first_name);
        });
    if (key == "school") return each([&](const RatingsRow& r) { return text(r.school); });
    if (key == "conf") return each([&](const RatingsRow& r) { return text(r.conference); });
    if (key == "pos")
        return each([](const RatingsRow& r) {
            return SortValue(static_cast<std::int64_t>(r.player.position));
        });
    if (key == "yr")
        return each([](const RatingsRow& r) {
            const auto at = std::ranges::find(kClassOrder, r.player.class_label);
            return SortValue(static_cast<std::int64_t>(at - kClassOrder.begin()));
        });
    if (key == "ovr") return each([](const RatingsRow& r) { return SortValue(r.player.ovr); });
    if (key == "pot")
        return each(
            [](const RatingsRow& r) { return SortValue(potential_score(r.player.potential)); });
    // The key is compared with each possible name instead of being parsed, so "hitting-8" or
    // "hitting-01" matches nothing and falls through to the empty result.
    for (const bool pitching : {false, true}) {
        const std::string_view side = pitching ? "pitching-" : "hitting-";
        const std::size_t count = pitching ? kPitchingRatings : kHittingRatings;
        for (std::size_t i = 0; i < count; ++i)
            if (key == fmt::format("{}{}", side, i))
                // Players without the rating sort below everyone who has it.
                return each([&](const RatingsRow& r) {
                    // Hitters and pitchers keep their ratings in the same member, so the index
                    // alone does not tell which rating it is. A pitcher gets -1 in "hitting-0"
                    // even though he has a rating at index 0.
                    const bool carries = is_pitcher(r.player.position) == pitching;
                    return SortValue(carries && i < r.player.ratings.size()
                                         ? std::int64_t{r.player.ratings[i]}
                                         : std::int64_t{-1});
                });
    }
    return std::nullopt;
}

void write_ratings_line(json::Writer& out, const RatingsRow& r) {
    out.begin_object();
    write_roster_row_members(out, r.player);
    out.member("program_id", r.program_id);
    out.member("school", r.school);
    out.member("conference_id", r.conference_id);
    out.member("conference", r.conference);
    out.end_object();
}

// The league's lines, remembered while nothing in the save changes: the
// panel asks a page on every keystroke and click, and reading the league's
// players is most of an answer.
struct RatingsRowsSlot {
    using Key = std::int64_t;  // the year
    using Value = std::vector<RatingsRow>;
    static constexpr std::size_t kKeys = 1;
};

// The rows are shared and const: callers read the remembered list itself, so none may alter it,
// and a page takes no copy of the league. The year is the key because the rows are read for that
// year.
Result<std::shared_ptr<const std::vector<RatingsRow>>> remembered_ratings_rows(Sql& db,
                                                                               std::int64_t year) {
    return save_cache(db).remembered<RatingsRowsSlot>(
        db, year, [&]() -> Result<std::shared_ptr<const std::vector<RatingsRow>>> {
            return std::make_shared<const std::vector<RatingsRow>>(
                TP_TRY(load_ratings_rows(db, year)));
        });
}

Result<json::Value> ratings_page(OpenSave& save, std::int64_t year, const RatingsView& view) {
    // This pointer has to stay in scope to the end of the function, since `rows` is a reference
    // into the list it holds.
    const auto remembered = TP_TRY(remembered_ratings_rows(save.conn, year));
    const std::vector<RatingsRow>& rows = *remembered;
    // 1. The lines the panel's scope and filters keep, in the list's order.
    std::string needle = lowered(trim_white_space(view.search));
    // Holds indexes into `rows`, not lines. Filtering and sorting then move only numbers, and the
    // same index finds both the line and its sort value.
    std::vector<std::size_t> kept;
    std::string haystack;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RatingsRow& r = rows[i];
        // An unset filter lets every line through, and set filters must all match. These cheap
        // tests come before the search, which has to build and lower a text for each line.
        if (view.conference_id && r.conference_id != *view.conference_id) continue;
        if (view.program_id && r.program_id != *view.program_id) continue;
        if (view.position && r.player.position != *view.position) continue;
        if (view.class_label && r.player.class_label != *view.class_label) continue;
        if (!needle.empty()) {
            // The four texts are joined by single spaces and searched as one, so a search may run
            // from one into the next: "john smith" finds John Smith, but "smith john" does not
            // find him by his name.
            haystack = lowered(fmt::format("{} {} {} {}", r.player.first_name, r.player.last_name,
                                           r.school, r.conference));
            if (haystack.find(needle) == std::string::npos) continue;
        }
        kept.push_back(i);
    }
    // 2. The column's order; equal lines keep the list's order either way.
    const auto values = sort_values(rows, view.sort);
    // A view built in code has not passed deserialize_ratings_view, so the key is checked here as
    // well before the values are used.
    if (!values) return std::unexpected(Error::fixed(fmt::format("unknown column: {}", view.sort)));
    // Descending order swaps the operands instead of reversing the sorted list. With a reversal,
    // two players of equal value would change places; this way the stable sort leaves them by name
    // in both directions.
    std::ranges::stable_sort(kept, [&](std::size_t a, std::size_t b) {
        const SortValue& x = (*values)[a];
        const SortValue& y = (*values)[b];
        return view.desc ? y < x : x < y;
    });
    // 3. The page, the last one when asked past the end.
    const std::size_t total = kept.size();
    // The limit is raised to at least 1 for a view that did not come through the decoder, which
    // refuses 0.
    const auto [first, end] =
        page_bounds(view.offset, std::max<std::uint64_t>(view.limit, 1), total);
    std::string text;
    json::Writer out(text);
    out.begin_object();
    out.key("rows").begin_array();
    for (std::size_t i = first; i < end; ++i)
        write_ratings_line(out, rows[kept[i]]);
    out.end_array();
    // "total" counts the lines left after the filters and "all" the whole league. "offset" is the
    // first line really shown, which can differ from the one asked for.
    out.member("total", std::uint64_t{total});
    out.member("all", std::uint64_t{rows.size()});
    out.member("offset", std::uint64_t{first});
    out.end_object();
    return json::Value(json::Written{std::move(text)});
}

}  // namespace

json::Decoded<RatingsView> deserialize_ratings_view(const json::Value& v) {
    RatingsView view;
    // Read as text first, because parse_position turns it into a Position only once the record as
    // a whole has been read.
    std::optional<std::string> position;
    const json::Field fields[] = {
        {"conferenceId", json::Presence::Defaulted, json::into(view.conference_id)},
        {"programId", json::Presence::Defaulted, json::into(view.program_id)},
        {"search", json::Presence::Defaulted, json::into(view.search)},
        {"position", json::Presence::Defaulted, json::into(position)},
        {"classLabel", json::Presence::Defaulted, json::into(view.class_label)},
        {"sort", json::Presence::Defaulted, json::into(view.sort)},
        {"desc", json::Presence::Defaulted, json::into(view.desc)},
        {"offset", json::Presence::Defaulted, json::into(view.offset)},
        {"limit", json::Presence::Defaulted, json::into(view.limit)},
    };
    if (auto err = json::read_record(v, json::Source::Value, "struct RatingsView", fields,
                                     json::UnknownKeys::Ignore))
        return std::unexpected(std::move(*err));
    if (position) {
        auto parsed = parse_position(*position);
        if (!parsed) {
            // Only an object is searched for the key, so the error can show the value at fault;
            // otherwise it shows the whole input. The sort and limit checks below do the same.
            const json::Value* p = v.kind() == json::Kind::Object ? v.find("position") : nullptr;
            return std::unexpected(json::invalid_value(p ? *p : v, "a listed position"));
        }
        view.position = *parsed;
    }
    // Calling sort_values without rows tests the key alone: a known column gives an empty list, an
    // unknown one gives none. The accepted keys are thus kept in one place.
    if (!sort_values({}, view.sort)) {
        const json::Value* sort = v.kind() == json::Kind::Object ? v.find("sort") : nullptr;
        return std::unexpected(
            json::invalid_value(sort ? *sort : v, "a column of the ratings list"));
    }
    if (view.limit == 0) {
        const json::Value* limit = v.kind() == json::Kind::Object ? v.find("limit") : nullptr;
        return std::unexpected(json::invalid_value(limit ? *limit : v, "a limit of at least 1"));
    }
    return view;
}

// With a view the answer comes from the remembered rows. Without one the query is run anew and the
// remembered rows are neither used nor filled.
Result<json::Value> player_ratings_command(OpenSave& save, std::optional<RatingsView> view) {
    const GameRow game = TP_TRY(load_game_row(save.conn));
    if (view) return ratings_page(save, game.year, *view);
    // Each row is written into the answer's text as it is read: the league's
    // players are never held as rows or as values.
    std::string text;
    json::Writer out(text);
    out.begin_array();
    TP_TRY(check_player_statuses(save.conn, std::nullopt));
    Stmt s = TP_TRY(save.conn.prepare(kRatingsQuery));
    TP_TRY(s.bind(PlayerStatus::Rostered));
    // An error on a later row returns at once, and the half-written text is dropped with it, so
    // the caller gets the full list or an error.
    while (TP_TRY(s.step())) {
        const RatingsRow r = TP_TRY(read_ratings_row(s, game.year));
        out.begin_object();
        write_roster_row_members(out, r.player);
        out.member("program_id", r.program_id);
        out.member("school", r.school);
        out.member("conference_id", r.conference_id);
        out.member("conference", r.conference);
        out.end_object();
    }
    out.end_array();
    return json::Value(json::Written{std::move(text)});
}

}  // namespace tp
