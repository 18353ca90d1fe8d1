// The one error type of the back end. Every fallible operation returns a
// Result carrying it; a command answers with its text. Faults (the database,
// the file system, a damaged save) are logged by the command layer; the other
// cases are refusals written for the player and never logged.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace tp {

enum class ErrorKind : std::uint8_t {
    Database,
    File,
    NoSave,
    SaveExists,
    BadSaveName,
    BadCoachName,
    HasProgram,
    Static,
    Damaged,
    Message,
};

struct Error {
    ErrorKind kind = ErrorKind::Message;
    std::string detail;  // the wrapped description, save name or refusal text

    static Error database(std::string what) { return {ErrorKind::Database, std::move(what)}; }
    static Error file(std::string what) { return {ErrorKind::File, std::move(what)}; }
    static Error file(const std::error_code& ec) { return {ErrorKind::File, ec.message()}; }
    static Error no_save() { return {ErrorKind::NoSave, {}}; }
    static Error save_exists(std::string name) { return {ErrorKind::SaveExists, std::move(name)}; }
    static Error bad_save_name() { return {ErrorKind::BadSaveName, {}}; }
    static Error bad_coach_name() { return {ErrorKind::BadCoachName, {}}; }
    static Error has_program() { return {ErrorKind::HasProgram, {}}; }
    // A fixed refusal ("choose a program first").
    static Error fixed(std::string_view text) { return {ErrorKind::Static, std::string(text)}; }
    static Error damaged(std::string what) { return {ErrorKind::Damaged, std::move(what)}; }
    // A refusal composed with values.
    static Error message(std::string text) { return {ErrorKind::Message, std::move(text)}; }

    // What the player sees.
    std::string text() const;
    // Database, File and Damaged: something went wrong rather than a refusal.
    bool is_fault() const;
};

template <class T>
using Result = std::expected<T, Error>;

}  // namespace tp

// Unwraps a Result or returns its error from the enclosing function:
//   auto rows = TP_TRY(db.all<std::int64_t>("SELECT id FROM players"));
#define TP_TRY(expr)                                                                    \
    __extension__({                                                                     \
        auto&& tp_try_result_ = (expr);                                                 \
        if (!tp_try_result_) return std::unexpected(std::move(tp_try_result_).error()); \
        *std::move(tp_try_result_);                                                     \
    })
