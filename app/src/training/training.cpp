/*
 * Turns a training pick into a lasting change of one rating column and a row in `training`. The
 * user's picks come in through train, which makes all its checks first and then opens its own
 * transaction; the other programs' come from ai_training_picks inside a transaction that is
 * already open. Both work out the capacity from the coaches, derive the development factors from
 * it and end in apply_training_pick, which checks neither phase, roster, repeats nor picks left.
 * The `training` rows are also the tally of spent picks, so no counter has to be kept in step with
 * them.
 */
#include "training/training.hpp"

#include <fmt/format.h>

#include <string>

#include "engine/development.hpp"
#include "engine/ratings.hpp"
#include "engine/training_picks.hpp"
#include "training/development_factors.hpp"
#include "world/people.hpp"

namespace tp {

namespace {

// The result is pasted into SQL as a column name, so it must come from these fixed tables and
// never from outside text. The index is not checked here: callers compare it with
// rating_set_length first.
std::string_view rating_column(Position position, std::size_t index) {
    return is_pitcher(position) ? kPitchingRatingNames[index] : kHittingRatingNames[index];
}

// The label must be the rating_label text that apply_training_pick stores, not the column name, or
// a repeat would go unnoticed.
Result<bool> rating_trained(Sql& db, std::int64_t player_id, std::int64_t year,
                            std::string_view label) {
    return db.one<bool>(
        "SELECT EXISTS (SELECT 1 FROM training WHERE player_id = ?1 AND year = ?2 AND rating = ?3)",
        player_id, year, std::string(label));
}

Result<DevelopmentFactors> factors_of(Sql& db, std::int64_t program_id,
                                      const TrainingCapacity& capacity) {
    return development_factors(db, program_id, capacity.staff_rating);
}

}  // namespace

Result<TrainingCapacity> training_capacity(Sql& db, std::int64_t program_id) {
    auto ratings = TP_TRY(
        db.all<std::int32_t>("SELECT development FROM coaches WHERE program_id = ?1", program_id));
    TrainingCapacity c;
    c.staff_rating = staff_development(ratings);
    // A negative rating counts as 0, so each coach is worth at least one pick. Coaches rated 60
    // and 24 give 60 / 25 + 1 = 3 and 24 / 25 + 1 = 1, four picks together.
    for (std::int32_t r : ratings)
        c.picks += std::max(r, 0) / 25 + 1;
    return c;
}

// Counts by the program the player belongs to now, since a `training` row holds no program of its
// own.
Result<std::int32_t> training_picks_used(Sql& db, std::int64_t program_id, std::int64_t year) {
    return db.one<std::int32_t>(
        "SELECT COUNT(*) FROM training t JOIN players p ON p.id = t.player_id "
        "WHERE p.program_id = ?1 AND t.year = ?2",
        program_id, year);
}

// The new rating and its `training` row are two separate writes, so the caller's transaction is
// what keeps one from being stored without the other.
Result<std::int32_t> apply_training_pick(Sql& db, std::uint64_t seed, std::int64_t year,
                                         std::int64_t player_id, std::size_t index,
                                         double hitter_factor, double pitcher_factor) {
    using Texts = std::tuple<std::string, std::string>;
    auto [position_text, potential_text] =
        TP_TRY(db.one<Texts>("SELECT position, potential FROM players WHERE id = ?1", player_id));
    const Position position = TP_TRY(stored_position(position_text));
    auto potential = parse_grade(potential_text);
    if (!potential) return std::unexpected(Error::damaged(potential.error()));
    // Has to come before rating_column, which indexes its name table unchecked.
    if (index >= static_cast<std::size_t>(rating_set_length(position)))
        return std::unexpected(Error::fixed("no such rating"));
    const std::string column(rating_column(position, index));
    const auto current = TP_TRY(db.one<std::int32_t>(
        fmt::format("SELECT {} FROM players WHERE id = ?1", column), player_id));

    // The draws are asked for by seed, year, player and rating index; no generator state is handed
    // from one pick to the next.
    auto [u1, u2] = training_draws(seed, year, player_id, index);
    const double factor = is_pitcher(position) ? pitcher_factor : hitter_factor;
    const double raw = raw_training_gain(u1, u2, expected_training_gain(*potential, factor));
    const std::int32_t next = trained_rating(current, raw);
    // Taken from the ratings before and after, not from the raw gain, and the same number is both
    // stored and returned.
    const std::int32_t gain = shown_gain(current, next);

    TP_TRY(db.execute(fmt::format("UPDATE players SET {} = ?1 WHERE id = ?2", column), next,
                      player_id));
    TP_TRY(
        db.execute("INSERT INTO training (player_id, year, rating, gain) VALUES (?1, ?2, ?3, ?4)",
                   player_id, year, std::string(rating_label(position, index)), gain));
    return gain;
}

Result<TrainingView> training_view(Sql& db) {
    GameRow game = TP_TRY(load_game_row(db));
    if (!game.user_program_id) return std::unexpected(Error::fixed("choose a program first"));
    const std::int64_t program = *game.user_program_id;
    TrainingView view;
    // Worked out from the present coaches on each call, so it follows any change of staff.
    view.max = TP_TRY(training_capacity(db, program)).picks;
    using Row = std::tuple<std::int64_t, std::string, std::int32_t>;
    auto rows = TP_TRY((db.all<Row>(
        "SELECT t.player_id, t.rating, t.gain FROM training t JOIN players p ON p.id = t.player_id "
        "WHERE p.program_id = ?1 AND t.year = ?2 ORDER BY t.player_id, t.rating",
        program, game.year)));
    for (auto& [player, rating, gain] : rows)
        view.picks.push_back(TrainingPick{player, std::move(rating), gain});
    // Matches training_picks_used without a second query, because the rows above use the same join
    // and filter.
    view.used = static_cast<std::int32_t>(view.picks.size());
    return view;
}

Result<std::int32_t> train(Db& db, std::int64_t player_id, std::uint64_t rating) {
    GameRow game = TP_TRY(load_game_row(db));
    if (game.phase != Phase::Preseason)
        return std::unexpected(Error::fixed("training picks are made in the preseason"));
    if (!game.user_program_id) return std::unexpected(Error::fixed("choose a program first"));
    const std::int64_t program = *game.user_program_id;
    // The outer optional is empty when no row matches, the inner one when the position is null;
    // both get the same refusal.
    auto position_text = TP_TRY(db.maybe<std::optional<std::string>>(
        "SELECT position FROM players WHERE id = ?1 AND program_id = ?2 AND status = ?3", player_id,
        program, PlayerStatus::Rostered));
    if (!position_text || !*position_text)
        return std::unexpected(Error::fixed("that player isn't on your roster"));
    const Position position = TP_TRY(stored_position(**position_text));
    // Compared at 64 bits before the cast, so a huge value can't shrink into a valid index.
    if (rating >= static_cast<std::uint64_t>(rating_set_length(position)))
        return std::unexpected(Error::fixed("no such rating"));
    const auto index = static_cast<std::size_t>(rating);
    if (TP_TRY(rating_trained(db, player_id, game.year, rating_label(position, index))))
        return std::unexpected(Error::fixed("that rating has already been trained this preseason"));
    const TrainingCapacity capacity = TP_TRY(training_capacity(db, program));
    const std::int32_t used = TP_TRY(training_picks_used(db, program, game.year));
    // Uses >= because the capacity may have dropped below the picks already spent.
    if (used >= capacity.picks) return std::unexpected(Error::fixed("no training picks left"));
    const DevelopmentFactors factors = TP_TRY(factors_of(db, program, capacity));

    Transaction tx = TP_TRY(Transaction::begin(db));
    const std::int32_t gain = TP_TRY(apply_training_pick(db, game.seed, game.year, player_id, index,
                                                         factors.hitters, factors.pitchers));
    TP_TRY(tx.commit());
    return gain;
}

// Without a user program no program is skipped. An error in one program ends the whole run, and
// the caller's transaction decides what becomes of the earlier writes.
Result<void> ai_training_picks(Tx& db, const GameRow& game) {
    auto programs = TP_TRY(db.all<std::int64_t>("SELECT id FROM programs ORDER BY id"));
    for (std::int64_t program : programs) {
        if (game.user_program_id && *game.user_program_id == program) continue;
        const TrainingCapacity capacity = TP_TRY(training_capacity(db, program));
        // The roster query filters on status, so a row with an unexpected one would simply be
        // absent from it; hence the check beforehand.
        TP_TRY(check_player_statuses(db, program));
        std::vector<AiTrainee> trainees;
        {
            // The inner scope ends this statement before the picks below update `players`, the
            // table it reads. Ratings start at column 2, after id and position, so the column
            // order must stay in step with read_ratings.
            Stmt rows =
                TP_TRY(db.prepare("SELECT id, position, contact, power, eye, speed, c_glove, "
                                  "if_glove, of_glove, arm, "
                                  "stamina, fastball, offspeed, control, iq FROM players "
                                  "WHERE program_id = ?1 AND status = ?2 ORDER BY id"));
            TP_TRY(rows.bind(program, PlayerStatus::Rostered));
            while (TP_TRY(rows.step())) {
                const auto id = TP_TRY(rows.get<std::int64_t>(0));
                const Position position = TP_TRY(stored_position(TP_TRY(rows.get<std::string>(1))));
                auto points = TP_TRY(read_ratings(rows, 2, position));
                trainees.push_back(AiTrainee{id, position, overall_rating(position, points)});
            }
        }
        const DevelopmentFactors factors = TP_TRY(factors_of(db, program, capacity));
        // Chosen in one go from ratings read before the first pick; a program without coaches
        // passes 0 picks.
        for (auto [player, index] : choose_ai_picks(trainees, capacity.picks))
            TP_TRY(apply_training_pick(db, game.seed, game.year, player, index, factors.hitters,
                                       factors.pitchers));
    }
    return {};
}

json::Value training_view_json(const TrainingView& view) {
    json::Value out = json::Object{};
    out.add("used", view.used);
    out.add("max", view.max);
    json::Array picks;
    for (const TrainingPick& p : view.picks) {
        json::Value pick = json::Object{};
        pick.add("player_id", p.player_id);
        pick.add("rating", p.rating);
        pick.add("gain", p.gain);
        picks.push_back(std::move(pick));
    }
    out.add("picks", std::move(picks));
    return out;
}

Result<json::Value> training_command(OpenSave& save) {
    return training_view_json(TP_TRY(training_view(save.conn)));
}

Result<json::Value> train_command(OpenSave& save, std::int64_t player_id, std::uint64_t rating) {
    return json::Value(TP_TRY(train(save.conn, player_id, rating)));
}

// Strictly less, so the rows of `year` itself stay.
Result<void> prune_past_training(Tx& tx, std::int64_t year) {
    return tx.execute("DELETE FROM training WHERE year < ?1", year);
}

}  // namespace tp
