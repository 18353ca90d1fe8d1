// The record book's commands on a save of the built-in league: a season's
// leaders read the same live at the end of the postseason and frozen after
// the close, a leaderboard opens with the leaders' table, the records index
// lists each year once, and the season review lists every program once.
#include "records/leaders_commands.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "commands.hpp"
#include "engine/collation.hpp"
#include "engine/unicode.hpp"
#include "lib/invoke.hpp"
#include "records/record_book.hpp"
#include "runner.hpp"
#include "support/box_lines_fixture.hpp"
#include "support/temp_folder.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Runs the record book through script commands, as a client would, and checks the answers against
// the functions and tables beneath them. One long test creates a save, plays a season and then
// asks for leaders, rankings, the season review and the index; its steps share that one save and
// depend on their order, since later blocks need the closed season and one of them renames
// players. Expected pages are cut from the unpaged record_book result, so the paging, searching
// and sorting code is held against a simple second calculation. A short test at the end checks the
// index on a small hand-written save.
class LeadersCommands : public testing::DataFolderTest {};

// A failed command is reported but does not stop the test, because a function returning a string
// cannot use ASSERT. The answer is cut to 300 characters in the message, as full rankings are
// long.
std::string ok_answer(Invoker& invoker, std::string_view line) {
    const std::string answer = run_script_line(line, invoker);
    EXPECT_TRUE(answer.starts_with(R"({"ok":)")) << line << "\n" << answer.substr(0, 300);
    return answer;
}

// Unwraps the value under "ok". When the answer does not parse or has no such key it returns a
// default value, so the caller's next find may have nothing to point to; read the first failure
// reported.
json::Value answer_value(const std::string& answer) {
    auto v = json::parse(answer);
    EXPECT_TRUE(v) << answer.substr(0, 300);
    const json::Value* ok = v ? v->find("ok") : nullptr;
    return ok ? *ok : json::Value();
}

TEST_F(LeadersCommands, a_season_of_the_built_in_league_live_then_frozen) {
    Session session;
    Invoker invoker(game_commands(), session, 2);
    const auto ok = [&](std::string_view line) { return ok_answer(invoker, line); };
    ok(R"({"cmd":"create_save","args":{"name":"Records","universe":null,"rules":null}})");

    // Before the first game every table is there, empty, and no year is listed.
    const json::Value empty = answer_value(
        ok(R"({"cmd":"leaders","args":{"span":{"kind":"career"},"scope":{"kind":"national"}}})"));
    // The number of tables is fixed, 18 for batting and 12 for pitching, whether or not there is
    // anything to rank. A stat added to either side changes these counts.
    ASSERT_EQ(empty.find("batting")->as_array().size(), 18u);
    ASSERT_EQ(empty.find("pitching")->as_array().size(), 12u);
    for (const json::Value& t : empty.find("batting")->as_array())
        EXPECT_TRUE(t.find("rows")->as_array().empty());
    const json::Value no_years = answer_value(ok(R"({"cmd":"records_meta"})"));
    EXPECT_TRUE(no_years.find("years")->as_array().empty());
    EXPECT_TRUE(no_years.find("award_years")->as_array().empty());
    // The list of programs comes from the league itself and is there before any game, unlike the
    // two lists of years.
    EXPECT_FALSE(no_years.find("programs")->as_array().empty());

    ok(R"({"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}})");
    // Two rounds of advance and sim bring the save to the end of the postseason, with its games
    // played but the year not yet closed. The live leaders have to be read at that point, before
    // the next advance.
    ok(R"({"cmd":"advance"})");
    ok(R"({"cmd":"sim","args":{"scope":"phase"}})");
    ok(R"({"cmd":"advance"})");
    ok(R"({"cmd":"sim","args":{"scope":"phase"}})");

    // The request is kept in one constant so that the live and the frozen reading ask for exactly
    // the same thing.
    constexpr std::string_view kSeason =
        R"({"cmd":"leaders","args":{"span":{"kind":"season","year":2027},"scope":{"kind":"national"}}})";
    const std::string live = ok(kSeason);
    // The review has no rows until the year is closed; the same command returns every program
    // further down.
    EXPECT_EQ(ok(R"({"cmd":"season_review"})"), R"({"ok":[]})");
    // This advance closes the season. The check on the phase makes sure the second reading really
    // comes after the close; otherwise two live answers would be compared with each other.
    const std::string wrap = ok(R"({"cmd":"advance"})");
    ASSERT_NE(wrap.find(R"("phase":"postseason_wrap")"), std::string::npos) << wrap.substr(0, 300);
    const std::string frozen = ok(kSeason);
    // The answers are compared as raw text, so order, ranks and the formatting of every value must
    // survive the close unchanged.
    EXPECT_EQ(live, frozen);

    // Every table of a played season has its ten leaders.
    const json::Value leaders = answer_value(frozen);
    for (const json::Value& t : leaders.find("batting")->as_array())
        EXPECT_EQ(t.find("rows")->as_array().size(), 10u) << t.find("stat")->as_string();
    for (const json::Value& t : leaders.find("pitching")->as_array())
        EXPECT_EQ(t.find("rows")->as_array().size(), 10u) << t.find("stat")->as_string();

    // A full ranking starts with the leaders' ten.
    const json::Value board = answer_value(ok(
        R"({"cmd":"leaderboard","args":{"span":{"kind":"season","year":2027},"scope":{"kind":"national"},"stat":"ERA","pitching":true}})"));
    EXPECT_TRUE(board.find("batting")->as_array().empty());
    ASSERT_EQ(board.find("pitching")->as_array().size(), 1u);
    const json::Array& rows = board.find("pitching")->as_array()[0].find("rows")->as_array();
    // Eleven rows or more are needed both to show that the ranking goes on past the leaders and to
    // make begin() + 10 below a valid position.
    ASSERT_GT(rows.size(), 10u);
    // ERA is found by its place in the list, the second pitching table. The check on its name
    // catches a changed table order before the rows are compared.
    const json::Value& era = leaders.find("pitching")->as_array()[1];
    ASSERT_EQ(era.find("stat")->as_string(), "ERA");
    EXPECT_EQ(json::Array(rows.begin(), rows.begin() + 10), era.find("rows")->as_array());

    // Every full ranking, written row by row, reads as the record book's
    // tables written as values: long national lists (their names read all at
    // once) and short scoped ones (names asked one by one), both sides.
    {
        OpenSave* save = session.hold().save();
        ASSERT_NE(save, nullptr);
        // The conference is read from the user's program rather than written as a number, so the
        // scoped cases always match program 7.
        const std::int64_t conference =
            save->conn.one<std::int64_t>("SELECT conference_id FROM programs WHERE id = 7").value();
        struct Case {
            Span span;
            Scope scope;
            std::string stat;
            bool pitching;
        };
        const Span season{SpanKind::Season, 2027};
        const Span best{SpanKind::BestSeasons, 0};
        const Span career{SpanKind::Career, 0};
        const Scope nation{ScopeKind::National, 0};
        const Scope conf{ScopeKind::Conference, conference};
        const Scope program{ScopeKind::Program, 7};
        // The cases mix the three spans, the three scopes and both sides. ERA asked as a batting
        // stat matches no table, and there both ways of writing must agree on the empty answer.
        const Case cases[] = {
            {season, nation, "WAR", false}, {season, nation, "WAR", true},
            {best, nation, "AVG", false},   {career, nation, "ERA", true},
            {best, conf, "K%", false},      {career, conf, "IP", true},
            {season, program, "HR", false}, {career, program, "FIP", true},
            {season, nation, "ERA", false}, {career, program, "Frm", false},
        };
        for (const Case& c : cases) {
            // leaderboard_text writes the JSON directly while record_book builds values that
            // leaders_json turns into JSON. The two must match to the byte, so a new field has to
            // be added in both.
            const auto text =
                leaderboard_text(save->conn, c.span, c.scope, 2027, {c.stat, c.pitching});
            ASSERT_TRUE(text) << text.error().text();
            const auto book =
                record_book(save->conn, c.span, c.scope, 2027, StatFilter{c.stat, c.pitching});
            ASSERT_TRUE(book) << book.error().text();
            EXPECT_EQ(*text, json::write(leaders_json(*book))) << c.stat << " " << c.pitching;
        }
    }

    // A page is a slice of the whole ranking, ranks and all; asked past the
    // end it is the last page; it tells the whole count and the positions.
    {
        OpenSave* save = session.hold().save();
        ASSERT_NE(save, nullptr);
        const Span best{SpanKind::BestSeasons, 0};
        const Scope nation{ScopeKind::National, 0};
        const StatFilter hr{"HR", false};
        const RecordBook whole = record_book(save->conn, best, nation, 2027, hr).value();
        ASSERT_EQ(whole.batting.size(), 1u);
        const std::vector<LeaderRow>& all = whole.batting[0].rows;
        const std::size_t n = all.size();
        // More than 60 rows guarantee that the page at offset 25 is full and that offsets such as
        // 7 and n - 3 fall inside the list.
        ASSERT_GT(n, 60u);
        // The positions expected are those that occur in the whole ranking, not just on the page,
        // listed in the order of kPositionTexts.
        std::vector<std::string> positions;
        for (std::size_t p = 0; p < kPositionTexts.size(); ++p)
            if (std::ranges::any_of(all, [&](const LeaderRow& r) {
                    return static_cast<std::size_t>(r.position) == p;
                }))
                positions.emplace_back(kPositionTexts[p]);
        struct Case {
            RankingPage page;
            std::size_t start;
        };
        // An offset past the end falls back to the last page. With 61 rows, (61 - 1) / 25 * 25 =
        // 50 and 11 rows are left; with 75 rows the result is 50 again, where 75 / 25 * 25 would
        // give an empty page at 75.
        const Case cases[] = {
            {{0, 25}, 0},
            {{25, 25}, 25},
            {{n - 3, 25}, n - 3},
            {{n + 100, 25}, (n - 1) / 25 * 25},
            {{0, n + 5}, 0},
            {{7, 1}, 7},
            // A limit near 2^64 must not wrap the page's end.
            {{25, UINT64_MAX}, 25},
            {{n - 1, UINT64_MAX - 1}, n - 1},
        };
        for (const Case& c : cases) {
            const std::string text =
                leaderboard_text(save->conn, best, nation, 2027, hr, c.page).value();
            const json::Value v = json::parse(text).value();
            // The rows left are compared with the limit before anything is added. Adding first
            // would wrap: 25 + (2^64 - 1) comes out as 24, an end before the start.
            const std::size_t end = c.start + std::min<std::size_t>(n - c.start, c.page.limit);
            // A copy of the whole book keeps the table's other fields and replaces only its rows.
            // Being a copy, it also leaves the rows that "all" refers to untouched.
            RecordBook slice = whole;
            slice.batting[0].rows.assign(all.begin() + static_cast<std::ptrdiff_t>(c.start),
                                         all.begin() + static_cast<std::ptrdiff_t>(end));
            const json::Value expected = leaders_json(slice);
            EXPECT_EQ(*v.find("batting"), *expected.find("batting")) << c.page.offset;
            EXPECT_TRUE(v.find("pitching")->as_array().empty());
            EXPECT_EQ(v.find("total")->as_int(), static_cast<std::int64_t>(n));
            EXPECT_EQ(v.find("offset")->as_int(), static_cast<std::int64_t>(c.start));
            json::Array listed(positions.begin(), positions.end());
            EXPECT_EQ(v.find("positions")->as_array(), listed);
        }
        // A stat that the chosen side does not have still gets the paged form of the answer, with
        // zero counts and empty lists, and not an error.
        EXPECT_EQ(
            leaderboard_text(save->conn, best, nation, 2027, {"ERA", false}, RankingPage{0, 25})
                .value(),
            R"({"batting":[],"pitching":[],"total":0,"offset":0,"positions":[]})");
    }

    // A searched, filtered or re-sorted page holds the lines the whole
    // ranking shows under the same filter, in its order, each with its rank
    // in the whole list; "total" counts them and "all" every line.
    {
        OpenSave* save = session.hold().save();
        ASSERT_NE(save, nullptr);
        const Span best{SpanKind::BestSeasons, 0};
        for (const Scope scope : {Scope::national(), Scope{ScopeKind::Conference, 1}}) {
            const StatFilter hr{"HR", false};
            const RecordBook whole = record_book(save->conn, best, scope, 2027, hr).value();
            const std::vector<LeaderRow>& all = whole.batting[0].rows;
            ASSERT_GT(all.size(), 30u);
            // A row from the middle of the ranking supplies the name and program to look for, so
            // those filters are sure to match at least one line without a fixed name in the test.
            const LeaderRow& some = all[all.size() / 2];
            // Everything after the first space counts as the surname. In a name without a space,
            // find returns npos, npos + 1 wraps to 0 and the whole name is used.
            const std::string surname = some.name.substr(some.name.find(' ') + 1);
            std::string shouted = surname;
            for (char& c : shouted)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            const auto filter = [](std::string search, std::optional<Position> position,
                                   std::optional<std::int64_t> program, RankingSort sort) {
                return RankingFilter{std::move(search), position, program, sort};
            };
            // The first case adds spaces and capitals to test trimming and case, and "2027" can
            // only be found in the years. The last matches nothing, so the empty result is covered
            // too.
            const RankingFilter cases[] = {
                filter("  " + shouted + " ", std::nullopt, std::nullopt, RankingSort::Rank),
                filter("2027", std::nullopt, std::nullopt, RankingSort::Rank),
                filter("", all[0].position, std::nullopt, RankingSort::Rank),
                filter("", std::nullopt, some.program_id, RankingSort::Rank),
                filter("", std::nullopt, std::nullopt, RankingSort::Player),
                filter("", std::nullopt, std::nullopt, RankingSort::School),
                filter("a", some.position, std::nullopt, RankingSort::School),
                filter("no such player", std::nullopt, std::nullopt, RankingSort::Player),
            };
            for (const RankingFilter& f : cases) {
                SCOPED_TRACE(f.search + " " + std::to_string(static_cast<int>(f.sort)));
                // The interface's rule: trimmed, lower-cased, found in the
                // name, school and years; names compared by the collator.
                std::string needle(trim_white_space(f.search));
                needle = ascii_lower(needle);
                std::vector<LeaderRow> shown;
                for (const LeaderRow& r : all) {
                    if (f.position && r.position != *f.position) continue;
                    if (f.program_id && r.program_id != *f.program_id) continue;
                    // The line breaks between the fields keep a search from matching across them,
                    // for example the end of a name together with the start of a school.
                    if (ascii_lower(r.name + "\n" + r.school + "\n" + r.years).find(needle) ==
                        std::string::npos)
                        continue;
                    shown.push_back(r);
                }
                // Under Rank the lines are already in order. For the other sorts, equal names or
                // schools fall back to the rank, which matters most for schools, as one school has
                // many players.
                if (f.sort != RankingSort::Rank)
                    std::ranges::stable_sort(shown, [&](const LeaderRow& a, const LeaderRow& b) {
                        const auto& ka =
                            collation_key(f.sort == RankingSort::Player ? a.name : a.school);
                        const auto& kb =
                            collation_key(f.sort == RankingSort::Player ? b.name : b.school);
                        return ka != kb ? ka < kb : a.rank < b.rank;
                    });
                // The third page joins an offset with a limit near 2^64, so that the end is also
                // checked against wrapping on a filtered list.
                for (const RankingPage page :
                     {RankingPage{0, 25}, RankingPage{25, 25}, RankingPage{25, UINT64_MAX}}) {
                    const json::Value v =
                        json::parse(
                            leaderboard_text(save->conn, best, scope, 2027, hr, page, f).value())
                            .value();
                    // An empty result starts at 0 and must be handled first, because size() - 1
                    // would wrap. With 10 matches and offset 25, a limit of 25 gives 9 / 25 * 25 =
                    // 0, so the first page is also the last.
                    const std::size_t start = page.offset < shown.size() || shown.empty()
                                                  ? std::min<std::size_t>(page.offset, shown.size())
                                                  : (shown.size() - 1) / page.limit * page.limit;
                    const std::size_t end =
                        start + std::min<std::size_t>(shown.size() - start, page.limit);
                    RecordBook slice = whole;
                    slice.batting[0].rows.assign(shown.begin() + static_cast<std::ptrdiff_t>(start),
                                                 shown.begin() + static_cast<std::ptrdiff_t>(end));
                    EXPECT_EQ(*v.find("batting"), *leaders_json(slice).find("batting"));
                    // "total" counts the lines after filtering and "all" those before it, so the
                    // two differ as soon as a filter drops a line.
                    EXPECT_EQ(v.find("total")->as_int(), static_cast<std::int64_t>(shown.size()));
                    EXPECT_EQ(v.find("all")->as_int(), static_cast<std::int64_t>(all.size()));
                    EXPECT_EQ(v.find("offset")->as_int(), static_cast<std::int64_t>(start));
                }
            }
        }
    }
    // Names that weigh the same (one name twice, or cased or accented
    // otherwise) keep their ranks' order when sorted by name, in a long
    // national ranking and a short scoped one; a player renamed after a
    // sorted page moves at once, and a page past the end is the last one.
    {
        OpenSave* save = session.hold().save();
        ASSERT_NE(save, nullptr);
        const Span best{SpanKind::BestSeasons, 0};
        const StatFilter hr{"HR", false};
        const Scope conf{
            ScopeKind::Conference,
            save->conn.one<std::int64_t>("SELECT conference_id FROM programs WHERE id = 7")
                .value()};
        const RankingFilter by_name{"", std::nullopt, std::nullopt, RankingSort::Player};
        // This sorted page is asked for before the renames on purpose: an order remembered from it
        // would be out of date afterwards, and the comparisons below would show it.
        ASSERT_TRUE(leaderboard_text(save->conn, best, Scope::national(), 2027, hr,
                                     RankingPage{0, 25}, by_name));
        // These rows are read before the renames and serve only for player ids and a school; their
        // names are stale from here on.
        const std::vector<LeaderRow> rows =
            record_book(save->conn, best, conf, 2027, hr).value().batting[0].rows;
        const std::size_t n = rows.size();
        // Over 40 rows keep the six places apart. With 41 they are 0, 1, 10, 20, 30 and 40, so no
        // rename overwrites another.
        ASSERT_GT(n, 40u);
        // Each of the two names is spread over three distant ranks in different spellings. If
        // spellings of equal weight were not ordered by rank, their lines would come out in
        // another order than expected.
        const std::pair<std::size_t, std::string_view> renames[] = {
            {0, "zoe aaron"},        {n - 1, "Zoë Aaron"},        {n / 2, "ZOE AARON"},
            {n / 4, "Émile Abbott"}, {3 * n / 4, "Emile Abbott"}, {1, "Emile Abbott"},
        };
        for (const auto& [at, name] : renames) {
            // The name is split at its first space because the table stores first and last name in
            // separate columns.
            const std::size_t space = name.find(' ');
            ASSERT_TRUE(save->conn
                            .execute("UPDATE players SET first_name = ?1, last_name = ?2 "
                                     "WHERE id = ?3",
                                     std::string(name.substr(0, space)),
                                     std::string(name.substr(space + 1)), rows[at].player_id)
                            .has_value());
        }
        for (const Scope scope : {Scope::national(), conf}) {
            // The book is read again after the renames, so the expected lines carry the new names.
            const RecordBook whole = record_book(save->conn, best, scope, 2027, hr).value();
            // Found in names, in a school's name alone, in any case.
            std::string school = rows[n / 3].school;
            for (char& c : school)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            for (const std::string& search : {std::string(), std::string("AARON"), school}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(scope.kind)) + " " + search);
                // Here both sides are lowered with unicode_lower, since the names now include
                // accented letters.
                const std::string needle = unicode_lower(search);
                std::vector<LeaderRow> shown;
                for (const LeaderRow& r : whole.batting[0].rows)
                    if (unicode_lower(r.name + "\n" + r.school + "\n" + r.years).find(needle) !=
                        std::string::npos)
                        shown.push_back(r);
                // The projection sorts by the pair of collation key and rank, so lines whose names
                // weigh the same stay in rank order.
                std::ranges::stable_sort(shown, {}, [](const LeaderRow& r) {
                    return std::pair(collation_key(r.name), r.rank);
                });
                if (!search.empty()) {
                    // The three renamed Aarons guarantee this for the name search. It also keeps
                    // the list from being empty, which the start below relies on, and puts offset
                    // 2 of the second page inside it.
                    ASSERT_GE(shown.size(), 3u);
                }
                for (const RankingPage page : {RankingPage{0, 25}, RankingPage{2, 3},
                                               RankingPage{25, 25}, RankingPage{1000000, 25}}) {
                    const json::Value v =
                        json::parse(
                            leaderboard_text(save->conn, best, scope, 2027, hr, page,
                                             RankingFilter{search, std::nullopt, std::nullopt,
                                                           RankingSort::Player})
                                .value())
                            .value();
                    // With three matches, offset 25 gives (3 - 1) / 25 * 25 = 0 and shows the
                    // first page. There is no branch for an empty list here, where size() - 1
                    // would wrap.
                    const std::size_t start = page.offset < shown.size()
                                                  ? page.offset
                                                  : (shown.size() - 1) / page.limit * page.limit;
                    // Plain addition is enough because the limits in this loop are 3 and 25.
                    const std::size_t end = std::min<std::size_t>(shown.size(), start + page.limit);
                    RecordBook slice = whole;
                    slice.batting[0].rows.assign(shown.begin() + static_cast<std::ptrdiff_t>(start),
                                                 shown.begin() + static_cast<std::ptrdiff_t>(end));
                    EXPECT_EQ(*v.find("batting"), *leaders_json(slice).find("batting"))
                        << page.offset;
                    EXPECT_EQ(v.find("total")->as_int(), static_cast<std::int64_t>(shown.size()));
                    EXPECT_EQ(v.find("offset")->as_int(), static_cast<std::int64_t>(start));
                }
            }
        }
    }

    // The filter on the wire: unknown positions and orders are refused.
    ok(R"({"cmd":"leaderboard","args":{"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"HR","pitching":false,"page":{"offset":0,"limit":5},"filter":{"search":"a","position":"SS","programId":7,"sort":"school"}}})");
    // XX is no position and "value" is no sort order. The command answers with something other
    // than "ok" instead of ignoring the filter and returning the full list.
    for (
        std::string_view wrong :
        {R"({"cmd":"leaderboard","args":{"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"HR","pitching":false,"filter":{"position":"XX"}}})",
         R"({"cmd":"leaderboard","args":{"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"HR","pitching":false,"filter":{"sort":"value"}}})"})
        EXPECT_FALSE(run_script_line(wrong, invoker).starts_with(R"({"ok":)")) << wrong;

    // An unknown stat, unlike a wrong filter, is a successful answer with no tables. ERA does not
    // exist on the batting side, and "era" shows that stat names are matched by exact case.
    // Without a page in the request the answer has no total or offset.
    for (
        std::string_view wrong :
        {R"({"cmd":"leaderboard","args":{"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"ERA","pitching":false}})",
         R"({"cmd":"leaderboard","args":{"span":{"kind":"career"},"scope":{"kind":"national"},"stat":"era","pitching":true}})"})
        EXPECT_EQ(answer_value(ok(wrong)), json::parse(R"({"batting":[],"pitching":[]})").value())
            << wrong;

    // The review: every program once, the best finish first, the user's row
    // with the figures of his stored season.
    const json::Value review = answer_value(ok(R"({"cmd":"season_review"})"));
    std::int64_t programs = 0, wins = 0, losses = 0;
    {
        OpenSave* save = session.hold().save();
        ASSERT_NE(save, nullptr);
        programs = save->conn.one<std::int64_t>("SELECT COUNT(*) FROM programs").value();
        // The stored season row is the reference for the record, so the review is checked against
        // the database and not against another command's answer.
        std::tie(wins, losses) =
            save->conn
                .one<std::tuple<std::int64_t, std::int64_t>>(
                    "SELECT w, l FROM seasons WHERE program_id = 7 AND year = 2027")
                .value();
    }
    const json::Array& seasons = review.as_array();
    ASSERT_EQ(static_cast<std::int64_t>(seasons.size()), programs);
    EXPECT_EQ(seasons.front().find("finish")->as_string(), "champion");
    // The number of rows equals the number of programs, and so does the number of distinct ids;
    // together this means that no program is missing and none comes twice.
    std::set<std::int64_t> seen;
    for (const json::Value& r : seasons) {
        seen.insert(r.find("program_id")->as_int());
        // Only the user's row is compared in detail; for the others the id is all that counts.
        if (r.find("program_id")->as_int() != 7) continue;
        EXPECT_EQ(r.find("w")->as_int(), wins);
        EXPECT_EQ(r.find("l")->as_int(), losses);
        EXPECT_EQ(r.find("coach")->as_string(), "Ann Lee");
    }
    EXPECT_EQ(static_cast<std::int64_t>(seen.size()), programs);

    const json::Value meta = answer_value(ok(R"({"cmd":"records_meta"})"));
    // The season's many games and player rows must fold into a single 2027. The award year is
    // there only because the season has been closed.
    EXPECT_EQ(meta.find("years")->as_array(), json::Array{2027});
    EXPECT_EQ(meta.find("award_years")->as_array(), json::Array{2027});
}

// The years come from two sources, games and player seasons, and must be merged without repeats
// and sorted downward.
TEST(RecordsIndex, years_once_newest_first_and_the_league_by_name) {
    Db db = test::stats_save(3);
    test::add_game(db, 1, 2, 3, 1, 1, 2027);
    test::add_game(db, 1, 2, 3, 1, 2, 2027);
    // The 2028 game is given no scores, so it has not been played and its year must not be listed.
    test::add_game(db, 1, 2, std::nullopt, std::nullopt, 1, 2028);
    test::add_game(db, 2, 3, 1, 0, 1, 2025);
    test::add_player(db, 10, 1, "SS");
    // 2026 is known from this row alone, without any game, while 2027 is in both sources and must
    // still appear once.
    test::exec_ok(db,
                  "INSERT INTO player_seasons (player_id, year, program_id) "
                  "VALUES (10, 2026, 1), (10, 2027, 1)");
    // The new name moves program 3 to the front. Without it, the order by name and the order by id
    // would be the same and the test could not tell them apart.
    test::exec_ok(db, "UPDATE programs SET school = 'Alpha' WHERE id = 3");
    auto index = records_index(db);
    ASSERT_TRUE(index) << index.error().text();
    EXPECT_EQ(index->years, (std::vector<std::int64_t>{2027, 2026, 2025}));
    EXPECT_TRUE(index->award_years.empty());
    EXPECT_EQ(json::write(records_index_json(*index)),
              R"({"years":[2027,2026,2025],"award_years":[],"conferences":[)"
              R"({"id":1,"name":"East","abbrev":"EA"},{"id":2,"name":"West","abbrev":"WE"}],)"
              R"("programs":[{"id":3,"school":"Alpha"},{"id":1,"school":"School 01"},)"
              R"({"id":2,"school":"School 02"}]})");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
