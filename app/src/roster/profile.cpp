// The player profile.
#include "roster/profile.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <span>
#include <tuple>
#include <utility>

#include "engine/ratings.hpp"
#include "lib/stored_range.hpp"
#include "roster/development_report.hpp"
#include "store/game_row.hpp"
#include "world/people.hpp"
#include "world/roster.hpp"

namespace tp {
namespace {

// Columns: 0 first_name, 1 last_name, 2 position, 3 hs_class, 4 status,
// 5 bats, 6 throws, 7 hometown, 8 home_state, 9 stars, 10 potential,
// 11-16 the program (id, school, nickname, conference, colours),
// 17 national_rank, 18 position_rank, 19 recruit_position, 20-32 the ratings.
constexpr int kRatingsColumn = 20;

// Builds the text once, on the first call, and hands out the same string afterwards. The left
// joins keep a player who has no program, with nulls in columns 11 to 16. The rating columns come
// from the two name lists, hitting first, and must stay last and start at kRatingsColumn, because
// load_player_profile reads everything by column number.
const std::string& player_statement() {
    static const std::string sql = fmt::format(
        "SELECT p.first_name, p.last_name, p.position, p.hs_class, p.status, p.bats, p.throws, "
        "p.hometown, p.home_state, p.stars, p.potential, g.id, g.school, g.nickname, c.abbrev, "
        "g.primary_color, g.secondary_color, p.national_rank, p.position_rank, "
        "p.recruit_position, p.{}, p.{} "
        "FROM players p LEFT JOIN programs g ON g.id = p.program_id "
        "LEFT JOIN conferences c ON c.id = g.conference_id WHERE p.id = ?1",
        fmt::join(kHittingRatingNames, ", p."), fmt::join(kPitchingRatingNames, ", p."));
    return sql;
}

// Counts box lines per player and spot for one year. A null ?2 would match every player;
// playing_position binds one id.
constexpr std::string_view kBattingByPosition =
    "SELECT b.player_id, b.position, COUNT(*) FROM batting_lines b JOIN games g ON g.id = "
    "b.game_id WHERE g.year = ?1 AND (?2 IS NULL OR b.player_id = ?2) "
    "GROUP BY b.player_id, b.position";

// A line with seq 0 counts as a start, so the sum of that comparison is the number of starts
// beside the number of appearances.
constexpr std::string_view kPitchingRoles =
    "SELECT l.player_id, COUNT(*), SUM(l.seq = 0) FROM pitching_lines l JOIN games g ON g.id = "
    "l.game_id WHERE g.year = ?1 AND (?2 IS NULL OR l.player_id = ?2) GROUP BY l.player_id";

constexpr std::string_view kCommitment = "SELECT year, wave FROM commitments WHERE recruit_id = ?1";

// COALESCE takes the program he gives to now and falls back to the one he left, so a former
// booster still gets a link, with left_year telling the two cases apart. If neither program is
// set, the join finds no row and there is no link.
constexpr std::string_view kBoosterLink =
    "SELECT g.id, g.school, b.joined_year, b.left_year FROM boosters b "
    "JOIN programs g ON g.id = COALESCE(b.program_id, b.left_program) WHERE b.player_id = ?1";

// rating_history depends on the year order: it takes the last row read as the latest offseason.
constexpr std::string_view kDevelopmentRows =
    "SELECT year, ovr_before, ovr_after, ratings_before, ratings_after FROM development "
    "WHERE player_id = ?1 ORDER BY year";

// A hitter needs this many games, a pitcher this many appearances, before
// the games say more than the listing.
constexpr std::int64_t kHitterGamesToCount = 10;
constexpr std::int64_t kPitcherAppearancesToCount = 6;

// The values of a ratings record in set order; all missing when it holds no
// rating set.
std::vector<std::optional<std::int32_t>> snapshot_ratings(std::span<const std::uint8_t> record,
                                                          Position listed) {
    // The result has one entry per name of the listed position's rating set, whatever the record
    // holds. A name the record lacks becomes an empty entry instead of being skipped, so index i
    // means the same rating in every snapshot.
    const std::optional<RatingMap> map = rating_map_of_record(record);
    std::vector<std::optional<std::int32_t>> out;
    for (std::string_view name : rating_names(listed)) {
        std::optional<std::int32_t> value;
        if (map)
            if (auto it = map->find(name); it != map->end()) value = it->second;
        out.push_back(value);
    }
    return out;
}

json::Value optional_ratings_json(const std::vector<std::optional<std::int32_t>>& ratings) {
    json::Array out;
    out.reserve(ratings.size());
    for (const auto& r : ratings)
        out.push_back(json::Value(r));
    return json::Value(std::move(out));
}

}  // namespace

// Turns the stored status into the text shown, the class label and whether ratings may be seen.
// Recruits and unsigned players are the two cases that hide ratings. The season list must be in
// year order, because its last entry decides between graduated and left.
ShownStatus display_status(PlayerStatus status, std::int64_t hs_class, std::int64_t year,
                           const std::vector<ProfileSeason>& seasons) {
    switch (status) {
        case PlayerStatus::Recruit:
            return ShownStatus{"recruit", "--", false};
        case PlayerStatus::Unsigned:
            return ShownStatus{"unsigned", "--", false};
        case PlayerStatus::Rostered:
            // With hs_class 2025, he is incoming while the year is 2025 and rostered with a
            // college class from 2026 on.
            if (hs_class == year) return ShownStatus{"incoming", "IN", true};
            return ShownStatus{"rostered", college_class(year, hs_class), true};
        case PlayerStatus::Departed: {
            // His fourth college season is hs_class + 4: a senior who finished it graduated.
            std::int64_t senior_year = 0;
            // With hs_class 2025 the senior year is 2029: a last season of 2029 means graduated,
            // while one of 2028, or no season at all, means left. The checked addition makes a
            // stored year too large to add 4 to count as not graduated, instead of overflowing a
            // signed integer, which is undefined behaviour.
            const bool graduated = !seasons.empty() &&
                                   !__builtin_add_overflow(hs_class, 4, &senior_year) &&
                                   seasons.back().year == senior_year;
            return ShownStatus{graduated ? "graduated" : "left", "--", true};
        }
    }
    return ShownStatus{"left", "--", true};
}

// Works in two passes, counting first and judging second. Both tables are read for every player,
// but a hitter is judged by his batting lines alone and a pitcher by his pitching lines alone. An
// empty result means there is nothing to correct: no lines, too few games, no clear spot, or the
// listed position itself.
Result<std::optional<Position>> playing_position(Sql& db, std::int64_t player_id, Position listed,
                                                 std::int64_t year) {
    // 1. Box lines by position. Every line is stored with the spot he took
    // (a pinch hitter or runner takes the spot's), so any other text is damage.
    std::array<std::int64_t, kPositionCount> at{};
    bool any_line = false;
    {
        Stmt s = TP_TRY(db.prepare(kBattingByPosition));
        TP_TRY(s.bind(year, player_id));
        while (TP_TRY(s.step())) {
            any_line = true;
            const Position spot = TP_TRY(stored_position(TP_TRY(s.get<std::string>(1))));
            // The array is indexed by position, with one slot for each. Spots he never took stay
            // at zero.
            at[static_cast<std::size_t>(index_of(spot))] += TP_TRY(s.get<std::int64_t>(2));
        }
    }
    // 2. Appearances and starts.
    std::int64_t appearances = 0;
    std::int64_t starts = 0;
    {
        Stmt s = TP_TRY(db.prepare(kPitchingRoles));
        TP_TRY(s.bind(year, player_id));
        while (TP_TRY(s.step())) {
            any_line = true;
            appearances += TP_TRY(s.get<std::int64_t>(1));
            starts += TP_TRY(s.get<std::optional<std::int64_t>>(2)).value_or(0);
        }
    }
    // 3. Nothing played.
    if (!any_line) return std::optional<Position>{};

    // 4. A hitter: the spot of at least half his games, earlier spots winning ties.
    if (is_hitter(listed)) {
        std::int64_t total = 0;
        std::size_t best = 0;
        for (std::size_t i = 0; i < at.size(); ++i) {
            total += at[i];
            // The strict comparison is what lets an earlier spot keep a tie. Because best starts
            // at 0, an array of zeros is harmless: the total is then 0 and fails the minimum
            // below.
            if (at[i] > at[best]) best = i;
        }
        if (total < kHitterGamesToCount) return std::optional<Position>{};
        const auto spot = static_cast<Position>(best);
        // Doubling avoids losing a half in integer division. With 13 games, 6 at one spot gives 12
        // < 13 and is rejected, while 7 gives 14 and passes.
        if (spot == listed || 2 * at[best] < total) return std::optional<Position>{};
        // Only a damaged save puts a hitter's box lines on the mound; his
        // overall there would be read from a rating set he does not carry.
        if (!is_hitter(spot)) return std::optional<Position>{};
        return std::optional<Position>(spot);
    }

    // 5. A pitcher: a starter when at least half his appearances were starts.
    if (appearances < kPitcherAppearancesToCount) return std::optional<Position>{};
    // With 7 appearances, 4 starts give 8 >= 7 and make him SP, while 3 starts give 6 and make him
    // RP. An even split, such as 3 starts in 6, counts as SP.
    const Position role = 2 * starts >= appearances ? Position::SP : Position::RP;
    if (role == listed) return std::optional<Position>{};
    return std::optional<Position>(role);
}

Result<std::optional<Commitment>> load_commitment(Sql& db, std::int64_t player_id) {
    using Row = std::tuple<std::int64_t, std::int64_t>;
    const auto row = TP_TRY(db.maybe<Row>(kCommitment, player_id));
    if (!row) return std::optional<Commitment>{};
    return std::optional<Commitment>(Commitment{std::get<0>(*row), std::get<1>(*row)});
}

// The school name is moved out of the row, so the row must not be read again after this return. A
// player who is no booster gives an empty optional, not an error.
Result<std::optional<BoosterLink>> load_booster_link(Sql& db, std::int64_t player_id) {
    using Row = std::tuple<std::int64_t, std::string, std::int64_t, std::optional<std::int64_t>>;
    auto row = TP_TRY(db.maybe<Row>(kBoosterLink, player_id));
    if (!row) return std::optional<BoosterLink>{};
    auto& [program_id, school, joined, left] = *row;
    return std::optional<BoosterLink>(BoosterLink{program_id, std::move(school), joined, left});
}

// Relies on the rows arriving in year order and on seasons ending with his last one. Rows for 2026
// and 2027 give three snapshots: 2026 and 2027 from their before-states, then 2028 from the
// after-state of 2027.
Result<std::vector<RatingSnapshot>> rating_history(Sql& db, std::int64_t player_id, Position listed,
                                                   std::int64_t hs_class,
                                                   const std::vector<ProfileSeason>& seasons,
                                                   bool departed, const CurrentRatings& current) {
    std::vector<RatingSnapshot> out;
    {
        Stmt s = TP_TRY(db.prepare(kDevelopmentRows));
        TP_TRY(s.bind(player_id));
        std::optional<RatingSnapshot> after_last;
        while (TP_TRY(s.step())) {
            const std::int64_t year = TP_TRY(s.get<std::int64_t>(0));
            out.push_back({year, std::string(college_class(year, hs_class)),
                           TP_TRY(s.get<std::int32_t>(1)),
                           snapshot_ratings(TP_TRY(s.get<std::vector<std::uint8_t>>(3)), listed)});
            // A row holds the offseason after season y: its after-state is season y + 1.
            const std::int64_t next = year + 1;
            // Overwritten on each row, so after the loop just the last row's after-state is left.
            // The earlier ones are dropped because the next row's before-state stands for that
            // season.
            after_last = RatingSnapshot{
                next, std::string(college_class(next, hs_class)), TP_TRY(s.get<std::int32_t>(2)),
                snapshot_ratings(TP_TRY(s.get<std::vector<std::uint8_t>>(4)), listed)};
        }
        if (after_last) out.push_back(std::move(*after_last));
    }

    // Never developed: what he is now.
    if (out.empty()) {
        // The current ratings are plain numbers; copying them into optionals gives this single
        // snapshot the same shape as those read from records.
        std::vector<std::optional<std::int32_t>> ratings(current.ratings.begin(),
                                                         current.ratings.end());
        out.push_back({current.year, std::string(college_class(current.year, hs_class)),
                       current.ovr, std::move(ratings)});
        return out;
    }

    // A departed player's history stops at his last season.
    if (departed && !seasons.empty()) {
        const std::int64_t last = seasons.back().year;
        // If his last season is 2027, a snapshot for 2028 built from that year's development row
        // is removed. At least one snapshot is kept, even when all of them lie after his last
        // season.
        while (out.size() > 1 && out.back().year > last)
            out.pop_back();
    }
    return out;
}

// The order of the steps matters. Seasons come before the status, which looks at the last of them;
// fielding and league totals come before the season values; and the playing position comes before
// the overall, which is computed there. A missing player is reported as damage, and any failed
// read ends the load.
Result<PlayerProfile> load_player_profile(Sql& db, std::int64_t player_id, std::int64_t year) {
    PlayerProfile p;
    p.id = player_id;
    PlayerStatus stored_status = PlayerStatus::Recruit;
    std::int64_t hs_class = 0;
    // Holds the outcome of reading the ratings, error included, without acting on it. Step 9
    // unwraps it once the status has shown whether the ratings are needed; the empty list is just
    // a starting value.
    Result<std::vector<std::int32_t>> ratings = std::vector<std::int32_t>{};

    // 1-2. The player, his program and his recruiting data.
    {
        Stmt s = TP_TRY(db.prepare(player_statement()));
        TP_TRY(s.bind(player_id));
        if (!TP_TRY(s.step()))
            return std::unexpected(Error::damaged(fmt::format("no player {}", player_id)));
        p.first_name = TP_TRY(s.get<std::string>(0));
        p.last_name = TP_TRY(s.get<std::string>(1));
        p.position = TP_TRY(stored_position(TP_TRY(s.get<std::string>(2))));
        hs_class = TP_TRY(s.get<std::int64_t>(3));
        stored_status = TP_TRY(s.get<PlayerStatus>(4));
        p.bats = TP_TRY(s.get<std::string>(5));
        p.throws = TP_TRY(s.get<std::string>(6));
        p.hometown = TP_TRY(s.get<std::string>(7));
        p.home_state = TP_TRY(s.get<std::string>(8));
        // A null stays none and skips the range check; a stored number is checked against 1 to 5.
        if (const auto stars = TP_TRY(s.get<std::optional<std::int64_t>>(9)))
            p.stars = TP_TRY(stored_within<std::uint32_t>("players.stars", *stars, 1, 5));
        p.potential = TP_TRY(s.get<std::string>(10));
        // The program id decides whether there is a program at all. The columns after it are read
        // just when it is present, since the left join leaves them null otherwise.
        if (const auto program_id = TP_TRY(s.get<std::optional<std::int64_t>>(11)))
            p.program = ProfileProgram{
                *program_id, TP_TRY(s.get<std::string>(12)), TP_TRY(s.get<std::string>(13)),
                TP_TRY(s.get<std::string>(14)),
                Colors{TP_TRY(s.get<std::string>(15)), TP_TRY(s.get<std::string>(16))}};
        p.national_rank = TP_TRY(s.get<std::optional<std::uint32_t>>(17));
        p.position_rank = TP_TRY(s.get<std::optional<std::uint32_t>>(18));
        if (const auto text = TP_TRY(s.get<std::optional<std::string>>(19)))
            p.recruit_position = TP_TRY(stored_position(*text));
        // Read now, needed only when shown: a recruit's hidden ratings may be
        // missing without harm.
        ratings = read_ratings(s, kRatingsColumn, p.position);
    }

    // 3. Seasons.
    p.seasons = TP_TRY(load_profile_seasons(db, player_id, year, hs_class));

    // 4. The league's baselines and his fielding.
    const LeagueContexts contexts = TP_TRY(recent_league_totals(db, year));
    {
        FieldingByPlayer fielding =
            TP_TRY(fielding_lines(db, FieldingFilter::player(player_id), year, contexts));
        // Taking the node out of the map lets his lines be moved instead of copied. A player
        // without fielding has no node, and p.fielding stays empty.
        if (auto node = fielding.extract(player_id); !node.empty())
            p.fielding = std::move(node.mapped());
    }

    // 5. Each season's value and FIP base.
    for (ProfileSeason& season : p.seasons) {
        const auto it = contexts.find(season.year);
        // A year without league totals gives a null pointer. It is passed on to war_inputs as it
        // is, and the FIP base below then falls back to 0.
        const LeagueContext* context = it == contexts.end() ? nullptr : &it->second;
        season.war = war_inputs(context, season.year, season.program_id, p.position, season.batting,
                                season.pitching, p.fielding)
                         .war;
        // Outs divided by 3 are innings, so this is innings times the league constant. For
        // example, 27 outs with a constant of 3.2 give 9 * 3.2 = 28.8.
        season.pitching.fip_base =
            context ? season.pitching.outs * context->fip_constant / 3.0 : 0.0;
    }

    // 6. A DH's games counted in his value but are no fielding.
    std::erase_if(p.fielding, [](const FieldingLine& f) { return f.position == Position::DH; });

    // 7. Status, class and where he plays.
    const ShownStatus shown = display_status(stored_status, hs_class, year, p.seasons);
    p.status = std::string(shown.status);
    p.class_label = std::string(shown.class_label);
    // Incoming players are left out although they are stored as rostered, because the shown status
    // is tested here, not the stored one.
    if (shown.status == "rostered")
        p.playing = TP_TRY(playing_position(db, player_id, p.position, year));

    // 8. Recruiting and booster links.
    p.signed_with = TP_TRY(load_commitment(db, player_id));
    p.booster = TP_TRY(load_booster_link(db, player_id));

    // 9. Ratings, unless hidden.
    if (shown.ratings_shown) {
        // A failure kept from step 1 surfaces here, and so just for players whose ratings are
        // shown.
        std::vector<std::int32_t> points = TP_TRY(std::move(ratings));
        // Uses the position he actually plays when one was found. playing_position stays within
        // his own group, so the ratings read for the listed position also fit this one.
        const std::int32_t ovr = overall_rating(p.playing.value_or(p.position), points);
        p.ovr = ovr;
        const bool departed = stored_status == PlayerStatus::Departed;
        p.rating_history = TP_TRY(rating_history(db, player_id, p.position, hs_class, p.seasons,
                                                 departed, CurrentRatings{year, ovr, points}));
        // Moved last, because the overall and the rating history above still need the points.
        p.ratings = std::move(points);
    } else {
        // The potential was read with the other columns, so it has to be cleared here to stay
        // hidden. Overall, ratings and history were never filled in.
        p.potential.reset();
    }

    // 10. This season's games and his honors.
    p.games = TP_TRY(game_log(db, player_id, year));
    p.honors = TP_TRY(load_honors(db, player_id));
    return p;
}

// Writes each key for every player, with an explicit null for a missing program, signing, ratings
// or booster link, so a reader can rely on the key being there.
json::Value player_profile_json(const PlayerProfile& p) {
    json::Value v = json::Object{};
    v.add("id", p.id);
    v.add("first_name", p.first_name);
    v.add("last_name", p.last_name);
    v.add("position", position_text(p.position));
    position_field_json(v, "playing", p.playing);
    v.add("class", p.class_label);
    v.add("status", p.status);
    v.add("bats", p.bats);
    v.add("throws", p.throws);
    v.add("hometown", p.hometown);
    v.add("home_state", p.home_state);
    if (p.program) {
        json::Value o = json::Object{};
        o.add("id", p.program->id);
        o.add("school", p.program->school);
        o.add("nickname", p.program->nickname);
        o.add("conference", p.program->conference);
        colors_json(o, p.program->colors);
        v.add("program", std::move(o));
    } else {
        v.add("program", nullptr);
    }
    v.add("stars", p.stars);
    v.add("national_rank", p.national_rank);
    v.add("position_rank", p.position_rank);
    position_field_json(v, "recruit_position", p.recruit_position);
    // A signing is written as a two-element array, year first and wave second, not as an object.
    if (p.signed_with)
        v.add("signed",
              json::Array{json::Value(p.signed_with->year), json::Value(p.signed_with->wave)});
    else
        v.add("signed", nullptr);
    v.add("potential", p.potential);
    v.add("ovr", p.ovr);
    if (p.ratings)
        ratings_json(v, "ratings", *p.ratings);
    else
        v.add("ratings", nullptr);
    profile_seasons_json(v, p.seasons);
    profile_fielding_json(v, "fielding", p.fielding);
    game_log_json(v, p.games);
    json::Array history;
    history.reserve(p.rating_history.size());
    for (const RatingSnapshot& r : p.rating_history) {
        json::Value o = json::Object{};
        o.add("year", r.year);
        o.add("class", r.class_label);
        o.add("ovr", r.ovr);
        o.add("ratings", optional_ratings_json(r.ratings));
        history.push_back(std::move(o));
    }
    v.add("rating_history", json::Value(std::move(history)));
    profile_honors_json(v, p.honors);
    if (p.booster) {
        json::Value o = json::Object{};
        o.add("program_id", p.booster->program_id);
        o.add("school", p.booster->school);
        o.add("joined", p.booster->joined);
        o.add("left", p.booster->left);
        v.add("booster", std::move(o));
    } else {
        v.add("booster", nullptr);
    }
    return v;
}

// The profile is loaded as of the save's current year, which decides the open season, the class
// label and whether he is still incoming.
Result<json::Value> player_profile_command(OpenSave& save, std::int64_t player_id) {
    const GameRow game = TP_TRY(load_game_row(save.conn));
    return player_profile_json(TP_TRY(load_player_profile(save.conn, player_id, game.year)));
}

}  // namespace tp
