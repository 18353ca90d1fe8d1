// Runs a writer that joins its caller's transaction, for a test that holds
// only the connection: begins a transaction, runs it, and commits on success.
#pragma once

#include <utility>

#include "lib/db.hpp"

namespace tp::test {

template <class F, class... A>
auto in_transaction(Db& db, F&& writer, A&&... args) {
    using R = decltype(writer(std::declval<Tx&>(), std::forward<A>(args)...));
    auto tx = Transaction::begin(db);
    if (!tx) return R(std::unexpected(tx.error()));
    R r = writer(tx->writes(), std::forward<A>(args)...);
    if (!r) return r;
    if (auto committed = tx->commit(); !committed) return R(std::unexpected(committed.error()));
    return r;
}

}  // namespace tp::test
