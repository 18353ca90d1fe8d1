// The texts of the error cases.
#include "base/error.hpp"

#include <fmt/format.h>

namespace tp {

// Builds the text for an Error by its kind. The detail is put inside a sentence, so SaveExists
// with detail Rams gives: a save named "Rams" already exists; for Static and Message it is the
// whole text, and the kinds with fixed wording ignore it.
std::string Error::text() const {
    switch (kind) {
        case ErrorKind::Database:
            return fmt::format("database error: {}", detail);
        case ErrorKind::File:
            return fmt::format("file error: {}", detail);
        case ErrorKind::NoSave:
            return "no save is open";
        case ErrorKind::SaveExists:
            return fmt::format("a save named \"{}\" already exists", detail);
        case ErrorKind::BadSaveName:
            return "save name needs at least one letter or number";
        case ErrorKind::BadCoachName:
            return "enter a first and last name";
        case ErrorKind::HasProgram:
            return "this save already has a program";
        case ErrorKind::Static:
            return detail;
        case ErrorKind::Damaged:
            return fmt::format("save file is damaged: {}", detail);
        case ErrorKind::Message:
            return detail;
    }
    // Reached only if kind holds a value outside the enum, since the switch returns for each
    // enumerator.
    return detail;
}

// A new kind counts as a refusal until it is added here.
bool Error::is_fault() const {
    return kind == ErrorKind::Database || kind == ErrorKind::File || kind == ErrorKind::Damaged;
}

}  // namespace tp
