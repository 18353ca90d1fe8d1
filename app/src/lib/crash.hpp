// Crash reports: one text file per fault in the logs folder, named by the
// second it was written ("crash-<seconds>.txt", "-1", "-2"... added when the
// name is taken), the newest ten kept. The back end writes one when a thread
// stops on an internal fault; the interface sends one when its rendering
// fails. `acknowledged` marks the reports the player has already seen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "lib/json.hpp"

namespace tp {

inline constexpr std::size_t kCrashFilesKept = 10;
inline constexpr std::string_view kProductLine = "Tovrane Pellmaw 0.4.1";

struct CrashFile {
    std::uint64_t seconds;
    std::filesystem::path path;
};

// The report text, stamped with the given time.
std::string format_crash_report(std::string_view kind, std::string_view message,
                                std::string_view detail, std::uint64_t unix_seconds);
std::string format_crash_report(std::string_view kind, std::string_view message,
                                std::string_view detail);

// Writes a report into the data folder's logs; "logs aren't available yet"
// before the data folder is known.
Result<std::filesystem::path> write_crash_report(std::string_view text);
// The same into a given folder with a given clock. Each name is created
// exclusively, so two reports never share a file however close they come.
Result<std::filesystem::path> write_crash_file(const std::filesystem::path& logs,
                                               std::string_view text,
                                               const std::function<std::uint64_t()>& clock);

// Crash files oldest first: by seconds, then by path text.
std::vector<CrashFile> list_crash_files(const std::filesystem::path& logs);

// "+12" and "12" read as 12; anything else, or a value past 64 bits, is none.
std::optional<std::uint64_t> parse_unsigned(std::string_view text);

// The commands.
Result<json::Value> report_crash(const std::string& message, const std::string& detail);
json::Value last_crash();
Result<json::Value> dismiss_crash();

// An internal fault of the back end: writes a "Panic" report for it,
// ignoring any failure. Never logs.
void report_fault(std::string_view message, std::string_view place);

// Reports the faults that stop the process. An uncaught exception is
// reported at once. A fatal signal may strike anywhere, even inside the
// allocator, so its handler allocates nothing and takes no lock: it writes
// the raw fault into a new "fault-<seconds>-<pid>.raw" file in the logs
// folder (held open from now on) and the next start makes the report of it.
// Either way the earlier handling runs afterwards.
void install_fault_handler();

// The "Panic" report of a raw fault file: the message, the seconds, the
// thread and the place on a line each, then the frames. A file cut short
// still gives a report; what is missing reads as "panic", the fallback
// seconds, "unnamed" and "unknown".
std::string fault_report_from_raw(std::string_view raw, std::uint64_t fallback_seconds);

// At start: turns every raw fault file in the logs folder into a crash
// report named by the second of the fault, oldest first, and removes it. One
// that cannot be written stays for the next start.
void finish_fault_reports();

}  // namespace tp
