// The history timeline and its stories.
#include "history/timeline.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/stage.hpp"
#include "records/awards_query.hpp"
#include "season/form.hpp"
#include "stats/season_lines.hpp"
#include "store/game_row.hpp"

namespace tp {
namespace {

// The first three labels are more than display text: `timeline_years` compares against them to
// find where a year's record stories go. `fact_story` and that search must keep using the same
// constants, or the record stories land in the wrong place.
constexpr std::string_view kNationalChampion = "National champion";
constexpr std::string_view kWireToWire = "Wire to wire";
constexpr std::string_view kPreseasonTop = "Preseason No. 1";
constexpr std::string_view kRecordBook = "Record book";

// The season totals whose records make a story, in the order a year lists them.
struct StoryStat {
    // Matched against the `stat` text of the kept leaders, so it must be spelled as stored there.
    std::string_view column;
    // Fills the gap in "sets the season ... record with ...".
    std::string_view label;
};
// The position in this table is shared: entry i is slot i of `YearLeaders` and column 3 + i of
// both totals queries. For example `rbi` is entry 2 and is read from column 5. Reordering or
// adding a total means changing both select lists in step. The order also decides how a year's
// record stories are listed.
constexpr std::array<StoryStat, 8> kTimelineRecordStats = {{
    {"hr", "home run"},
    {"h", "hits"},
    {"rbi", "RBI"},
    {"sb", "stolen base"},
    {"doubles", "doubles"},
    {"p_so", "strikeout"},
    {"p_w", "wins"},
    {"p_sv", "saves"},
}};

// Every season with any of the eight totals, read once: a ranking query per
// total would sort the whole table eight times.
constexpr std::string_view kRecordTotals =
    "SELECT year, player_id, program_id, hr, h, rbi, sb, doubles, p_so, p_w, p_sv "
    "FROM player_seasons NOT INDEXED WHERE hr > 0 OR h > 0 OR rbi > 0 OR sb > 0 OR doubles > 0 "
    "OR p_so > 0 OR p_w > 0 OR p_sv > 0";

// The same for one year, through the year's index.
constexpr std::string_view kRecordTotalsOfYear =
    "SELECT year, player_id, program_id, hr, h, rbi, sb, doubles, p_so, p_w, p_sv "
    "FROM player_seasons WHERE year = ?1 AND (hr > 0 OR h > 0 "
    "OR rbi > 0 OR sb > 0 OR doubles > 0 OR p_so > 0 OR p_w > 0 OR p_sv > 0)";

// The years with season totals, walked along the year index a year at a step.
constexpr std::string_view kNextTotalsYear = "SELECT MIN(year) FROM player_seasons WHERE year > ?1";

// Each closed year's leaders as its close kept them.
constexpr std::string_view kKeptLeaders =
    "SELECT year, stat, player_id, program_id, value FROM season_total_leaders";

// Answers a row only when both the player and the program exist; `season_record_stories` treats no
// row as damage.
constexpr std::string_view kLeaderName =
    "SELECT p.first_name || ' ' || p.last_name, g.school FROM players p, programs g "
    "WHERE p.id = ?1 AND g.id = ?2";

// The champion's games won and lost in the final.
constexpr std::string_view kFinalSeries =
    "SELECT SUM(" TP_SIDE_WON("g.", "b.champion_id") "), "
    "SUM(NOT " TP_SIDE_WON("g.", "b.champion_id") ") "
    "FROM games g JOIN brackets b ON b.id = g.bracket_id "
    "WHERE b.year = ?1 AND b.stage = ?2 AND g.home_runs IS NOT NULL "
    "AND b.champion_id IN (g.home_id, g.away_id)";

// The filter handed to the awards query. `kNationalWinners` repeats the same condition to pick
// whose fielding lines are loaded, so a kind added here must be added there too, or its winners'
// lines would not be asked for.
constexpr std::string_view kNationalAwards =
    "a.conference_id IS NULL AND a.kind IN ('player_of_year', 'pitcher_of_year', "
    "'freshman_of_year')";
// One pass over the awards and a sort of a few dozen ids: walking the
// player index instead looks up every award row.
constexpr std::string_view kNationalWinners =
    "SELECT DISTINCT a.player_id FROM awards a NOT INDEXED WHERE a.conference_id IS NULL "
    "AND a.kind IN ('player_of_year', 'pitcher_of_year', 'freshman_of_year') ORDER BY a.player_id";

// A cws team without an RPI rank lists after every ranked one.
constexpr std::uint32_t kUnrankedRpi = 999;

struct Leader {
    std::int64_t year = 0;
    std::int64_t player_id = 0;
    std::int64_t program_id = 0;
    std::uint32_t value = 0;
};

// A year's leader of each total; none where nobody had one above 0.
using YearLeaders = std::array<std::optional<Leader>, kTimelineRecordStats.size()>;

// Folds every line the statement answers into its year's leaders: the
// highest, ties to the lower player id.
Result<void> take_leaders(Stmt& totals, std::map<std::int64_t, YearLeaders>& years) {
    // The totals queries state no order, so the result must not depend on which line comes first.
    // Lines are added to whatever `years` already holds, which lets one map collect several
    // single-year runs.
    while (TP_TRY(totals.step())) {
        const std::int64_t year = TP_TRY(totals.get<std::int64_t>(0));
        const std::int64_t player = TP_TRY(totals.get<std::int64_t>(1));
        const std::int64_t program = TP_TRY(totals.get<std::int64_t>(2));
        // Creates the year's entry on first sight, with its eight slots empty.
        YearLeaders& leaders = years[year];
        for (std::size_t i = 0; i < kTimelineRecordStats.size(); ++i) {
            const std::uint32_t value = TP_TRY(totals.get<std::uint32_t>(3 + static_cast<int>(i)));
            // Keeps a slot empty when nobody had that total, so a year without a save, for
            // instance, has no saves leader at 0.
            if (value == 0) continue;
            std::optional<Leader>& lead = leaders[i];
            // With 30 home runs for both player 12 and player 7, player 7 leads whichever line is
            // read first.
            if (!lead || value > lead->value || (value == lead->value && player < lead->player_id))
                lead = Leader{year, player, program, value};
        }
    }
    return {};
}

// Reads the whole table in one pass; `year_leaders` turns to it when too many years have no kept
// leaders.
Result<std::map<std::int64_t, YearLeaders>> read_year_leaders(Sql& db) {
    std::map<std::int64_t, YearLeaders> years;
    Stmt totals = TP_TRY(db.prepare(kRecordTotals));
    TP_TRY(take_leaders(totals, years));
    return years;
}

// The leaders of every year with season totals: those its close kept, and
// those of a year with lines but none kept read from its lines.
Result<std::map<std::int64_t, YearLeaders>> year_leaders(Sql& db) {
    std::map<std::int64_t, YearLeaders> kept;
    {
        Stmt s = TP_TRY(db.prepare(kKeptLeaders));
        while (TP_TRY(s.step())) {
            const std::int64_t year = TP_TRY(s.get<std::int64_t>(0));
            const std::string stat = TP_TRY(s.get<std::string>(1));
            const auto at =
                std::ranges::find(kTimelineRecordStats, std::string_view(stat), &StoryStat::column);
            // A kept stat outside the eight is passed over before the map is touched. A year that
            // kept only such stats therefore gets no entry and is read from its lines below.
            if (at == kTimelineRecordStats.end()) continue;
            kept[year][static_cast<std::size_t>(at - kTimelineRecordStats.begin())] =
                Leader{year, TP_TRY(s.get<std::int64_t>(2)), TP_TRY(s.get<std::int64_t>(3)),
                       TP_TRY(s.get<std::uint32_t>(4))};
        }
    }
    // A year counts as missing only when it has no kept leader at all. One with some of the eight
    // slots filled is taken as it is, and its empty slots are not looked up in the lines.
    std::vector<std::int64_t> missing;
    for (const std::int64_t year : TP_TRY(years_along_index(db, kNextTotalsYear)))
        if (!kept.contains(year)) missing.push_back(year);
    // Reading a year by its index costs a lookup a line: past a few years
    // one pass over the table is cheaper.
    constexpr std::size_t kYearsByIndex = 3;
    std::map<std::int64_t, YearLeaders> read;
    // Three missing years are read one by one through the index; a fourth switches to the single
    // pass, which also reads years that are not missing.
    if (missing.size() > kYearsByIndex) {
        read = TP_TRY(read_year_leaders(db));
    } else {
        Stmt totals = TP_TRY(db.prepare(kRecordTotalsOfYear));
        for (const std::int64_t year : missing) {
            // The statement is run again for the next year, so it is reset before the new year is
            // bound.
            totals.reset();
            TP_TRY(totals.bind(year));
            TP_TRY(take_leaders(totals, read));
        }
    }
    // Copies only the missing years, because the full pass may also have worked out years whose
    // kept leaders must stand. A year whose lines have none of the eight totals is absent from
    // `read` and stays out of the result.
    for (const std::int64_t year : missing)
        if (auto found = read.find(year); found != read.end()) kept[year] = found->second;
    return kept;
}

// Merges several lambdas into one callable by inheriting from each and exposing all their call
// operators, so `std::visit` picks the one for the fact's type. A fact type that no lambda accepts
// fails to compile instead of being skipped at run time.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

// Builds a story about a program alone: the two empty members are the detail line and the player
// id, which the record stories fill.
TimelineStory program_story(std::string_view label, std::string title, std::int64_t program) {
    return {std::string(label), std::move(title), std::nullopt, program, std::nullopt};
}

// The tests run from the most striking claim to the plainest, and the first that holds decides the
// words. A third title in a row therefore reads as a streak even if it is also the third in five
// seasons. With no streak, one title in five seasons, four titles in all and the previous one in
// 2010, a 2015 champion "wins its fourth title, first since 2010".
std::string champion_title(const story::NationalChampion& c, std::int64_t year,
                           const std::string& school) {
    if (c.straight >= 3)
        return fmt::format("{} wins a {} straight national title", school,
                           ordinal_text(c.straight));
    if (c.straight == 2) return fmt::format("{} repeats as national champion", school);
    if (c.titles_in_five >= 3)
        return fmt::format("{} wins its {} title in five seasons", school,
                           ordinal_text(c.titles_in_five));
    // A gap of exactly five years already qualifies. The empty check comes first because a
    // first-time champion has no year to subtract.
    if (c.previous_title && year - *c.previous_title >= 5)
        return fmt::format("{} wins its {} title, first since {}", school, ordinal_text(c.titles),
                           *c.previous_title);
    if (c.titles <= 1) return fmt::format("{} wins the national title", school);
    return fmt::format("{} wins its {} national title", school, ordinal_text(c.titles));
}

}  // namespace

// Spells out 2 to 10 and writes other numbers as digits with a suffix: 1 gives "1st", 11 gives
// "11th", 21 gives "21st" and 112 gives "112th". Zero gives "0th".
std::string ordinal_text(std::uint32_t n) {
    static constexpr std::array<std::string_view, 9> kWords = {
        "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth", "tenth"};
    // The word list starts at "second", hence the shift by two.
    if (n >= 2 && n <= 10) return std::string(kWords[n - 2]);
    const std::uint32_t last_two = n % 100;
    std::string_view suffix = "th";
    // Numbers ending in 11, 12 or 13 keep "th" whatever their last digit says. Testing the last
    // two digits covers 111 and 212 as well.
    if (last_two < 11 || last_two > 13) {
        if (n % 10 == 1) suffix = "st";
        if (n % 10 == 2) suffix = "nd";
        if (n % 10 == 3) suffix = "rd";
    }
    return fmt::format("{}{}", n, suffix);
}

// Turns one fact into a labelled sentence. The year is used only for the champion's title, to
// measure the gap since the previous one; the other facts carry their own numbers.
TimelineStory fact_story(const StoryFact& fact, std::int64_t year, const ProgramNames& names,
                         const Naming& naming) {
    // Static so that `name_of` can return a reference to it. A program without an entry gets an
    // empty school name in its title, not an error.
    static const std::pair<std::string, std::string> kNoName;
    auto name_of = [&](std::int64_t program) -> const std::pair<std::string, std::string>& {
        const auto it = names.find(program);
        return it == names.end() ? kNoName : it->second;
    };
    return std::visit(
        Overloaded{
            [&](const story::NationalChampion& c) {
                return program_story(kNationalChampion,
                                     champion_title(c, year, name_of(c.program_id).first),
                                     c.program_id);
            },
            [&](const story::WireToWire& w) {
                return program_story(
                    kWireToWire,
                    fmt::format("Preseason No. 1 {} finishes the job", name_of(w.program_id).first),
                    w.program_id);
            },
            [&](const story::PreseasonTopFalls& f) {
                const std::string& school = name_of(f.program_id).first;
                // Two wordings cover every finish: one other than `Regional` reads as having
                // missed the tournament. The fact must therefore not be raised for a team that
                // went further than the regionals.
                return program_story(kPreseasonTop,
                                     f.finish == Finish::Regional
                                         ? fmt::format("{} goes out in the regionals", school)
                                         : fmt::format("{} misses the tournament", school),
                                     f.program_id);
            },
            [&](const story::LongShot& l) {
                const std::string& school = name_of(l.program_id).first;
                // Only the finals and the title have wording of their own; another finish is told
                // as the trip named by `naming.series_trip`.
                std::string title =
                    l.finish == Finish::Finals
                        ? fmt::format("{} reaches the finals from No. {} in the RPI", school,
                                      l.rpi_rank)
                    : l.finish == Finish::Champion
                        ? fmt::format("{} wins it all from No. {} in the RPI", school, l.rpi_rank)
                        : fmt::format("{} reaches {} from No. {} in the RPI", school,
                                      naming.series_trip, l.rpi_rank);
                return program_story("Long shot", std::move(title), l.program_id);
            },
            [&](const story::ChampionshipReturn& r) {
                return program_story(
                    "Championship return",
                    fmt::format("{} reaches the {} for the first time in {} seasons",
                                name_of(r.program_id).first, naming.series, r.seasons),
                    r.program_id);
            },
            [&](const story::DroughtOver& d) {
                return program_story(
                    "Drought over",
                    fmt::format("{} makes the tournament for the first time in {} seasons",
                                name_of(d.program_id).first, d.seasons),
                    d.program_id);
            },
            [&](const story::ConferenceRun& r) {
                // The conference is the abbreviation kept in `names`, which is the one from the
                // program's latest closed season and not necessarily from the year of the story.
                const auto& [school, conference] = name_of(r.program_id);
                return program_story("Conference run",
                                     fmt::format("{} wins a {} straight {} title", school,
                                                 ordinal_text(r.straight), conference),
                                     r.program_id);
            },
            [&](const story::StreakOver& s) {
                return program_story("Streak over",
                                     fmt::format("{} misses the tournament after {} straight trips",
                                                 name_of(s.program_id).first, s.trips),
                                     s.program_id);
            },
            [&](const story::BestRecord& b) {
                return program_story(
                    "Best record",
                    fmt::format("{} goes {}-{}", name_of(b.program_id).first, b.w, b.l),
                    b.program_id);
            },
            [&](const story::OnTheRise& r) {
                return program_story(
                    "On the rise",
                    fmt::format("{} climbs from {} to {} prestige", name_of(r.program_id).first,
                                r.prestige_before, r.prestige_after),
                    r.program_id);
            },
        },
        fact);
}

// Replays each total through the years and writes a story whenever the standing record is beaten.
// The outer loop goes by total, so a year's stories come in the order of `kTimelineRecordStats`. A
// year in which no record fell has no entry.
Result<std::map<std::int64_t, std::vector<TimelineStory>>> season_record_stories(Sql& db) {
    // 1. Each year's leader of every total.
    const std::map<std::int64_t, YearLeaders> leaders_by_year = TP_TRY(year_leaders(db));

    std::map<std::int64_t, std::vector<TimelineStory>> out;
    // Prepared once and reset for each new record holder.
    Stmt name = TP_TRY(db.prepare(kLeaderName));
    for (std::size_t i = 0; i < kTimelineRecordStats.size(); ++i) {
        const StoryStat& stat = kTimelineRecordStats[i];
        // 2. The leaders, oldest year first.
        std::vector<Leader> leaders;
        // The map runs in year order, so the leaders come oldest first. Years without a leader in
        // this total are dropped, so the three years that set the first mark are the first three
        // having one, not necessarily three calendar years in a row.
        for (const auto& [year, lead] : leaders_by_year)
            if (lead[i]) leaders.push_back(*lead[i]);
        // 3. The first three years set the record; it falls only to a higher total.
        if (leaders.size() < 4) continue;
        // Leaders of 20, 25, 22, 25 and 27 give an opening mark of 25 from the second year. The
        // fourth year only ties it and makes no story; the fifth breaks it, with 25 as the old
        // mark. On a tie the earlier year keeps the record. `record` points into `leaders`, which
        // must not grow from here on.
        const Leader* record = &leaders[0];
        for (std::size_t k = 1; k < 3; ++k)
            if (leaders[k].value > record->value) record = &leaders[k];
        for (std::size_t k = 3; k < leaders.size(); ++k) {
            const Leader& now = leaders[k];
            if (now.value <= record->value) continue;
            // 4. The breaker's name and school.
            name.reset();
            TP_TRY(name.bind(now.player_id, now.program_id));
            // A leader whose player or program cannot be found fails the whole call, naming both
            // ids, so no story appears with a blank name.
            if (!TP_TRY(name.step()))
                return std::unexpected(Error::damaged(
                    fmt::format("no player {} of program {}", now.player_id, now.program_id)));
            const std::string player = TP_TRY(name.get<std::string>(0));
            const std::string school = TP_TRY(name.get<std::string>(1));
            // The old mark is written out before `record` moves on to the new holder; the other
            // way round the story would quote the new total as the old one.
            out[now.year].push_back(
                {std::string(kRecordBook),
                 fmt::format("{} sets the season {} record with {}", player, stat.label, now.value),
                 fmt::format("{} · old mark {}, {}", school, record->value, record->year),
                 now.program_id, now.player_id});
            record = &now;
        }
    }
    return out;
}

// Loads the seasons, awards, record stories and naming once for all years, then assembles the
// years from memory. Only the final series is queried again, once for each year with a champion.
Result<std::vector<TimelineYear>> timeline_years(Sql& db) {
    // 1. The seasons, grouped by year; each program keeps its latest names.
    const std::vector<ClosedSeason> rows = TP_TRY(season_rows(db));
    std::vector<HistorySeason> history;
    history.reserve(rows.size());
    ProgramNames names;
    std::map<std::int64_t, std::vector<const ClosedSeason*>> by_year;
    for (const ClosedSeason& row : rows) {
        history.push_back(row.history);
        // Overwriting leaves the latest season's names because `season_rows` answers a program's
        // seasons oldest first.
        names[row.team.program_id] = {row.team.school, row.team.conference};
        // The pointers look into `rows`, which is const and outlives the map, so they stay valid.
        // Within a year they keep the order of program ids.
        by_year[row.history.year].push_back(&row);
    }

    // 2. The national awards of every year; 3. the record stories.
    // A winner's value needs only his own fielding lines: a few dozen
    // players' lines rather than every fielder of every year.
    AwardLookups lookups;
    // The open year is needed by both lookups below, and the league totals must be read first
    // because the fielding lines are worked out with them.
    const std::int64_t open_year = TP_TRY(load_game_row(db)).year;
    lookups.contexts = TP_TRY(recent_league_totals(db, open_year));
    const std::vector<std::int64_t> winners = TP_TRY(db.all<std::int64_t>(kNationalWinners));
    lookups.fielding = TP_TRY(players_fielding_lines(db, winners, open_year, lookups.contexts));
    Stmt award_rows = TP_TRY(db.prepare(award_query_sql(AwardTable::Awards, kNationalAwards)));
    std::map<std::int64_t, std::vector<AwardRow>> awards;
    // Rows are sorted into years without changing the order the awards query gave them within a
    // year.
    for (AwardRow& a : TP_TRY(read_award_rows(award_rows, lookups)))
        awards[a.year].push_back(std::move(a));
    // Not const, because each year's stories are moved out of it below.
    auto records = TP_TRY(season_record_stories(db));

    // 4. One statement for every year's final series; the naming once.
    Stmt final_series = TP_TRY(db.prepare(kFinalSeries));
    const Naming naming = TP_TRY(load_naming(db));

    // 5. Newest year first.
    std::vector<TimelineYear> out;
    out.reserve(by_year.size());
    // Walks the year map backwards, which gives the newest year first without another sort.
    for (auto it = by_year.rbegin(); it != by_year.rend(); ++it) {
        const auto& [year, seasons] = *it;
        TimelineYear y;
        y.year = year;
        auto first_where = [&](auto pred) -> std::optional<TeamSeason> {
            // Takes the first match, so if two programs in a year satisfied the test, the one with
            // the lower id would be shown.
            const auto found = std::ranges::find_if(seasons, pred);
            if (found == seasons.end()) return std::nullopt;
            return (*found)->team;
        };

        // The cws teams: the champion, the finals loser, then by RPI rank.
        std::vector<const ClosedSeason*> cws;
        for (const ClosedSeason* s : seasons)
            if (s->team.finish >= Finish::Cws) cws.push_back(s);
        // A higher finish comes first, then a lower RPI rank: two teams with the same finish,
        // ranked 4 and 20, list in that order, and one without a rank counts as 999 and follows
        // them. Teams still equal keep their program id order.
        std::ranges::stable_sort(cws, [](const ClosedSeason* a, const ClosedSeason* b) {
            if (a->team.finish != b->team.finish) return a->team.finish > b->team.finish;
            return a->team.rpi_rank.value_or(kUnrankedRpi) <
                   b->team.rpi_rank.value_or(kUnrankedRpi);
        });
        for (const ClosedSeason* s : cws)
            y.omaha.push_back(s->team);

        y.champion =
            first_where([](const ClosedSeason* s) { return s->team.finish == Finish::Champion; });
        // A year without a champion runs no query and leaves the series text empty.
        if (y.champion) {
            final_series.reset();
            TP_TRY(final_series.bind(year, Stage::Final));
            // A sum over no games still answers one row, holding nulls. A successful step
            // therefore doesn't prove that games were found, which is why the wins are read as
            // optional and tested.
            if (TP_TRY(final_series.step())) {
                const auto won = TP_TRY(final_series.get<std::optional<std::int64_t>>(0));
                const auto lost = TP_TRY(final_series.get<std::optional<std::int64_t>>(1));
                // The champion's wins come first, as in "2-1".
                if (won) y.final_series = fmt::format("{}-{}", *won, lost.value_or(0));
            }
        }

        // The facts in words, with the year's record stories after the
        // title and preseason stories.
        for (const StoryFact& fact : season_story_facts(history, static_cast<std::int32_t>(year)))
            y.stories.push_back(fact_story(fact, year, names, naming));
        // Finds the first story that is not a title, wire-to-wire or preseason story. This puts
        // the records after those only if `season_story_facts` lists them first. When the year has
        // no other story the search ends at the end of the list, and the records are appended. It
        // must run after the facts are added, since adding stories could invalidate the position.
        const auto lead = std::ranges::find_if(y.stories, [](const TimelineStory& s) {
            return s.label != kNationalChampion && s.label != kWireToWire &&
                   s.label != kPreseasonTop;
        });
        if (auto found = records.find(year); found != records.end())
            y.stories.insert(lead, std::make_move_iterator(found->second.begin()),
                             std::make_move_iterator(found->second.end()));

        y.runner_up =
            first_where([](const ClosedSeason* s) { return s->team.finish == Finish::Finals; });
        // An empty rank compares unequal to 1, so unranked teams need no check of their own.
        y.rpi_top = first_where([](const ClosedSeason* s) { return s->team.rpi_rank == 1u; });
        y.preseason_top =
            first_where([](const ClosedSeason* s) { return s->history.preseason_rank == 1u; });
        // The year's awards can be moved out because each year is visited once.
        if (auto found = awards.find(year); found != awards.end())
            y.awards = std::move(found->second);
        out.push_back(std::move(y));
    }
    return out;
}

// Writes the years in the order given, so the newest stays first. The champion, runner-up and two
// No. 1 teams are written with null when absent, while the lists are written as arrays even when
// empty.
json::Value timeline_years_json(const std::vector<TimelineYear>& years) {
    json::Array out;
    out.reserve(years.size());
    for (const TimelineYear& y : years) {
        json::Value v = json::Object{};
        v.add("year", y.year);
        write_opt_team_season_field(v, "champion", y.champion);
        write_opt_team_season_field(v, "runner_up", y.runner_up);
        v.add("final_series", y.final_series);
        json::Array omaha;
        omaha.reserve(y.omaha.size());
        for (const TeamSeason& t : y.omaha)
            omaha.push_back(team_season_json(t));
        v.add("omaha", std::move(omaha));
        write_opt_team_season_field(v, "rpi_top", y.rpi_top);
        write_opt_team_season_field(v, "preseason_top", y.preseason_top);
        v.add("awards", award_rows_to_json(y.awards));
        json::Array stories;
        stories.reserve(y.stories.size());
        for (const TimelineStory& s : y.stories) {
            json::Value story = json::Object{};
            story.add("label", s.label);
            story.add("title", s.title);
            story.add("detail", s.detail);
            story.add("program_id", s.program_id);
            story.add("player_id", s.player_id);
            stories.push_back(std::move(story));
        }
        v.add("stories", std::move(stories));
        out.push_back(std::move(v));
    }
    return json::Value(std::move(out));
}

// A failure in reading the timeline is returned before any JSON is built, so the caller gets
// either the full list of years or the error.
Result<json::Value> history_timeline_command(OpenSave& save) {
    return timeline_years_json(TP_TRY(timeline_years(save.conn)));
}

}  // namespace tp
