// A save's league rules as stored in its game row: reading them from the
// stored JSON text or from a command argument, and writing them back. The
// record, its defaults and its checks are the engine's (rules.hpp).
#pragma once

#include "base/error.hpp"
#include "engine/universe/rules.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"

namespace tp {

// Every key optional (its default when missing), unknown keys ignored; from
// stored text a repeated key is refused. Reading does not validate.
json::Decoded<Rules> read_rules(const json::Value& v, json::Source source);
// NULL text reads as the defaults; text that cannot be read is a damaged save.
Result<Rules> rules_from_text(const std::optional<std::string>& text);

Result<Rules> load_rules(Sql& db);
// Joins the caller's transaction.
Result<void> store_rules(Tx& db, const Rules& rules);

// The rules as their JSON object, keys in the record's order.
json::Value rules_value(const Rules& rules);

}  // namespace tp

namespace tp::json {
template <>
struct Decode<Rules> {
    static Decoded<Rules> read(const Value& v) { return read_rules(v, Source::Value); }
};
}  // namespace tp::json
