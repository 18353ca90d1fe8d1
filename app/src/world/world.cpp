// World creation: plan every draw first, then write the rows in universe
// order inside one transaction.
#include "world/world.hpp"

#include <string>
#include <unordered_map>

#include "engine/world/world_data.hpp"
#include "engine/world/world_plan.hpp"
#include "lib/json.hpp"
#include "store/universe_json.hpp"
#include "world/people.hpp"
#include "world/program_finances.hpp"

namespace tp {

Result<void> create_world(Db& db, std::uint64_t seed, std::int32_t year, const Universe& universe) {
    const WorldData world = load_world_data();
    const WorldPlan plan = plan_world(world, seed, year, universe);

    auto tx = TP_TRY(Transaction::begin(db));

    std::unordered_map<std::string, std::int64_t> conference_ids;
    for (const Conference& c : universe.conferences) {
        TP_TRY(
            db.execute("INSERT INTO conferences (name, abbrev) VALUES (?1, ?2)", c.name, c.abbrev));
        conference_ids.insert_or_assign(c.abbrev, db.last_insert_rowid());
    }

    TP_TRY(db.execute("UPDATE game SET universe = ?1, naming = ?2 WHERE id = 1", universe.name,
                      json::write(serialize_naming(universe.naming))));

    for (std::size_t i = 0; i < universe.programs.size(); ++i) {
        const Program& p = universe.programs[i];
        // A checked universe places every program in one of its conferences.
        const std::int64_t conference_id = conference_ids.at(p.conference);
        TP_TRY(db.execute(
            "INSERT INTO programs (conference_id, school, nickname, city, state, lat, lon, "
            "prestige, roster_limit, primary_color, secondary_color) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
            conference_id, p.school, p.nickname, p.city, p.state, p.lat, p.lon, int{p.prestige},
            kWorldRosterLimit, p.primary, p.secondary));
        const std::int64_t program_id = db.last_insert_rowid();
        for (const NewCoach& coach : plan.programs[i].staff)
            TP_TRY(insert_coach(db, program_id, coach));
        TP_TRY(insert_generated_players(db, program_id, PlayerStatus::Rostered,
                                        plan.programs[i].players));
    }

    for (const NewCoach& coach : plan.market)
        TP_TRY(insert_coach(db, std::nullopt, coach));

    TP_TRY(tx.commit());

    // A world is whole with its finances, whether or not the recruiting
    // warm-up follows; the warm-up's own seeding then finds them in place.
    return seed_program_finances(db);
}

}  // namespace tp
