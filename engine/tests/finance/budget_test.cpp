/*
 * Checks a program's yearly books, from the demand for seats through income and costs to what the
 * university adds, and then what a computer-run program does with the money. The small formulas
 * are pinned first, and the tests of the whole books rely on them: a sample program supplies the
 * inputs and each test changes the few it is about. Planning builds on the same figures, since
 * net, reserves and demand decide which project is open and affordable. Most expected sums are
 * exact whole dollars, so rounding order matters as much as the rates.
 */
#include "engine/finance/budget.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/finance/conference_payout.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using K = FacilityKind;
using C = FacilityCondition;

TEST(Budget, demand_by_prestige_record_and_stadium_condition) {
    struct Case {
        std::int64_t prestige;
        double win_share;
        C condition;
        double demand;
    };
    // Demand is (0.2 x prestige squared + 50 x prestige + 250) x (win share + 0.5) x a factor for
    // condition. Prestige 50 gives 500 + 2,500 + 250 = 3,250, and a .600 share makes it 3,575.
    // Prestige is held between 0 and 99 first, so -8 counts as 0 and leaves the 250.
    const Case cases[] = {
        {50, 0.6, C::Good, 3'575.0},
        {50, 0.6, C::Worn, 3'575.0 * 0.88},
        {50, 0.6, C::New, 3'932.5},
        {50, 0.6, C::Dated, 3'575.0 * 0.94},
        {50, 0.0, C::Good, 0.5 * 3'250.0},
        {120, 0.5, C::Good, 1.0 * (0.2 * 99 * 99 + 50 * 99 + 250)},
        {-8, 1.0, C::Good, 1.5 * 250.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(home_demand(c.prestige, c.win_share, c.condition), c.demand)
            << c.prestige << " " << c.win_share;
}

TEST(Budget, booster_gifts_at_the_enthusiasm_bounds) {
    // Even at enthusiasm 0 a fifth of the capacity is given, and the rest grows evenly to the full
    // sum at 100: at 50 it is 0.2 + 0.4 = 0.6. Values outside 0 to 100 count as the nearer end.
    for (auto [enthusiasm, gift] :
         {std::pair{0, 20'000}, std::pair{50, 60'000}, std::pair{100, 100'000},
          std::pair{140, 100'000}, std::pair{-10, 20'000}})
        EXPECT_EQ(booster_gift(100'000, enthusiasm), gift) << enthusiasm;
}

TEST(Budget, conference_payout_by_mean_prestige) {
    // Each point of mean prestige adds 20,000 to a base of 100,000, rounded to the dollar: a third
    // of a point adds 6,666.67, which gives 106,667.
    for (auto [mean, payout] : {std::pair{0.0, 100'000}, std::pair{1.0 / 3.0, 106'667},
                                std::pair{3201.0 / 64.0, 1'100'313}, std::pair{99.0, 2'080'000}})
        EXPECT_EQ(conference_payout(mean), payout) << mean;
}

// A program of prestige 50 with a 30-20 record, a good level-2 stadium and a
// level-3 field aged 20, 30 home games, in a conference of mean 40.
BudgetInputs sample(std::span<const FacilityState> facilities) {
    BudgetInputs in;
    in.prestige = 50;
    in.conference_prestige = 40.0;
    in.wins = 30;
    in.losses = 20;
    in.home_games = 30;
    // The inputs hold a view of the caller's rows, so the list has to outlive the returned value.
    // Passing a temporary here and using the result later would read freed memory.
    in.facilities = facilities;
    in.salaries = 400'000;
    in.roster = 30;
    in.mate_miles = 300.0;
    in.grant = 150'000;
    in.reserves = 1'000'000;
    return in;
}

TEST(Budget, lines_of_a_sample_program) {
    // At age 20 the field is dated and counts one level lower for its effect on the ticket, while
    // the stadium aged 10 is still good and leaves demand alone.
    const FacilityState facilities[] = {{K::Stadium, 2, 10}, {K::Field, 3, 20}};
    const std::int64_t gifts[] = {60'000, 20'000};
    BudgetInputs in = sample(facilities);
    in.gifts = gifts;
    in.finish = Finish::Super;
    in.hosted_regional = true;
    in.exit_fee = 7;
    const BudgetLines b = budget_lines(in);
    EXPECT_EQ(b.books.demand, 3'575);
    EXPECT_EQ(b.books.fans, 3'575);
    // The unrounded demand is kept beside the whole number in the books, for rules that would
    // differ by a fraction of a fan.
    EXPECT_DOUBLE_EQ(b.raw_demand, 3'575.0);
    // 6 + 0.06 x 50 + 1.25 x (3 - 1).
    EXPECT_EQ(b.books.ticket_price, 1'150);
    EXPECT_EQ(b.books.conference, 900'000);
    EXPECT_EQ(b.books.tickets, 1'233'375);  // 30 x 3,575 x 11.5
    EXPECT_EQ(b.books.postseason, 200'000 + 250'000);
    EXPECT_EQ(b.books.boosters, 80'000);
    EXPECT_EQ(b.books.donors, 242'000);  // 220,000 x 1.1
    EXPECT_EQ(b.books.camps, 25'000 + 125'000 + 15'000 * 4);
    EXPECT_EQ(b.books.salaries, 400'000);
    EXPECT_EQ(b.books.scholarships, 600'000);
    // Upkeep follows the level as built, not the level left after ageing: the dated field costs
    // the 55,500 of level 3, not the 25,500 of level 2.
    EXPECT_EQ(b.books.upkeep, 111'000 + 55'500);
    EXPECT_EQ(b.books.travel, 135'000);
    EXPECT_EQ(b.books.operations, 214'500);
    EXPECT_EQ(b.books.exit_fee, 7);
    EXPECT_EQ(b.books.home_games, 30);
    EXPECT_EQ(b.books.university, 150'000);
    // Summed by hand from the lines above, this is 1,599,368 before the university. The 150,000
    // stays apart because the amount depends on this very result: with reserves this high the
    // plain grant is enough.
    const std::int64_t result = 900'000 + 1'233'375 + 450'000 + 80'000 + 242'000 + 210'000 -
                                400'000 - 600'000 - 166'500 - 135'000 - 214'500 - 7;
    EXPECT_EQ(b.net, result + 150'000);

    // The other inputs stay as they were, so the 40,000 more in travel comes from the promotion
    // alone.
    in.promotion_on = true;
    EXPECT_EQ(budget_lines(in).books.travel, 175'000);
}

// Operations cost two dollars a fan a home game, rounded to the dollar at
// the half: fans come as a fraction of demand, so the cost rarely is whole.
TEST(Budget, operations_round_two_dollars_a_fan_a_home_game) {
    // The fans must not be rounded before the multiplication. A 1-2 record draws 2,708.33; rounded
    // first, one game would cost 5,416 and two games 10,832, each a dollar short of the values
    // expected here.
    struct Case {
        const char* name;
        std::int32_t wins, losses, home_games;
        std::int64_t operations;
    };
    // Prestige 50 draws 3,250 at a .500 pace, times the win share plus a half.
    const Case cases[] = {
        {"a third of a fan, doubled, rounds up", 1, 2, 1, 5'417},  // 2 x 2,708.33
        {"three sevenths: .71 rounds up", 3, 4, 1, 6'036},         // 2 x 3,017.86
        {"two home games: .33 rounds down", 1, 2, 2, 10'833},      // 4 x 2,708.33
        {"whole fans stay whole", 30, 20, 30, 214'500},            // 60 x 3,575
        {"no home games", 1, 2, 0, 0},
    };
    // A level-2 stadium aged 10 neither scales the demand nor runs out of seats here, so the
    // fraction of a fan reaches the cost unchanged.
    const FacilityState facilities[] = {{K::Stadium, 2, 10}};
    for (const Case& c : cases) {
        BudgetInputs in = sample(facilities);
        in.wins = c.wins;
        in.losses = c.losses;
        in.home_games = c.home_games;
        EXPECT_EQ(budget_lines(in).books.operations, c.operations) << c.name;
    }
}

TEST(Budget, the_gate_by_stadium_state_and_prestige) {
    struct Case {
        const char* name;
        std::vector<FacilityState> facilities;
        std::int64_t prestige;
        std::int32_t wins, losses;
        std::int64_t demand, fans, ticket_price;
    };
    // Fans are the demand cut to the seats: without a stadium row the program counts as level 0
    // with 1,500 seats, yet its demand gets the factor of a new building. With no games the win
    // share is 0, so 3,250 is halved to 1,625. At prestige 120 demand holds at the value for 99,
    // while the ticket follows the full figure: 6 + 0.06 x 120 = 13.20.
    const Case cases[] = {
        {"worn stadium", {{K::Stadium, 2, 30}}, 50, 30, 20, 3'146, 3'146, 900},
        {"new stadium", {{K::Stadium, 2, 1}}, 50, 30, 20, 3'933, 3'933, 900},
        {"no stadium row: level 0, new", {}, 50, 30, 20, 3'933, 1'500, 900},
        {"no games played", {{K::Stadium, 2, 10}}, 50, 0, 0, 1'625, 1'625, 900},
        {"prestige beyond 99", {{K::Stadium, 5, 10}}, 120, 10, 10, 7'160, 7'160, 1'320},
    };
    for (const Case& c : cases) {
        // These rows have no field, so the ticket is the base and prestige part alone: 6 + 0.06 x
        // 50 = 9.00.
        BudgetInputs in = sample(c.facilities);
        in.prestige = c.prestige;
        in.wins = c.wins;
        in.losses = c.losses;
        const BudgetLines b = budget_lines(in);
        EXPECT_EQ(b.books.demand, c.demand) << c.name;
        EXPECT_EQ(b.books.fans, c.fans) << c.name;
        EXPECT_EQ(b.books.ticket_price, c.ticket_price) << c.name;
    }
}

TEST(Budget, university_grants_and_cover) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> grant;
        std::int64_t reserves;
        std::int64_t result;  // the year before the university
        std::int64_t university, next_grant;
    };
    // No grant yet is different from a grant of 0: the first books set one at 150,000 plus the
    // shortfall, to the nearest thousand, so 190,200 becomes 190,000 and 150,500 becomes 151,000.
    // Later the university pays the grant or, if that is more, what brings the reserves back to
    // zero: with -180,000 and an even year, that is 180,000. A result up to 250,000 leaves the
    // next grant alone; beyond it the grant shrinks, but not below 0.
    const Case cases[] = {
        {"first books with a shortfall", std::nullopt, 1'000'000, -40'200, 190'000, 190'000},
        {"first books in profit", std::nullopt, 1'000'000, 10'000, 150'000, 150'000},
        {"first books, half a thousand rounds up", std::nullopt, 1'000'000, -500, 151'000, 151'000},
        {"a shortfall the university covers", 150'000, 0, -200'000, 200'000, 350'000},
        {"negative reserves are covered too", 150'000, -180'000, 0, 180'000, 150'000},
        {"exactly even with the reserves", 100'000, 0, -100'000, 100'000, 100'000},
        {"a good year trims the grant", 300'000, 10, 650'000, 300'000, 200'000},
        {"a great year ends it", 300'000, 10, 2'000'000, 300'000, 0},
        {"up to 250,000 keeps it", 300'000, 10, 250'000, 300'000, 300'000},
    };
    for (const Case& c : cases) {
        const UniversityPay u = university_pay(c.grant, c.reserves, c.result);
        EXPECT_EQ(u.university, c.university) << c.name;
        // The net has to carry the whole payment, cover included; otherwise the reserves would not
        // come out at zero after a shortfall.
        EXPECT_EQ(u.net, c.result + c.university) << c.name;
        EXPECT_EQ(u.next_grant, c.next_grant) << c.name;
    }
    // The books carry it: reserves never end below zero.
    const FacilityState none[] = {{K::Stadium, 0, 0}};
    BudgetInputs in = sample(none);
    in.salaries = 9'000'000;
    in.reserves = 200'000;
    const BudgetLines b = budget_lines(in);
    // The cover fills the gap exactly: the net loss equals the old reserves, and nothing is left
    // over or missing.
    EXPECT_EQ(in.reserves + b.net, 0);
    EXPECT_GT(b.books.university, 150'000);
}

// The traits come back by value, so a reference into them, such as the front of the priority list,
// is good just until the end of the statement that made the call.
PersonaTraits traits_of(Persona p) {
    return persona_traits(p);
}

TEST(Budget, persona_table) {
    EXPECT_EQ(traits_of(Persona::WinNow).priority.front(), K::DevCenter);
    EXPECT_EQ(traits_of(Persona::Builder).reserve_floor, 8'000'000);
    EXPECT_DOUBLE_EQ(traits_of(Persona::Frugal).affordability, 2.0);
}

// Every kind is at level 2 and too young to renovate, so neither level nor age can decide, and the
// persona's order is left to break the tie.
const std::vector<FacilityState> kAllAtTwo = {{K::Stadium, 2, 5},
                                              {K::Clubhouse, 2, 5},
                                              {K::Indoor, 2, 5},
                                              {K::DevCenter, 2, 5},
                                              {K::Field, 2, 5}};

TEST(Budget, plans_of_computer_programs) {
    using P = ProjectType;
    struct Case {
        const char* name;
        Persona persona;
        std::int64_t net, reserves;
        double demand;
        std::vector<FacilityState> facilities;
        std::vector<FacilityKind> building;
        // The plan holds two yearly amounts and at most one project; an empty project means that
        // nothing is built.
        InvestmentPlan plan;
    };
    // Two buildings are old enough to renovate, the clubhouse at 30 and the dev_center at 18. The
    // others are under 15, so taking the clubhouse away leaves one clear choice.
    const std::vector<FacilityState> mixed = {{K::Stadium, 2, 10},
                                              {K::Clubhouse, 1, 30},
                                              {K::Indoor, 2, 5},
                                              {K::DevCenter, 2, 18},
                                              {K::Field, 1, 3}};
    // WinNow sets aside 40 and 35 percent of the net, here 400,000 and 350,000, which leaves
    // 2,250,000 of the reserves. After the 140,000 renovation 610,000 lies above a floor of
    // 1,500,000. A fifth, 122,000, is split 8 to 7 like the shares and cut to whole dollars:
    // 65,066 and 56,933. When the reserves can't pay the shares, both shrink in proportion:
    // 375,000 against 750,000 halves them.
    const Case cases[] = {
        // The oldest building first: the clubhouse renovation, 140,000 x 1.3
        // within the 2,250,000 left; a fifth of what lies beyond the floor and
        // the project goes to development and recruiting.
        {"renovates the worn clubhouse",
         Persona::WinNow,
         1'000'000,
         3'000'000,
         3'000.0,
         mixed,
         {},
         {465'066, 406'933, PlannedProject{K::Clubhouse, P::Renovation}}},
        // Upgrades of dev_center, indoor and clubhouse are too dear; the field
        // is chosen and the dev_center saved for, which leaves nothing extra.
        {"upgrades the field and saves for the center",
         Persona::WinNow,
         2'000'000,
         3'000'000,
         5'000.0,
         kAllAtTwo,
         {},
         {800'000, 700'000, PlannedProject{K::Field, P::Upgrade}}},
        // The clubhouse under way: the dated dev_center (350,000) comes next.
        {"never twice on a kind",
         Persona::WinNow,
         1'000'000,
         3'000'000,
         3'000.0,
         mixed,
         {K::Clubhouse},
         {442'666, 387'333, PlannedProject{K::DevCenter, P::Renovation}}},
        // No net: nothing allocated and no upgrade, only the extra beyond the floor.
        {"nothing from a losing year",
         Persona::Frugal,
         0,
         1'000'000,
         9'000.0,
         kAllAtTwo,
         {},
         {0, 0, std::nullopt}},
        {"reserves below the shares shrink both",
         Persona::WinNow,
         1'000'000,
         375'000,
         0.0,
         {},
         {},
         {200'000, 175'000, std::nullopt}},
        {"negative reserves allocate nothing",
         Persona::WinNow,
         1'000'000,
         -5,
         0.0,
         {},
         {},
         {0, 0, std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plan_investment(c.persona, c.net, c.reserves, c.demand, c.facilities, c.building),
                  c.plan)
            << c.name;
}

TEST(Budget, priority_ties_follow_the_persona) {
    // Rich enough for anything: the first upgrade of the order is chosen.
    const auto first_upgrade = [](Persona p) {
        // Net, reserves and demand are set so high that cost, upkeep and empty seats rule out
        // nothing.
        return plan_investment(p, 10'000'000, 100'000'000, 20'000.0, kAllAtTwo, {}).project;
    };
    EXPECT_EQ(first_upgrade(Persona::WinNow), (PlannedProject{K::DevCenter, ProjectType::Upgrade}));
    EXPECT_EQ(first_upgrade(Persona::Frugal), (PlannedProject{K::Field, ProjectType::Upgrade}));
    EXPECT_EQ(first_upgrade(Persona::Builder), (PlannedProject{K::Stadium, ProjectType::Upgrade}));
    // A lower level goes first whatever the priority.
    std::vector<FacilityState> low_clubhouse = kAllAtTwo;
    // Index 1 is the clubhouse in the shared list; reordering that list would silently lower
    // another building. Builder would otherwise pick the stadium, so the result shows that level
    // is compared before priority.
    low_clubhouse[1].level = 1;
    EXPECT_EQ(
        plan_investment(Persona::Builder, 10'000'000, 100'000'000, 20'000.0, low_clubhouse, {})
            .project,
        (PlannedProject{K::Clubhouse, ProjectType::Upgrade}));
}

TEST(Budget, eligibility_of_projects) {
    using P = ProjectType;
    struct Case {
        const char* name;
        FacilityKind kind;
        P type;
        std::vector<FacilityState> facilities;
        std::int64_t net;
        double demand;
        bool eligible;
    };
    // The paired rows sit on either side of a bound, and the bound itself passes. Field upkeep
    // goes from 7,500 at level 1 to 25,500 at level 2, so a net of 18,000 carries the increase and
    // 17,999 does not. In the stadium pair the added 75,000 is within the net, which leaves demand
    // to decide. Renovation looks at level and age but not at the net, so a losing year still
    // allows it.
    const Case cases[] = {
        {"stadium at the top", K::Stadium, P::Upgrade, {{K::Stadium, 5, 1}}, 9'999'999, 1e9, false},
        {"level-0 renovation", K::Field, P::Renovation, {{K::Field, 0, 40}}, 0, 0.0, false},
        {"no row, no renovation", K::Field, P::Renovation, {}, 0, 0.0, false},
        {"renovation at 15", K::Field, P::Renovation, {{K::Field, 1, 15}}, -5, 0.0, true},
        {"renovation at 14", K::Field, P::Renovation, {{K::Field, 1, 14}}, 0, 0.0, false},
        {"stadium half filled",
         K::Stadium,
         P::Upgrade,
         {{K::Stadium, 1, 1}},
         100'000,
         3'250.0,
         true},
        {"stadium short of half",
         K::Stadium,
         P::Upgrade,
         {{K::Stadium, 1, 1}},
         100'000,
         3'249.9,
         false},
        {"added upkeep just carried", K::Field, P::Upgrade, {{K::Field, 1, 1}}, 18'000, 0.0, true},
        {"added upkeep not carried", K::Field, P::Upgrade, {{K::Field, 1, 1}}, 17'999, 0.0, false},
        {"no row upgrades from 0", K::Field, P::Upgrade, {}, 7'500, 0.0, true},
        {"a losing year upgrades nothing", K::Field, P::Upgrade, {}, 0, 0.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(project_eligible(c.kind, c.type, c.facilities, c.net, c.demand, {}), c.eligible)
            << c.name;
    // Level, age and net would allow either project here, so the refusals come from the list of
    // kinds under way.
    const FacilityState worn[] = {{K::Field, 2, 30}};
    const FacilityKind building[] = {K::Field};
    EXPECT_FALSE(project_eligible(K::Field, P::Renovation, worn, 1e9, 0.0, building));
    EXPECT_FALSE(project_eligible(K::Field, P::Upgrade, worn, 1e9, 0.0, building));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
