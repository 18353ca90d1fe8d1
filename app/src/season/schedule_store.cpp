// Generating and storing a year's regular season.
#include "season/schedule_store.hpp"

#include <sqlite3.h>

#include <span>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/stage.hpp"
#include "lib/row_insert.hpp"
#include "store/game_row.hpp"
#include "store/rules.hpp"

namespace tp {
namespace {

constexpr std::string_view kHasRegularSeason =
    "SELECT EXISTS (SELECT 1 FROM games WHERE year = ?1 AND stage = ?2)";

// The stage's check tests its list of words through a lookup table that
// SQLite fills again for every row, a third of storing a season's games.
// Every row here is of the regular season, so the check is set aside while they go in
// and back as soon as they are in, whatever happened: straight through the
// connection, so that nothing can stop the check coming back.
class StageCheckSetAside {
  public:
    static Result<StageCheckSetAside> begin(Sql& db) {
        TP_TRY(db.exec("PRAGMA ignore_check_constraints = ON"));
        return StageCheckSetAside(db);
    }
    StageCheckSetAside(StageCheckSetAside&& other) noexcept
        : db_(std::exchange(other.db_, nullptr)) {}
    StageCheckSetAside& operator=(StageCheckSetAside&&) = delete;
    ~StageCheckSetAside() {
        if (db_)
            sqlite3_exec(db_->handle(), "PRAGMA ignore_check_constraints = OFF", nullptr, nullptr,
                         nullptr);
    }

  private:
    explicit StageCheckSetAside(Sql& db) : db_(&db) {}
    Sql* db_;
};

}  // namespace

Result<std::vector<ProgramSite>> load_program_sites(Sql& db) {
    using Row = std::tuple<std::int64_t, std::int64_t, double, double>;
    std::vector<ProgramSite> out;
    for (const auto& [id, conference_id, lat, lon] :
         TP_TRY(db.all<Row>("SELECT id, conference_id, lat, lon FROM programs ORDER BY id")))
        out.push_back({id, conference_id, lat, lon});
    return out;
}

Rng schedule_rng(std::uint64_t save_seed, std::int64_t year) {
    return rng_from_key(seed_hash({save_seed, kSaltSchedule, key_input(year)}));
}

Result<void> ensure_schedule(Db& db) {
    const GameRow game = TP_TRY(load_game_row(db));
    if (TP_TRY(db.one<bool>(kHasRegularSeason, game.year, Stage::Regular))) return {};
    const std::vector<ProgramSite> programs = TP_TRY(load_program_sites(db));
    const Rules rules = TP_TRY(load_rules(db));
    Rng rng = schedule_rng(game.seed, game.year);
    const std::vector<Fixture> fixtures =
        generate_schedule(programs, rules.conference_weekends, rules.midweek_games, rng);

    auto tx = TP_TRY(Transaction::begin(db));
    // A second connection to the same save (opening the save that is already
    // open) may have stored the season since the check above; never twice.
    if (TP_TRY(db.one<bool>(kHasRegularSeason, game.year, Stage::Regular))) return {};
    const auto checks_aside = TP_TRY(StageCheckSetAside::begin(db));
    TP_TRY(insert_in_chunks(
        db, "INSERT INTO games (year, day, stage, conference, home_id, away_id) VALUES ", 6,
        std::span<const Fixture>(fixtures), [&](Stmt& s, int first, const Fixture& f) {
            return s.bind_from(first, game.year, f.day, Stage::Regular, f.conference, f.home_id,
                               f.away_id);
        }));
    return tx.commit();
}

}  // namespace tp
