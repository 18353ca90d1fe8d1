/*
 * Sets one year's season rows beside the league's present membership, as two separate sets of
 * averages, ranks and payouts that meet only when the output rows are built. The queries feed
 * tallies keyed by conference id, and both sides pass through the same mean and ranking helpers,
 * so the figures before and after are comparable. A second path answers for a single program; it
 * shares the payout formula but lets SQL do the averaging. The command functions at the end chain
 * a load to its JSON form, and a failed query leaves through TP_TRY before any JSON is made.
 */
#include "conferences/conference_summary.hpp"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/finance/conference_payout.hpp"
#include "store/game_row.hpp"

namespace tp {
namespace {

// A season without a recorded conference counts for the program's current one.
constexpr std::string_view kSeasons =
    "SELECT COALESCE(s.conference_id, p.conference_id), s.prestige_before, s.finish "
    "FROM seasons s JOIN programs p ON p.id = s.program_id WHERE s.year = ?1";
// A conference without programs yields no row here, so a missing key, not a zero count, marks it
// as empty now.
constexpr std::string_view kCurrent =
    "SELECT conference_id, COUNT(*), SUM(prestige) FROM programs GROUP BY conference_id";
constexpr std::string_view kConferences = "SELECT id, abbrev, name FROM conferences";

// Gives the conference the program belongs to now, even if it played the season elsewhere. No row
// comes back when the program is unknown or has no season in ?2.
constexpr std::string_view kReviewConference =
    "SELECT c.id, c.abbrev, c.name FROM programs p JOIN conferences c ON c.id = p.conference_id "
    "WHERE p.id = ?1 AND EXISTS (SELECT 1 FROM seasons WHERE program_id = p.id AND year = ?2)";
// The year test sits in the join, not in WHERE, so a member without a season still counts in
// COUNT(*). With 8 members and 7 recorded starting values the counts differ, the CASE has no ELSE,
// and the starting average is null rather than a mean of 7.
constexpr std::string_view kReviewFigures =
    "SELECT COUNT(*), AVG(p.prestige), "
    "CASE WHEN COUNT(s.prestige_before) = COUNT(*) THEN AVG(s.prestige_before) END "
    "FROM programs p LEFT JOIN seasons s ON s.program_id = p.id AND s.year = ?2 "
    "WHERE p.conference_id = ?1";
// The `conference` column of budgets is read as an amount of money here, not as an id or a name.
constexpr std::string_view kPreviousPayout =
    "SELECT conference FROM budgets WHERE program_id = ?1 AND year = ?2";

// Count and sum stay whole numbers, so the one division happens in mean().
struct Tally {
    std::int64_t count = 0;
    std::int64_t sum = 0;
};

struct Postseason {
    std::uint32_t bids = 0;
    std::uint32_t omaha = 0;
    Finish best = Finish::None;
};

struct Names {
    std::string abbrev;
    std::string name;
};

// No tally and an empty tally both give no value, which also rules out dividing by zero. Three
// members summing to 200 give 66.67; without the casts it would be 66.
std::optional<double> mean(const Tally* t) {
    if (t == nullptr || t->count == 0) return std::nullopt;
    return static_cast<double>(t->sum) / static_cast<double>(t->count);
}

// The pointer refers into the map, so it must not outlive the map or the entry. Null means the id
// is absent.
template <class T>
const T* find_in(const std::map<std::int64_t, T>& m, std::int64_t id) {
    const auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

// Ranks from 1 by mean prestige, every conference its own.
std::map<std::int64_t, std::uint32_t> ranks_of(const std::map<std::int64_t, Tally>& tallies,
                                               const std::map<std::int64_t, Names>& names) {
    std::vector<ConferenceMean> means;
    for (const auto& [id, t] : tallies) {
        // This skip is what lets the mean below be dereferenced without a check.
        if (t.count <= 0) continue;
        // An id without a name row is still ranked, under empty strings, so a missing name doesn't
        // drop a mean from the order.
        const Names* n = find_in(names, id);
        means.push_back(
            {id, *mean(&t), n ? n->abbrev : std::string(), n ? n->name : std::string()});
    }
    std::map<std::int64_t, std::uint32_t> out;
    // The ranks are keyed by id again because the summary looks them up while walking the names.
    for (const ConferenceRank& r : rank_conferences(std::move(means)))
        out[r.conference_id] = r.rank;
    return out;
}

// A null rank after every number.
bool rank_less(const std::optional<std::uint32_t>& a, const std::optional<std::uint32_t>& b) {
    // Two nulls compare false both ways, as equal numbers do, which keeps this a strict ordering
    // fit for sorting: 2 comes before 5, and 5 before null.
    if (a && b) return *a < *b;
    return a.has_value() && !b.has_value();
}

std::optional<std::uint32_t> rank_in(const std::map<std::int64_t, std::uint32_t>& ranks,
                                     std::int64_t id) {
    const std::uint32_t* r = find_in(ranks, id);
    return r ? std::optional<std::uint32_t>(*r) : std::nullopt;
}

}  // namespace

// Everything is loaded into maps before the first row is built, so assembling rows needs no
// further queries and an error never leaves a partial list.
Result<std::vector<ConferenceSummaryRow>> conference_summary(Sql& db) {
    const std::int64_t year = TP_TRY(load_game_row(db)).year;

    // 1. The closed season: who played it where, from what prestige, how far.
    std::map<std::int64_t, Tally> season;
    std::map<std::int64_t, Postseason> postseason;
    using SeasonRow = std::tuple<std::int64_t, std::int64_t, std::string>;
    for (const auto& [conference, prestige_before, finish_text] :
         TP_TRY(db.all<SeasonRow>(kSeasons, year))) {
        // The first program of a conference creates a zeroed entry. `season` and `postseason` are
        // filled together and so hold the same keys.
        Tally& t = season[conference];
        ++t.count;
        t.sum += prestige_before;
        // Text that doesn't parse counts as no finish: the program adds no bid but still counts as
        // a member with its prestige.
        const Finish f = parse_finish(finish_text).value_or(Finish::None);
        Postseason& p = postseason[conference];
        // These comparisons rely on Finish running from shallowest to deepest. A program past
        // Super adds to both counts, so `omaha` is part of `bids`, not in addition to it.
        if (f > Finish::Conference) ++p.bids;
        if (f > Finish::Super) ++p.omaha;
        p.best = std::max(p.best, f);
    }

    // 2. The league now.
    std::map<std::int64_t, Tally> current;
    using CurrentRow = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    for (const auto& [conference, count, sum] : TP_TRY(db.all<CurrentRow>(kCurrent)))
        current[conference] = {count, sum};

    // 3. Names, then a rank on each side.
    std::map<std::int64_t, Names> names;
    using NameRow = std::tuple<std::int64_t, std::string, std::string>;
    for (auto& [id, abbrev, name] : TP_TRY(db.all<NameRow>(kConferences)))
        names[id] = {std::move(abbrev), std::move(name)};
    // Names must be loaded by now, since ranking takes them along. Each side ranks just the
    // conferences it holds, so the same rank before and now may be out of different totals.
    const auto ranks_before = ranks_of(season, names);
    const auto ranks_now = ranks_of(current, names);

    // 4. One row for every conference with a season or members now.
    std::vector<ConferenceSummaryRow> rows;
    for (const auto& [id, n] : names) {
        const Tally* before = find_in(season, id);
        const Tally* now = find_in(current, id);
        if (before == nullptr && now == nullptr) continue;
        ConferenceSummaryRow r;
        r.conference_id = id;
        r.conference = n.abbrev;
        r.name = n.name;
        // A side the conference is missing from shows 0 members, while its mean, payout and rank
        // stay empty, so no average is distinct from an average of zero.
        r.members_before = before ? before->count : 0;
        r.members = now ? now->count : 0;
        r.prestige_before = mean(before);
        r.prestige = mean(now);
        // The payout is worked out from the unrounded mean.
        if (r.prestige_before) r.payout_before = conference_payout(*r.prestige_before);
        if (r.prestige) r.payout = conference_payout(*r.prestige);
        r.rank_before = rank_in(ranks_before, id);
        r.rank = rank_in(ranks_now, id);
        if (const Postseason* p = find_in(postseason, id)) {
            r.bids = p->bids;
            r.omaha = p->omaha;
            r.best_finish = p->best;
        }
        rows.push_back(std::move(r));
    }

    // 5. Ranked conferences first; those that lost every member by their old rank.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ConferenceSummaryRow& a, const ConferenceSummaryRow& b) {
                         // Two empty ranks are equal and fall through to the old rank, then the
                         // abbreviation. Conferences now ranked 1 and 2 come first, then an
                         // emptied one that was 3, then an emptied one that was 7.
                         if (a.rank != b.rank) return rank_less(a.rank, b.rank);
                         if (a.rank_before != b.rank_before)
                             return rank_less(a.rank_before, b.rank_before);
                         return std::string_view(a.conference) < std::string_view(b.conference);
                     });
    return rows;
}

Result<std::optional<RevenueReview>> conference_revenue_review(Sql& db, std::int64_t program_id) {
    const std::int64_t year = TP_TRY(load_game_row(db)).year;

    // 1. The program's conference now, if it played the season.
    using Conf = std::tuple<std::int64_t, std::string, std::string>;
    auto conf = TP_TRY(db.maybe<Conf>(kReviewConference, program_id, year));
    // Having no season is a successful empty result, not an error.
    if (!conf) return std::optional<RevenueReview>{};
    auto& [conference_id, abbrev, name] = *conf;

    // 2. Its members now, and where they started the season when all did.
    using Figures = std::tuple<std::int64_t, double, std::optional<double>>;
    // An aggregate without GROUP BY always returns one row, and the program itself is among the
    // members, so the count is at least 1. `starting` alone is optional, for the CASE above.
    const auto [members, average, starting] =
        TP_TRY(db.one<Figures>(kReviewFigures, conference_id, year));

    // 3. What the program's own books booked a year ago.
    const auto previous = TP_TRY(db.maybe<std::int64_t>(kPreviousPayout, program_id, year - 1));

    // The projection uses the members' present average, not the starting one. The two strings are
    // moved out of `conf`, which isn't read again.
    return std::optional<RevenueReview>(RevenueReview{conference_id, std::move(abbrev),
                                                      std::move(name), members, average, starting,
                                                      conference_payout(average), previous});
}

json::Value conference_summary_json(const std::vector<ConferenceSummaryRow>& rows) {
    json::Array out;
    for (const ConferenceSummaryRow& r : rows) {
        json::Value v = json::Object{};
        v.add("conference_id", r.conference_id);
        v.add("conference", r.conference);
        v.add("name", r.name);
        v.add("members_before", r.members_before);
        v.add("members", r.members);
        v.add("prestige_before", r.prestige_before);
        v.add("prestige", r.prestige);
        v.add("payout_before", r.payout_before);
        v.add("payout", r.payout);
        v.add("rank_before", r.rank_before);
        v.add("rank", r.rank);
        v.add("bids", r.bids);
        v.add("omaha", r.omaha);
        // The finish goes out as text, not as its enum number.
        v.add("best_finish", finish_text(r.best_finish));
        out.push_back(std::move(v));
    }
    return json::Value(std::move(out));
}

json::Value revenue_review_json(const std::optional<RevenueReview>& review) {
    // No review becomes a JSON null, which a caller can tell from a failed command.
    if (!review) return json::Value(nullptr);
    const RevenueReview& r = *review;
    json::Value v = json::Object{};
    v.add("conference_id", r.conference_id);
    v.add("conference", r.conference);
    v.add("name", r.name);
    v.add("members", r.members);
    v.add("average_prestige", r.average_prestige);
    v.add("starting_average_prestige", r.starting_average_prestige);
    v.add("projected_payout", r.projected_payout);
    v.add("previous_payout", r.previous_payout);
    return v;
}

Result<json::Value> conference_summary_command(OpenSave& save) {
    return conference_summary_json(TP_TRY(conference_summary(save.conn)));
}

Result<json::Value> conference_revenue_review_command(OpenSave& save, std::int64_t program_id) {
    return revenue_review_json(TP_TRY(conference_revenue_review(save.conn, program_id)));
}

}  // namespace tp
