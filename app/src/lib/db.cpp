// The connection, its statement cache, transactions and the backup copy.
#include "lib/db.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/unicode.hpp"
#include "lib/save_cache.hpp"

namespace tp {

namespace db_detail {

struct Connection {
    sqlite3* db = nullptr;
    // Idle prepared statements, most recently used first.
    std::vector<std::pair<std::string, sqlite3_stmt*>> idle;
    // Statements still to run before the injected failure; 0 when disarmed.
    std::uint64_t fail_countdown = 0;
    // The arming of the opened-connection seam this connection counts for;
    // 0 when it was opened with the seam disarmed.
    std::uint64_t opened_arming = 0;
    std::uint64_t serial = 0;
    // Dropped with the connection: a save closed leaves nothing behind.
    std::unique_ptr<SaveCache> cache = std::make_unique<SaveCache>();

    ~Connection() {
        for (auto& [sql, stmt] : idle)
            sqlite3_finalize(stmt);
        if (db) sqlite3_close_v2(db);
    }

    Error error() const { return Error::database(sqlite3_errmsg(db)); }

    Error error(int code) const {
        // A step's own code can differ from the connection's last message
        // when the failure came from somewhere else (the backup, say).
        if (sqlite3_extended_errcode(db) == code || sqlite3_errcode(db) == (code & 0xff))
            return error();
        return Error::database(sqlite3_errstr(code));
    }

    // Counts one statement against an armed failure.
    bool injected_failure() {
        if (opened_arming != 0 && opened_injected_failure(opened_arming)) return true;
        if (fail_countdown == 0) return false;
        return --fail_countdown == 0;
    }

    static bool opened_injected_failure(std::uint64_t arming);

    void give_back(std::string sql, sqlite3_stmt* stmt) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        idle.insert(idle.begin(), {std::move(sql), stmt});
        if (idle.size() > static_cast<std::size_t>(kStatementCacheSize)) {
            sqlite3_finalize(idle.back().second);
            idle.pop_back();
        }
    }
};

// The seam over the connections opened while it is armed: one count for
// all of them, under a lock since a command may open them on any thread.
namespace {
std::mutex g_opened_seam;
std::uint64_t g_opened_countdown = 0;
std::uint64_t g_opened_arming = 0;
thread_local std::uint64_t t_commits = 0;

// SQLite's own checkpoint threshold, which a log hook of ours replaces.
constexpr int kAutoCheckpointPages = 1000;

// Called after each commit that wrote pages to the log: a commit that
// changed nothing writes none, so it does not count.
int count_commit(void*, sqlite3* db, const char* schema, int pages) {
    ++t_commits;
    if (pages >= kAutoCheckpointPages) sqlite3_wal_checkpoint(db, schema);
    return SQLITE_OK;
}
}  // namespace

bool Connection::opened_injected_failure(std::uint64_t arming) {
    std::lock_guard lock(g_opened_seam);
    if (arming != g_opened_arming || g_opened_countdown == 0) return false;
    return --g_opened_countdown == 0;
}

}  // namespace db_detail

namespace {

Error injected() {
    return Error::database("disk I/O error (injected)");
}

const char* type_word(int type) {
    switch (type) {
        case SQLITE_NULL:
            return "a null";
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real";
        case SQLITE_TEXT:
            return "a text";
        default:
            return "a blob";
    }
}

}  // namespace

// ---- Stmt -------------------------------------------------------------------

Stmt::Stmt(Stmt&& other) noexcept
    : conn_(other.conn_),
      stmt_(other.stmt_),
      sql_(std::move(other.sql_)),
      started_(other.started_) {
    other.stmt_ = nullptr;
}

Stmt::~Stmt() {
    if (stmt_) conn_->give_back(std::move(sql_), stmt_);
}

Result<void> Stmt::bind_one(int i, std::int64_t v) {
    if (sqlite3_bind_int64(stmt_, i, v) != SQLITE_OK) return std::unexpected(conn_->error());
    return {};
}

Result<void> Stmt::bind_one(int i, double v) {
    if (sqlite3_bind_double(stmt_, i, v) != SQLITE_OK) return std::unexpected(conn_->error());
    return {};
}

Result<void> Stmt::bind_one(int i, std::string_view v) {
    // SQLite binds a null pointer as NULL; an empty view may have one.
    if (sqlite3_bind_text64(stmt_, i, v.data() ? v.data() : "", v.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK)
        return std::unexpected(conn_->error());
    return {};
}

Result<void> Stmt::bind_one(int i, std::nullopt_t) {
    if (sqlite3_bind_null(stmt_, i) != SQLITE_OK) return std::unexpected(conn_->error());
    return {};
}

Result<void> Stmt::bind_one(int i, const std::vector<std::uint8_t>& blob) {
    if (blob.empty()) {
        if (sqlite3_bind_zeroblob64(stmt_, i, 0) != SQLITE_OK)
            return std::unexpected(conn_->error());
        return {};
    }
    if (sqlite3_bind_blob64(stmt_, i, blob.data(), blob.size(), SQLITE_TRANSIENT) != SQLITE_OK)
        return std::unexpected(conn_->error());
    return {};
}

Result<void> Stmt::bind_one(int i, const StoredValue& v) {
    return std::visit([&](const auto& held) { return bind_one(i, held); }, v);
}

Result<void> Stmt::bind_stored(std::span<const StoredValue> values) {
    const int wanted = sqlite3_bind_parameter_count(stmt_);
    if (std::cmp_not_equal(values.size(), wanted))
        return std::unexpected(Error::database(fmt::format(
            "Invalid parameter count: {} values for {} parameters", values.size(), wanted)));
    for (std::size_t i = 0; i < values.size(); ++i)
        TP_TRY(bind_one(static_cast<int>(i) + 1, values[i]));
    return {};
}

int Stmt::column_count() const {
    return sqlite3_column_count(stmt_);
}

std::string Stmt::column_name(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? std::string(name) : std::string();
}

Result<StoredValue> Stmt::stored(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_NULL:
            return StoredValue(std::nullopt);
        case SQLITE_INTEGER:
            return StoredValue(sqlite3_column_int64(stmt_, column));
        case SQLITE_FLOAT:
            return StoredValue(sqlite3_column_double(stmt_, column));
        case SQLITE_TEXT: {
            std::string text = TP_TRY(get<std::string>(column));
            if (!is_valid_utf8(text))
                return std::unexpected(stored_value_error(column, "text that is not UTF-8"));
            return StoredValue(std::move(text));
        }
        default:
            return StoredValue(TP_TRY(get<std::vector<std::uint8_t>>(column)));
    }
}

Result<bool> Stmt::step() {
    if (!started_) {
        started_ = true;
        if (conn_->injected_failure()) return std::unexpected(injected());
    }
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Error e = conn_->error(rc);
    sqlite3_reset(stmt_);
    return std::unexpected(std::move(e));
}

Result<void> Stmt::run() {
    while (TP_TRY(step())) {
    }
    return {};
}

void Stmt::reset() {
    // A failed step has already answered its error; reset repeats it.
    sqlite3_reset(stmt_);
    started_ = false;
}

// A value read from the save that the reader cannot take is damage to the
// save: named by its table and column, or by the column's name when the
// statement computed it (a sum over damaged rows, say).
Error Stmt::stored_value_error(int column, std::string_view holds) const {
    const char* table = sqlite3_column_table_name(stmt_, column);
    const char* origin = sqlite3_column_origin_name(stmt_, column);
    if (table && origin) return Error::damaged(fmt::format("{}.{} holds {}", table, origin, holds));
    // A named result column by its name; an expression is not worth quoting.
    const std::string_view name =
        sqlite3_column_name(stmt_, column) ? sqlite3_column_name(stmt_, column) : "";
    const bool plain = !name.empty() && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
    return Error::damaged(fmt::format("{} holds {}", plain ? name : "a computed column", holds));
}

Error Stmt::missing_row_error() const {
    // Named by the first column read straight from a table.
    for (int column = 0; column < sqlite3_column_count(stmt_); ++column)
        if (const char* table = sqlite3_column_table_name(stmt_, column))
            return Error::damaged(fmt::format("missing a row of {}", table));
    return Error::damaged("missing a row");
}

Error Stmt::column_type_error(int column) const {
    return stored_value_error(
        column, fmt::format("{} value", type_word(sqlite3_column_type(stmt_, column))));
}

Error Stmt::integer_refused(int column) const {
    // As a column read has always failed (a column past the row reads NULL).
    if (column < 0 || column >= sqlite3_column_count(stmt_))
        return Error::database(fmt::format("Invalid column index: {}", column));
    return column_type_error(column);
}

Result<std::string_view> Stmt::get_text(int column) const {
    // One call for the row's value, as for a number: the whole register's
    // names are read at once.
    sqlite3_value* value = sqlite3_column_value(stmt_, column);
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::unexpected(column_type_error(column));
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value)));
}

// ---- Db ---------------------------------------------------------------------

Db::Db(std::unique_ptr<db_detail::Connection> conn) : Sql(conn.get()), owned_(std::move(conn)) {}
Db::Db(Db&& other) noexcept : Sql(other.conn_), owned_(std::move(other.owned_)) {
    other.conn_ = nullptr;
}
Db& Db::operator=(Db&& other) noexcept {
    owned_ = std::move(other.owned_);
    conn_ = other.conn_;
    other.conn_ = nullptr;
    return *this;
}
Db::~Db() = default;

Result<Db> Db::open(const std::filesystem::path& path, OpenMode mode) {
    int flags = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY
                                           : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                                 SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    // The settings hold only when made before the library starts, so at the
    // first open. No count of the library's memory: nothing reads it, and
    // keeping it takes a process-wide lock on every allocation. A statement's
    // undo copies stay in memory up to 4 MB: spilled past 64 KB, a season
    // close's statements wrote tens of thousands of pages to a temporary
    // file. The library takes the memory in blocks of the bound, and a
    // statement that rewrites a whole table still spills past it.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, 4 << 20);
        return true;
    }();
    (void)configured;
    auto conn = std::make_unique<db_detail::Connection>();
    int rc = sqlite3_open_v2(path.c_str(), &conn->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        Error e = conn->db ? conn->error() : Error::database(sqlite3_errstr(rc));
        return std::unexpected(std::move(e));
    }
    static std::atomic<std::uint64_t> opened{0};
    conn->serial = ++opened;
    {
        std::lock_guard lock(db_detail::g_opened_seam);
        if (db_detail::g_opened_countdown != 0) conn->opened_arming = db_detail::g_opened_arming;
    }
    sqlite3_wal_hook(conn->db, db_detail::count_commit, nullptr);
    sqlite3_extended_result_codes(conn->db, 1);
    sqlite3_busy_timeout(conn->db, kBusyTimeoutMs);
    return Db(std::move(conn));
}

Result<Db> Db::open_memory() {
    return open(":memory:", OpenMode::ReadWrite);
}

sqlite3* Sql::handle() const {
    return conn_->db;
}

Result<void> Sql::exec(std::string_view sql) {
    if (conn_->injected_failure()) return std::unexpected(injected());
    std::string text(sql);
    char* message = nullptr;
    int rc = sqlite3_exec(conn_->db, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        Error e = Error::database(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        return std::unexpected(std::move(e));
    }
    return {};
}

Result<Stmt> Sql::prepare(std::string_view sql) {
    auto& idle = conn_->idle;
    auto it = std::find_if(idle.begin(), idle.end(), [&](const auto& e) { return e.first == sql; });
    if (it != idle.end()) {
        Stmt s(conn_, it->second, std::move(it->first));
        idle.erase(it);
        return s;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(conn_->db, sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) return std::unexpected(conn_->error());
    if (!stmt) return std::unexpected(Error::database("not an SQL statement"));
    return Stmt(conn_, stmt, std::string(sql));
}

std::int64_t Sql::last_insert_rowid() const {
    return sqlite3_last_insert_rowid(conn_->db);
}
std::int64_t Sql::changes() const {
    return sqlite3_changes64(conn_->db);
}
std::int64_t Sql::total_changes() const {
    return sqlite3_total_changes64(conn_->db);
}
std::uint64_t Sql::serial() const {
    return conn_->serial;
}
Result<SaveStamp> save_stamp(Sql& db) {
    return SaveStamp{db.serial(), db.total_changes(),
                     TP_TRY(db.one<std::int64_t>("PRAGMA data_version"))};
}

namespace {

// The connection behind any statements: a protected member, reached as a
// class of their own may reach it.
struct ConnectionOf : Sql {
    static db_detail::Connection* of(Sql& db) { return db.*(&ConnectionOf::conn_); }
};

}  // namespace

SaveCache& save_cache(Sql& db) {
    return *ConnectionOf::of(db)->cache;
}

bool Sql::in_transaction() const {
    return sqlite3_get_autocommit(conn_->db) == 0;
}

void Sql::fail_statement(std::uint64_t nth) {
    conn_->fail_countdown = nth;
}

std::uint64_t fail_opened_statement(std::uint64_t nth) {
    std::lock_guard lock(db_detail::g_opened_seam);
    const std::uint64_t left = db_detail::g_opened_countdown;
    db_detail::g_opened_countdown = nth;
    ++db_detail::g_opened_arming;
    return left;
}

std::uint64_t commits_on_this_thread() {
    return db_detail::t_commits;
}

Result<Db> Db::backup_to_memory(std::chrono::milliseconds busy_limit) const {
    Db copy = TP_TRY(open_memory());
    sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", conn_->db, "main");
    if (!backup) return std::unexpected(copy.conn_->error());
    auto busy_since = std::chrono::steady_clock::now();
    int rc = SQLITE_OK;
    for (;;) {
        rc = sqlite3_backup_step(backup, 256);
        if (rc == SQLITE_DONE) break;
        if (rc == SQLITE_OK) {
            busy_since = std::chrono::steady_clock::now();
        } else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // Another connection holds the file; wait for it, but not forever.
            if (std::chrono::steady_clock::now() - busy_since > busy_limit) break;
        } else {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) return std::unexpected(Error::database(sqlite3_errstr(rc)));
    return copy;
}

// ---- Transaction --------------------------------------------------------------

Result<Transaction> Transaction::begin(Db& db) {
    TP_TRY(db.exec("BEGIN DEFERRED"));
    return Transaction(&db);
}

Result<void> Transaction::commit() {
    Db* db = db_;
    auto r = db->exec("COMMIT");
    if (r) db_ = nullptr;  // on failure the destructor rolls back
    return r;
}

Transaction::~Transaction() {
    // Straight to SQLite: a rollback must not be subject to injected failures.
    if (db_ && db_->in_transaction())
        sqlite3_exec(db_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// ---- Savepoint ----------------------------------------------------------------

// Savepoints of one name nest: each release or rollback takes the newest.
Result<Savepoint> Savepoint::begin(Tx& tx) {
    TP_TRY(tx.exec("SAVEPOINT nested"));
    return Savepoint(tx.conn_);
}

Result<void> Savepoint::release() {
    auto r = tx_.exec("RELEASE nested");
    if (r) open_ = false;  // on failure the destructor rolls back
    return r;
}

Savepoint::~Savepoint() {
    // Undo the part, then drop the savepoint; the outer transaction goes on.
    if (open_ && tx_.in_transaction())
        sqlite3_exec(tx_.handle(), "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
}

}  // namespace tp
