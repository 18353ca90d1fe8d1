// Save files: naming, creating, opening, listing, closing and deleting.
#include "year/saves.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <tuple>

#include "engine/rng.hpp"
#include "engine/unicode.hpp"
#include "engine/universe/universe_check.hpp"
#include "engine/world/tiers.hpp"
#include "lib/log.hpp"
#include "lib/quoted.hpp"
#include "platform/data_dir.hpp"
#include "platform/files.hpp"
#include "recruiting/week/warm_up.hpp"
#include "stats/open_year_sums.hpp"
#include "store/rules.hpp"
#include "store/save_db.hpp"
#include "store/universe_json.hpp"
#include "world/world.hpp"
#include "year/repairs.hpp"

namespace tp {
namespace {

constexpr std::string_view kCloseBeforeDeleting = "close this save before deleting it";

// "<file>-wal" and "<file>-shm": the companions SQLite keeps beside a save.
fs::path companion(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

// Removes a file that may be absent; anything else that stops it is an error.
Result<void> remove_if_present(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return std::unexpected(Error::file(ec));
    return {};
}

bool entry_exists(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    return !ec && status.type() != fs::file_type::not_found;
}

// A save being created lives under ".<id>.creating-<pid>-<n>": hidden, and
// never ending in ".sqlite", so no listing shows it, no id opens it and it
// blocks no name. Only a complete save is renamed to its own name.
constexpr std::string_view kCreatingMark = ".creating-";

// The longest save id: its file, the hidden one it is built in and their
// journals must keep within a file name's 255 bytes.
constexpr std::size_t kMaxSaveIdBytes = 120;
constexpr std::string_view kSaveNameTooLong = "save name is too long";

fs::path creation_path(const fs::path& folder, std::string_view id) {
    static std::atomic<unsigned> counter{0};
    return folder / fmt::format(".{}{}{}-{}", id, kCreatingMark, ::getpid(), counter.fetch_add(1));
}

// Placing a finished save under its name is one step at a time, so two
// creations of one name in this process cannot both take it.
std::mutex g_placing;

// A save file and everything SQLite may keep beside it.
void remove_save_file_set(const fs::path& file) {
    for (std::string_view suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        fs::remove(companion(file, suffix), ignored);
    }
}

// Writes the new save's log back into its file and closes the connection,
// so that the one file holds the whole save and can be renamed alone.
Result<void> close_into_one_file(Db db, const fs::path& file) {
    using Checkpoint = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    const auto [busy, logged, copied] =
        TP_TRY(db.one<Checkpoint>("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (busy != 0 || logged != copied)
        return std::unexpected(Error::database("the new save's log could not be written back"));
    { Db closing = std::move(db); }
    // Closing the last connection removes an empty log; a log with pages in
    // it would hold part of the save, and the save must not move without it.
    std::error_code ec;
    const auto log_size = fs::file_size(companion(file, "-wal"), ec);
    if (!ec && log_size > 0)
        return std::unexpected(Error::database("the new save's log could not be written back"));
    TP_TRY(remove_if_present(companion(file, "-wal")));
    TP_TRY(remove_if_present(companion(file, "-shm")));
    return {};
}

// Gives the complete save at `built` its name, unless a save took the name
// meanwhile.
Result<void> place_new_save(const fs::path& built, const fs::path& path, std::string_view name) {
    std::lock_guard lock(g_placing);
    if (entry_exists(path)) return std::unexpected(Error::save_exists(std::string(name)));
    // A log left by a deleted save of this name must not replay into the new file.
    TP_TRY(remove_if_present(companion(path, "-wal")));
    TP_TRY(remove_if_present(companion(path, "-shm")));
    if (auto moved = rename_no_replace(built, path); !moved) {
        if (moved.error() == EEXIST) return std::unexpected(Error::save_exists(std::string(name)));
        return std::unexpected(
            Error::file(std::error_code(moved.error(), std::generic_category())));
    }
    return {};
}

std::int64_t unix_seconds(fs::file_time_type t) {
    const auto sys = std::chrono::file_clock::to_sys(t);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
    return std::max<std::int64_t>(seconds, 0);
}

// Both halves of opening and creating: the season steps every open save
// reaches, then the record it answers with.
Result<GameState> finish_preparing(Db& db, std::string_view id) {
    TP_TRY(repair_save(db));
    TP_TRY(ensure_year_made(db));
    return load_game_state(id, db);
}

Result<void> write_world(Db& db, std::uint64_t seed, const Universe& universe, const Rules& rules) {
    if (rules.promotion == 0) {
        TP_TRY(create_world(db, seed, kFirstYear, universe));
    } else {
        const Universe tiered = tier_programs(universe);
        TP_TRY(create_world(db, seed, kFirstYear, tiered));
        TP_TRY(set_conference_tiers(db, tiered.conferences));
    }
    // Still under the hidden name: a creation stopped here leaves no save.
    return warm_up_world(db, seed, kFirstYear);
}

}  // namespace

std::optional<std::string> save_id_of(std::string_view name) {
    return folder_name(name);
}

Result<fs::path> saves_folder() {
    const auto dir = data_dir();
    if (!dir) return std::unexpected(Error::file("unknown path"));
    return *dir / "saves";
}

fs::path save_path(const fs::path& folder, std::string_view id) {
    return folder / (std::string(id) + std::string(kSaveExtension));
}

Result<std::vector<SaveFile>> save_files(const fs::path& folder) {
    std::error_code ec;
    (void)fs::status(folder, ec);
    if (ec) return std::vector<SaveFile>{};
    fs::directory_iterator it(folder, ec);
    if (ec) return std::unexpected(Error::file(ec));
    std::vector<SaveFile> out;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return std::unexpected(Error::file(ec));
        const fs::path& path = it->path();
        const std::string file = path.filename().string();
        if (file.size() <= kSaveExtension.size() || !file.ends_with(kSaveExtension)) continue;
        std::string stem = file.substr(0, file.size() - kSaveExtension.size());
        if (!is_valid_utf8(stem)) continue;
        out.push_back({std::move(stem), path});
    }
    if (ec) return std::unexpected(Error::file(ec));
    return out;
}

Result<Db> open_save_read_only(const fs::path& path) {
    return Db::open(path, OpenMode::ReadOnly);
}

Result<bool> has_column(Sql& db, std::string_view table, std::string_view column) {
    const auto row = TP_TRY(db.maybe<std::int64_t>(
        fmt::format("SELECT 1 FROM pragma_table_info('{}') WHERE name = ?1", table), column));
    return row.has_value();
}

std::uint64_t save_seed_from_clock(std::uint64_t nanos_low, std::uint64_t nanos_high) {
    return seed_hash({nanos_low, nanos_high});
}

std::optional<std::uint64_t> fixed_save_seed(const char* text) {
    if (!text || !*text) return std::nullopt;
    const std::string_view digits(text);
    std::uint64_t seed = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return seed;
}

std::uint64_t new_save_seed() {
    // The browser journeys fix the seed, so that every run draws the same
    // names and a layout a long name breaks breaks again.
    if (const auto fixed = fixed_save_seed(std::getenv("TP_SAVE_SEED"))) return *fixed;
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
    // The clock counts in 64 bits, so the high half of the 128-bit count is 0.
    return save_seed_from_clock(nanos > 0 ? static_cast<std::uint64_t>(nanos) : 0, 0);
}

Result<void> set_conference_tiers(Sql& db, const std::vector<Conference>& tiers) {
    for (std::size_t i = 0; i < tiers.size(); ++i)
        TP_TRY(db.execute("UPDATE conferences SET tier = ?1 WHERE abbrev = ?2",
                          static_cast<std::int64_t>(i + 1), tiers[i].abbrev));
    return {};
}

Result<PreparedSave> prepare_new_save(const fs::path& folder, std::string_view name,
                                      const Universe& universe, const Rules& rules,
                                      std::optional<std::uint64_t> seed,
                                      std::uint64_t fail_statement) {
    if (auto ok = validate_universe(universe); !ok)
        return std::unexpected(Error::message(display_problem(ok.error())));
    if (auto problem = validate_league_rules(rules, universe.programs.size()))
        return std::unexpected(Error::message(*problem));
    const std::string trimmed(trim_white_space(name));
    const auto id = save_id_of(trimmed);
    if (!id) return std::unexpected(Error::bad_save_name());
    if (id->size() > kMaxSaveIdBytes) return std::unexpected(Error::fixed(kSaveNameTooLong));
    const fs::path path = save_path(folder, *id);
    if (entry_exists(path)) return std::unexpected(Error::save_exists(json::quoted_name(trimmed)));

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return std::unexpected(Error::file(ec));

    // Every step runs on the hidden file; whatever stops them, the file
    // goes again and the name stays free.
    const fs::path built = creation_path(folder, *id);
    auto build = [&]() -> Result<GameState> {
        Db db = TP_TRY(open_save_connection(built));
        db.fail_statement(fail_statement);
        const std::uint64_t save_seed = seed ? *seed : new_save_seed();
        TP_TRY(
            db.execute("INSERT INTO game (id, name, seed, created_at, year, phase)\n"
                       "VALUES (1, ?1, ?2, datetime('now'), ?3, ?4)",
                       trimmed, std::bit_cast<std::int64_t>(save_seed), kFirstYear,
                       phase_text(Phase::Preseason)));
        {
            Transaction tx = TP_TRY(Transaction::begin(db));
            TP_TRY(store_rules(tx.writes(), rules));
            TP_TRY(tx.commit());
        }
        TP_TRY(write_world(db, save_seed, universe, rules));
        GameState state = TP_TRY(finish_preparing(db, *id));
        TP_TRY(close_into_one_file(std::move(db), built));
        return state;
    };
    auto state = build();
    if (state) {
        if (auto placed = place_new_save(built, path, trimmed); !placed)
            state = std::unexpected(std::move(placed.error()));
    }
    if (!state) {
        remove_save_file_set(built);
        return std::unexpected(std::move(state.error()));
    }
    // The save is complete under its name, but it is the user's only once it
    // is open: a connection that cannot be had takes the save away again, so
    // the error leaves no save behind and the name free for a second try.
    auto db = open_save_connection(path);
    if (!db) {
        remove_save_file_set(path);
        return std::unexpected(std::move(db.error()));
    }
    return PreparedSave{OpenSave{*id, std::move(*db)}, std::move(*state)};
}

void remove_creation_leftovers(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (!file.starts_with('.') || file.find(kCreatingMark) == std::string::npos) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
}

Result<PreparedSave> prepare_open_save(const fs::path& folder, std::string_view id) {
    const fs::path path = save_path(folder, id);
    // Only ids in save-id form name a file, so none reaches outside the folder.
    std::error_code ec;
    // The full path, with the sent id cut so that a refusal never echoes a
    // text of any length.
    if (save_id_of(id) != id || !fs::is_regular_file(path, ec))
        return std::unexpected(Error::damaged(
            fmt::format("{} not found", save_path(folder, json::quoted_name(id)).string())));
    auto attempt = [&]() -> Result<PreparedSave> {
        Db db = TP_TRY(open_save_connection(path));
        GameState state = TP_TRY(finish_preparing(db, id));
        // The checks read megabytes of pages no screen reads next: handed
        // back, their memory serves the first page instead of fresh memory.
        sqlite3_db_release_memory(db.handle());
        return PreparedSave{OpenSave{std::string(id), std::move(db)}, std::move(state)};
    };
    const std::uint64_t commits = commits_on_this_thread();
    auto prepared = attempt();
    if (prepared || commits_on_this_thread() == commits) return prepared;
    // A repair or a migration stored its work before a later step failed.
    // The steps find only what is still missing, so one more attempt
    // completes the save rather than answering a failure for a changed file.
    app_log(fmt::format("open_save {}: {}; opening it again on what was stored", id,
                        prepared.error().text()));
    return attempt();
}

Result<std::vector<SaveSummary>> list_saves(const fs::path& folder) {
    std::vector<SaveSummary> out;
    for (const SaveFile& file : TP_TRY(save_files(folder))) {
        std::error_code ec;
        const fs::file_time_type written = fs::last_write_time(file.path, ec);
        if (ec) return std::unexpected(Error::file(ec));
        Db db = TP_TRY(open_save_read_only(file.path));
        const bool with_universe = TP_TRY(has_column(db, "game", "universe"));
        using Row = std::tuple<std::string, std::int64_t, std::string, std::optional<std::string>,
                               std::optional<std::string>, std::optional<std::string>,
                               std::optional<std::string>>;
        auto [name, year, phase_name, school, nickname, conference, universe] = TP_TRY(db.one<Row>(
            fmt::format("SELECT g.name, g.year, g.phase, p.school, p.nickname, c.name, {}\n"
                        "FROM game g\n"
                        "LEFT JOIN programs p ON p.id = g.user_program_id\n"
                        "LEFT JOIN conferences c ON c.id = p.conference_id\n"
                        "WHERE g.id = 1",
                        with_universe ? "g.universe" : "NULL")));
        const auto phase = parse_phase(phase_name);
        if (!phase) return std::unexpected(Error::damaged(phase.error()));
        out.push_back({file.id, std::move(name), year, *phase, std::move(school),
                       std::move(nickname), std::move(conference), std::move(universe),
                       unix_seconds(written)});
    }
    std::stable_sort(out.begin(), out.end(), [](const SaveSummary& a, const SaveSummary& b) {
        return a.last_played > b.last_played;
    });
    return out;
}

json::Value save_summary_json(const SaveSummary& s) {
    json::Value v = json::Object{};
    v.add("id", s.id);
    v.add("name", s.name);
    v.add("year", s.year);
    v.add("phase", phase_text(s.phase));
    v.add("school", s.school);
    v.add("nickname", s.nickname);
    v.add("conference", s.conference);
    v.add("universe", s.universe);
    v.add("last_played", s.last_played);
    return v;
}

Result<void> delete_save_files(const fs::path& folder, std::string_view id) {
    if (save_id_of(id) != id) return std::unexpected(Error::bad_save_name());
    const fs::path path = save_path(folder, id);
    std::error_code ec;
    // Only the file itself: a folder of that name is not a save to remove.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec) return std::unexpected(Error::file(ec));
    if (status.type() == fs::file_type::directory)
        return std::unexpected(Error::file(std::make_error_code(std::errc::is_a_directory)));
    if (!fs::remove(path, ec) || ec)
        return std::unexpected(
            Error::file(ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory)));
    TP_TRY(remove_if_present(companion(path, "-wal")));
    TP_TRY(remove_if_present(companion(path, "-shm")));
    return {};
}

// ---- Commands ----------------------------------------------------------------

namespace {

// What the reads and sims summed of the open year is kept for the next
// opening of the save about to close; one that cannot take it closes all
// the same, and its next first read sums those lines again.
void keep_before_closing(Session& session) {
    auto hold = session.hold();
    if (OpenSave* open = hold.save()) (void)keep_open_year_sums(open->conn);
}

}  // namespace

Result<json::Value> create_save_command(Session& session, std::string name,
                                        std::optional<Universe> universe,
                                        std::optional<Rules> rules) {
    const fs::path folder = TP_TRY(saves_folder());
    const Universe chosen = universe ? std::move(*universe) : default_universe();
    keep_before_closing(session);
    PreparedSave prepared = TP_TRY(prepare_new_save(folder, name, chosen, rules.value_or(Rules{})));
    json::Value answer = game_state_json(prepared.state);
    session.hold().install(std::move(prepared.save));
    return answer;
}

Result<json::Value> open_save_command(Session& session, std::string id) {
    const fs::path folder = TP_TRY(saves_folder());
    keep_before_closing(session);
    PreparedSave prepared = TP_TRY(prepare_open_save(folder, id));
    json::Value answer = game_state_json(prepared.state);
    session.hold().install(std::move(prepared.save));
    return answer;
}

Result<json::Value> list_saves_command() {
    json::Array out;
    for (const SaveSummary& s : TP_TRY(list_saves(TP_TRY(saves_folder()))))
        out.push_back(save_summary_json(s));
    return json::Value(std::move(out));
}

Result<json::Value> close_save_command(Session& session) {
    keep_before_closing(session);
    session.hold().drop();
    return json::Value(nullptr);
}

Result<json::Value> delete_save_command(Session& session, std::string id) {
    {
        auto hold = session.hold();
        if (const OpenSave* open = hold.save(); open && open->save_id == id)
            return std::unexpected(Error::fixed(kCloseBeforeDeleting));
    }
    TP_TRY(delete_save_files(TP_TRY(saves_folder()), id));
    return json::Value(nullptr);
}

}  // namespace tp
