// A thin SQLite layer for the save files: one connection with a small cache
// of prepared statements keyed by their SQL, typed binds and reads that fail
// as damage to the save (a missing row, a mistyped or out-of-range stored
// value), "BEGIN DEFERRED" transactions that roll back unless committed, and
// the online backup into an in-memory copy. What the schema holds and which
// pragmas a save needs belong to the save code, not here.
#pragma once

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/error.hpp"

namespace tp {

enum class OpenMode : std::uint8_t {
    ReadWrite,  // read-write, create, URI names, no connection mutex
    ReadOnly,
};

// Idle statements kept per connection: enough for a step's loop over every
// program, which cycles through a few dozen, to find each one prepared.
inline constexpr int kStatementCacheSize = 64;
inline constexpr int kBusyTimeoutMs = 5000;

namespace db_detail {
struct Connection;
}

// One stored value with its storage class, for copying rows whole between
// databases: NULL, integer, real, text or blob.
using StoredValue =
    std::variant<std::nullopt_t, std::int64_t, double, std::string, std::vector<std::uint8_t>>;

// A prepared statement borrowed from its connection's cache. It goes back to
// the cache, reset and unbound, when it is destroyed; it must not outlive
// the connection.
class Stmt {
  public:
    Stmt(Stmt&& other) noexcept;
    Stmt& operator=(Stmt&&) = delete;
    ~Stmt();

    // Binds the arguments to the parameters 1, 2, ... in order.
    template <class... A>
    Result<void> bind(const A&... args) {
        int index = 0;
        Result<void> r;
        ((r ? (r = bind_one(++index, args), 0) : 0), ...);
        return r;
    }

    // Binds the arguments to the parameters first, first + 1, ... in order:
    // one row of a statement that inserts several.
    template <class... A>
    Result<void> bind_from(int first, const A&... args) {
        int index = first - 1;
        Result<void> r;
        ((r ? (r = bind_one(++index, args), 0) : 0), ...);
        return r;
    }

    // Runs one step: true when a row is ready, false when the statement is done.
    Result<bool> step();
    // Steps until the statement is done.
    Result<void> run();
    // Back to its start with its bindings kept, to run again: a statement
    // that writes many rows binds and runs once per row.
    void reset();

    // The column's value. NULL reads only into an optional; an integer out of
    // the target's range, a value of another storage class and, for an enum
    // read from its stored word, a word outside its set fail.
    template <class T>
    Result<T> get(int column) const;

    // The current row as T: a scalar from column 0, or a tuple of columns.
    template <class T>
    Result<T> row() const;

    // The error of a row the statement should have found: the save is
    // damaged, named by the table of the first column where it has one.
    Error missing_row_error() const;

    int column_count() const;
    std::string column_name(int column) const;
    // The column's value in its own storage class; text must be valid UTF-8.
    Result<StoredValue> stored(int column) const;
    // Binds the values to the parameters 1 to n; their number must match.
    Result<void> bind_stored(std::span<const StoredValue> values);

    sqlite3_stmt* handle() const { return stmt_; }

  private:
    friend class Sql;
    Stmt(db_detail::Connection* conn, sqlite3_stmt* stmt, std::string sql)
        : conn_(conn), stmt_(stmt), sql_(std::move(sql)) {}

    Result<void> bind_one(int i, std::int64_t v);
    Result<void> bind_one(int i, int v) { return bind_one(i, std::int64_t{v}); }
    Result<void> bind_one(int i, unsigned v) { return bind_one(i, std::int64_t{v}); }
    Result<void> bind_one(int i, bool v) { return bind_one(i, std::int64_t{v ? 1 : 0}); }
    Result<void> bind_one(int i, double v);
    Result<void> bind_one(int i, std::string_view v);
    Result<void> bind_one(int i, const std::string& v) { return bind_one(i, std::string_view(v)); }
    Result<void> bind_one(int i, const char* v) { return bind_one(i, std::string_view(v)); }
    Result<void> bind_one(int i, std::nullopt_t);
    Result<void> bind_one(int i, const std::vector<std::uint8_t>& blob);
    Result<void> bind_one(int i, const StoredValue& v);
    // An enum binds its stored word, through the enum's own `to_stored_text`.
    template <class T>
    requires std::is_enum_v<T> Result<void> bind_one(int i, T v) {
        return bind_one(i, std::string_view(to_stored_text(v)));
    }
    template <class T>
    Result<void> bind_one(int i, const std::optional<T>& v) {
        if (!v) return bind_one(i, std::nullopt);
        return bind_one(i, *v);
    }

    Error column_type_error(int column) const;
    Error stored_value_error(int column, std::string_view holds) const;
    // Inline where the value is a whole number, as nearly every one read is:
    // a season close reads millions of counts.
    Result<std::int64_t> get_integer(int column) const {
        sqlite3_value* value = sqlite3_column_value(stmt_, column);
        if (sqlite3_value_type(value) == SQLITE_INTEGER) [[likely]]
            return sqlite3_value_int64(value);
        return std::unexpected(integer_refused(column));
    }
    Error integer_refused(int column) const;
    Result<std::string_view> get_text(int column) const;
    template <class Tuple, std::size_t... I>
    Result<Tuple> tuple_row(std::index_sequence<I...>) const;

    db_detail::Connection* conn_;
    sqlite3_stmt* stmt_;
    std::string sql_;
    bool started_ = false;
};

// The statements of one connection: what every reader and writer needs.
// Only `Db`, which owns the connection, begins a transaction; inside one, a
// function is handed `Tx`, the same statements without that power.
class Sql;

// What a connection's reads stand on: the connection, its own changes and
// every other connection's commits. Equal stamps read the same save, so an
// answer built from it may be kept until the stamp moves.
struct SaveStamp {
    std::uint64_t connection = 0;
    std::int64_t changes = 0;
    std::int64_t data_version = 0;
    bool operator==(const SaveStamp&) const = default;
    // The same connection with nothing committed by another one since: what
    // only this connection's own writes could change reads as it did.
    bool unchanged_outside(const SaveStamp& o) const {
        return connection == o.connection && data_version == o.data_version;
    }
};

Result<SaveStamp> save_stamp(Sql& db);

class Sql {
  public:
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    sqlite3* handle() const;

    // Runs SQL text of one or more statements without parameters.
    Result<void> exec(std::string_view sql);

    // A statement from the cache, prepared on first use.
    Result<Stmt> prepare(std::string_view sql);

    // Runs a statement to its end with the given parameters.
    template <class... A>
    Result<void> execute(std::string_view sql, const A&... args) {
        Stmt s = TP_TRY(prepare(sql));
        TP_TRY(s.bind(args...));
        return s.run();
    }

    // The first row. A row the save must hold and does not is damage: the
    // damaged-save error naming the first column's table.
    template <class T, class... A>
    Result<T> one(std::string_view sql, const A&... args) {
        Stmt s = TP_TRY(prepare(sql));
        TP_TRY(s.bind(args...));
        if (!TP_TRY(s.step())) return std::unexpected(s.missing_row_error());
        return s.template row<T>();
    }

    // The first row, if any.
    template <class T, class... A>
    Result<std::optional<T>> maybe(std::string_view sql, const A&... args) {
        Stmt s = TP_TRY(prepare(sql));
        TP_TRY(s.bind(args...));
        if (!TP_TRY(s.step())) return std::optional<T>{};
        return std::optional<T>(TP_TRY(s.template row<T>()));
    }

    // Every row.
    template <class T, class... A>
    Result<std::vector<T>> all(std::string_view sql, const A&... args) {
        Stmt s = TP_TRY(prepare(sql));
        TP_TRY(s.bind(args...));
        std::vector<T> out;
        while (TP_TRY(s.step()))
            out.push_back(TP_TRY(s.template row<T>()));
        return out;
    }

    std::int64_t last_insert_rowid() const;
    std::int64_t changes() const;
    // Rows inserted, updated or deleted through this connection since it opened.
    std::int64_t total_changes() const;
    // Tells this connection apart from every other one the process has opened.
    std::uint64_t serial() const;
    // True while an explicit transaction is open.
    bool in_transaction() const;

    // Test seam: the nth statement run from now on (1 = the next one) fails
    // with a database error, as a full disk or a lost lock would. 0 disarms.
    void fail_statement(std::uint64_t nth);

  protected:
    friend class Transaction;
    friend class Savepoint;
    explicit Sql(db_detail::Connection* conn) : conn_(conn) {}
    ~Sql() = default;
    db_detail::Connection* conn_;
};

// Test seam for the commands that open a connection of their own: every
// connection opened from now on counts its statements into one count, and
// the nth of them (1 = the first) fails as `fail_statement` fails one; the
// connections opened before are left alone. 0 disarms. Answers how many of
// the previous arming's statements were still to run, so a run armed with a
// large count tells how many statements it ran.
std::uint64_t fail_opened_statement(std::uint64_t nth);

// Commits on this thread that wrote to a save file's log, by any connection:
// a caller that opens connections of its own tells by it whether a failed
// attempt stored anything.
std::uint64_t commits_on_this_thread();

class Db : public Sql {
  public:
    static Result<Db> open(const std::filesystem::path& path, OpenMode mode);
    // A private in-memory database with the read-write flags.
    static Result<Db> open_memory();

    Db(Db&&) noexcept;
    Db& operator=(Db&&) noexcept;
    ~Db();

    // Copies this database's "main" into a new in-memory database, 256 pages
    // a step. A source that stays busy or locked longer than `busy_limit`
    // ends the copy with a database error instead of waiting forever.
    Result<Db> backup_to_memory(
        std::chrono::milliseconds busy_limit = std::chrono::milliseconds(kBusyTimeoutMs)) const;

  private:
    explicit Db(std::unique_ptr<db_detail::Connection> conn);
    std::unique_ptr<db_detail::Connection> owned_;
};

// The statements of a connection inside an open transaction (or savepoint).
// A function that writes inside its caller's transaction takes `Tx&`: it
// cannot begin or commit one of its own, because only `Db` can.
class Tx : public Sql {
  private:
    friend class Transaction;
    friend class Savepoint;
    explicit Tx(db_detail::Connection* conn) : Sql(conn) {}
};

// An explicit transaction: "BEGIN DEFERRED" now, "COMMIT" on commit(), and a
// rollback when it is dropped uncommitted (a failed step, an early return or
// an exception unwinding past it).
class Transaction {
  public:
    static Result<Transaction> begin(Db& db);
    Transaction(Transaction&& other) noexcept : db_(other.db_), tx_(other.tx_.conn_) {
        other.db_ = nullptr;
    }
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();

    // The statements that write inside this transaction.
    Tx& writes() { return tx_; }

    Result<void> commit();

  private:
    explicit Transaction(Db* db) : db_(db), tx_(db->conn_) {}
    Db* db_;
    Tx tx_;
};

// A part of a transaction that can be undone as a unit while the rest goes
// on: "SAVEPOINT" now, "RELEASE" on release(), and a rollback to its start
// when it is dropped unreleased.
class Savepoint {
  public:
    static Result<Savepoint> begin(Tx& tx);
    Savepoint(Savepoint&& other) noexcept : open_(other.open_), tx_(other.tx_.conn_) {
        other.open_ = false;
    }
    Savepoint& operator=(Savepoint&&) = delete;
    ~Savepoint();

    Tx& writes() { return tx_; }

    Result<void> release();

  private:
    explicit Savepoint(db_detail::Connection* conn) : open_(true), tx_(conn) {}
    bool open_;
    Tx tx_;
};

// ---- Column reads -----------------------------------------------------------

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsTuple : std::false_type {};
template <class... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};

template <class T>
Result<T> Stmt::get(int column) const {
    if constexpr (IsOptional<T>::value) {
        if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return T{};
        auto v = TP_TRY(get<typename T::value_type>(column));
        return T(std::move(v));
    } else if constexpr (std::is_enum_v<T>) {
        // A stored word read into its enum through the enum's own
        // `from_stored_text`; a word outside the set is damage.
        const std::string text = TP_TRY(get<std::string>(column));
        if (const std::optional<T> v = from_stored_text(std::type_identity<T>{}, text)) return *v;
        return std::unexpected(
            stored_value_error(column, fmt::format("an unknown text \"{}\"", text)));
    } else if constexpr (std::is_same_v<T, bool>) {
        return TP_TRY(get_integer(column)) != 0;
    } else if constexpr (std::is_integral_v<T>) {
        std::int64_t v = TP_TRY(get_integer(column));
        if (!std::in_range<T>(v))
            return std::unexpected(stored_value_error(column, fmt::format("{}, out of range", v)));
        return static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, double>) {
        int type = sqlite3_column_type(stmt_, column);
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
            return std::unexpected(column_type_error(column));
        return sqlite3_column_double(stmt_, column);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return std::string(TP_TRY(get_text(column)));
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        // The row's own text, good until the statement moves on.
        return get_text(column);
    } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
        if (sqlite3_column_type(stmt_, column) != SQLITE_BLOB)
            return std::unexpected(column_type_error(column));
        auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
        return std::vector<std::uint8_t>(
            p, p + static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    } else if constexpr (std::is_same_v<T, std::span<const std::uint8_t>>) {
        // The row's own bytes, good until the statement moves on.
        if (sqlite3_column_type(stmt_, column) != SQLITE_BLOB)
            return std::unexpected(column_type_error(column));
        auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
        return T(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    } else {
        static_assert(sizeof(T) == 0, "no column reader for this type");
    }
}

template <class Tuple, std::size_t... I>
Result<Tuple> Stmt::tuple_row(std::index_sequence<I...>) const {
    Tuple out;
    Result<void> r;
    ((r ? (
              r = [&]() -> Result<void> {
                  auto v = get<std::tuple_element_t<I, Tuple>>(static_cast<int>(I));
                  if (!v) return std::unexpected(std::move(v.error()));
                  std::get<I>(out) = std::move(*v);
                  return {};
              }(),
              0)
        : 0),
     ...);
    if (!r) return std::unexpected(std::move(r.error()));
    return out;
}

template <class T>
Result<T> Stmt::row() const {
    if constexpr (IsTuple<T>::value)
        return tuple_row<T>(std::make_index_sequence<std::tuple_size_v<T>>{});
    else
        return get<T>(0);
}

}  // namespace tp
