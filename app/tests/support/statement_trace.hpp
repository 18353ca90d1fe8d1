// Counts the statements a connection starts, as SQLite sees them, and the
// count as of its first COMMIT: a fault sweep bounds itself by the first and
// tells the statements after a command's change is stored by the second. A text of
// several statements counts each; the store's fault seam counts it once, so
// the count may run a little ahead of the seam's.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string_view>

#include "lib/db.hpp"

namespace tp::test {

class StatementTrace {
  public:
    explicit StatementTrace(Sql& db) : db_(db) {
        sqlite3_trace_v2(db_.handle(), SQLITE_TRACE_STMT, &StatementTrace::seen, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    std::uint64_t count() const { return count_; }
    std::uint64_t first_commit_at() const { return committed_at_; }

  private:
    static int seen(unsigned, void* self, void*, void* sql) {
        auto* trace = static_cast<StatementTrace*>(self);
        const std::string_view text = sql ? static_cast<const char*>(sql) : "";
        // A trigger's program is part of the statement that fired it.
        if (text.starts_with("--")) return 0;
        ++trace->count_;
        if (text.starts_with("COMMIT") && trace->committed_at_ == 0)
            trace->committed_at_ = trace->count_;
        return 0;
    }

    Sql& db_;
    std::uint64_t count_ = 0;
    std::uint64_t committed_at_ = 0;
};

}  // namespace tp::test
