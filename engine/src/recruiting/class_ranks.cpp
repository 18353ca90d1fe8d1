/*
 * Ranks a recruit class twice: the recruits by stars and a seeded estimate of their overall, then
 * the programs by the points their signees' national ranks bring. The program side runs in three
 * calls: build_class_rankings makes unsorted rows, sort_class_rankings orders them, and
 * number_class_rankings writes the ranks and drops the unrounded sums. Signee lists, national
 * ranks and recruits share one index, the recruit's place in the class, so they must all describe
 * the same class in the same order.
 */
#include "engine/recruiting/class_ranks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <numeric>

#include "engine/recruiting/fog.hpp"
#include "engine/rounding.hpp"

namespace tp {

namespace {

// The nation's top recruit is worth 100, each place below a little less.
constexpr double kTopRecruitPoints = 100.0;
constexpr double kRankDecay = 0.997;

}  // namespace

RecruitRanks rank_recruits(std::uint64_t seed, std::span<const ClassRecruit> recruits) {
    const std::size_t n = recruits.size();
    // Worked out once per recruit up front, so the comparator reads fixed numbers instead of
    // asking for an estimate at each comparison.
    std::vector<std::int32_t> estimate(n);
    for (std::size_t i = 0; i < n; ++i)
        estimate[i] = noisy_estimate(seed, recruits[i].id, recruits[i].ovr);

    // Indexes are sorted rather than recruits, so the ranks can be written back in the class's own
    // order.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
        if (recruits[a].stars != recruits[b].stars) return recruits[a].stars > recruits[b].stars;
        if (estimate[a] != estimate[b]) return estimate[a] > estimate[b];
        return recruits[a].id < recruits[b].id;
    });

    RecruitRanks ranks{std::vector<std::int64_t>(n), std::vector<std::int64_t>(n)};
    std::array<std::int64_t, kPositionCount> seen{};
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = order[k];
        ranks.national[i] = static_cast<std::int64_t>(k + 1);
        // The walk is in national order, so a running count per position is the place within it:
        // SS, C, SS get national ranks 1, 2, 3 and position ranks 1, 1, 2.
        ranks.position[i] = ++seen[index_of(recruits[i].position)];
    }
    return ranks;
}

double signee_points(std::int64_t national_rank) {
    // A rank below the top (0 or negative, never stored by the game) counts as the top.
    const std::int64_t below_top = national_rank < 2 ? 0 : national_rank - 1;
    // Rank 1 brings 100, rank 2 brings 99.7 and rank 3 about 99.4, so the points shrink but stay
    // positive for any realistic rank.
    return kTopRecruitPoints * std::pow(kRankDecay, static_cast<double>(below_top));
}

std::vector<ClassRankingRow> build_class_rankings(
    std::span<const ClassProgram> programs,
    const std::map<std::int64_t, std::vector<std::size_t>>& signees_by_program,
    std::span<const std::int64_t> national_ranks, std::span<const ClassRecruit> recruits,
    const std::map<std::int64_t, std::int64_t>& conference_by_program,
    const std::map<std::int64_t, std::string>& abbrev_by_conference) {
    std::vector<ClassRankingRow> rows;
    rows.reserve(programs.size());
    for (const ClassProgram& program : programs) {
        ClassRankingRow row;
        ClassRanking& r = row.ranking;
        r.program_id = program.id;
        r.school = std::string(program.school);
        // If either lookup fails, the conference stays empty and the program still gets its row.
        if (const auto c = conference_by_program.find(program.id); c != conference_by_program.end())
            if (const auto a = abbrev_by_conference.find(c->second);
                a != abbrev_by_conference.end())
                r.conference = a->second;

        // An empty list is treated like a missing one. The block divides by the number of signees
        // and dereferences the best one, so it needs at least one.
        if (const auto s = signees_by_program.find(program.id);
            s != signees_by_program.end() && !s->second.empty()) {
            // Negative zero is the starting value that leaves any first addend unchanged, and it
            // matches the default of a row without signees. Such rows therefore tie exactly under
            // strong_order, which tells -0.0 from +0.0.
            double points = -0.0;
            std::int64_t stars = 0;
            std::optional<std::size_t> best;
            for (std::size_t i : s->second) {
                points += signee_points(national_ranks[i]);
                const ClassRecruit& recruit = recruits[i];
                stars += recruit.stars;
                // A star count outside 1 to 5 lands in no bucket but still counts in the signees,
                // the points and the average.
                switch (recruit.stars) {
                    case 5:
                        ++r.five;
                        break;
                    case 4:
                        ++r.four;
                        break;
                    case 3:
                        ++r.three;
                        break;
                    case 2:
                        ++r.two;
                        break;
                    case 1:
                        ++r.one;
                        break;
                    default:
                        break;
                }
                // The comparison is strict, so of two equal ranks the one listed first stays the
                // best.
                if (!best || national_ranks[i] < national_ranks[*best]) best = i;
            }
            r.signees = static_cast<std::int64_t>(s->second.size());
            r.avg_stars = static_cast<double>(stars) / static_cast<double>(r.signees);
            r.best = recruits[*best].first_name + " " + recruits[*best].last_name;
            r.best_id = recruits[*best].id;
            row.unrounded = points;
        }
        r.points = round_saturating_i32(row.unrounded);
        rows.push_back(std::move(row));
    }
    return rows;
}

void sort_class_rankings(std::vector<ClassRankingRow>& rows) {
    // Ordering by the unrounded sum separates programs that show the same points: 250.4 ranks
    // above 250.1 although both show 250. The school name decides only exact ties.
    std::ranges::stable_sort(rows, [](const ClassRankingRow& a, const ClassRankingRow& b) {
        const auto c = std::strong_order(a.unrounded, b.unrounded);
        if (c != 0) return c > 0;
        // Byte order, the shorter first when one is a prefix of the other.
        return a.ranking.school < b.ranking.school;
    });
}

// The rank is just the row's index plus one, so the rows must already be sorted, and programs
// level on points still get different ranks. The rows come by value so that their strings can be
// moved out.
std::vector<ClassRanking> number_class_rankings(std::vector<ClassRankingRow> rows) {
    std::vector<ClassRanking> ranked;
    ranked.reserve(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        rows[k].ranking.rank = static_cast<std::int64_t>(k + 1);
        ranked.push_back(std::move(rows[k].ranking));
    }
    return ranked;
}

}  // namespace tp
