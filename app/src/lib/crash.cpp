// Writing, listing and pruning crash reports; the fault handler.
#include "lib/crash.hpp"

#include <execinfo.h>
#include <fmt/format.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <system_error>

#include "lib/log.hpp"
#include "platform/data_dir.hpp"
#include "platform/files.hpp"

namespace tp {

namespace {

constexpr std::string_view kLogsUnavailable = "logs aren't available yet";

#if defined(_WIN32)
constexpr std::string_view kSystemName = "windows";
#elif defined(__APPLE__)
constexpr std::string_view kSystemName = "macos";
#else
constexpr std::string_view kSystemName = "linux";
#endif

#if defined(__x86_64__) || defined(_M_X64)
constexpr std::string_view kArchitecture = "x86_64";
#elif defined(__aarch64__)
constexpr std::string_view kArchitecture = "aarch64";
#else
constexpr std::string_view kArchitecture = "unknown";
#endif

Error file_error_now() {
    return Error::file(std::error_code(errno, std::generic_category()));
}

// Creates the file only if no file of that name exists: false when the name is taken.
Result<bool> create_exclusive(const std::filesystem::path& path, std::string_view text) {
    auto created = create_file(path, text, Flush::No);
    if (created) return true;
    if (created.error() == EEXIST) return false;
    return std::unexpected(Error::file(std::error_code(created.error(), std::generic_category())));
}

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string trim(std::string_view s) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

std::string thread_name() {
    if (::gettid() == ::getpid()) return "main";
    char name[64] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) return "unnamed";
    // A thread nobody named carries the process's name.
    std::string process = trim(read_all("/proc/self/comm"));
    if (name[0] == '\0' || process == name) return "unnamed";
    return name;
}

std::string stack_trace() {
    void* frames[64];
    int count = ::backtrace(frames, 64);
    char** symbols = ::backtrace_symbols(frames, count);
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += fmt::format("{:>4}: {}\n", i, symbols ? symbols[i] : "?");
    }
    std::free(symbols);
    return out;
}

}  // namespace

std::string format_crash_report(std::string_view kind, std::string_view message,
                                std::string_view detail, std::uint64_t unix_seconds) {
    return fmt::format("{}\n{}: {}\nWhen: {}\nSystem: {} {}\n\n{}\n", kProductLine, kind, message,
                       time_stamp(unix_seconds), kSystemName, kArchitecture, detail);
}

std::string format_crash_report(std::string_view kind, std::string_view message,
                                std::string_view detail) {
    return format_crash_report(kind, message, detail, unix_now());
}

std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::vector<CrashFile> list_crash_files(const std::filesystem::path& logs) {
    std::vector<CrashFile> out;
    std::error_code ec;
    std::filesystem::directory_iterator it(logs, ec);
    if (ec) return out;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        auto dot = name.rfind('.');
        std::string_view stem = std::string_view(name).substr(0, dot);
        if (!stem.starts_with("crash-")) continue;
        stem.remove_prefix(6);
        auto seconds = parse_unsigned(stem.substr(0, stem.find('-')));
        if (!seconds) continue;
        out.push_back({*seconds, it->path()});
    }
    std::stable_sort(out.begin(), out.end(), [](const CrashFile& a, const CrashFile& b) {
        if (a.seconds != b.seconds) return a.seconds < b.seconds;
        return a.path.string() < b.path.string();
    });
    return out;
}

Result<std::filesystem::path> write_crash_file(const std::filesystem::path& logs,
                                               std::string_view text,
                                               const std::function<std::uint64_t()>& clock) {
    std::error_code ec;
    std::filesystem::create_directories(logs, ec);
    if (ec) return std::unexpected(Error::file(ec));
    std::filesystem::path path = logs / fmt::format("crash-{}.txt", clock());
    for (std::uint64_t n = 1;; ++n) {
        if (TP_TRY(create_exclusive(path, text))) break;
        path = logs / fmt::format("crash-{}-{}.txt", clock(), n);
    }
    auto files = list_crash_files(logs);
    for (std::size_t i = 0; i + kCrashFilesKept < files.size(); ++i)
        std::filesystem::remove(files[i].path, ec);
    return path;
}

Result<std::filesystem::path> write_crash_report(std::string_view text) {
    auto logs = logs_dir();
    if (!logs) return std::unexpected(Error::fixed(kLogsUnavailable));
    return write_crash_file(*logs, text, unix_now);
}

Result<json::Value> report_crash(const std::string& message, const std::string& detail) {
    std::string text = format_crash_report("UI error", message, detail);
    TP_TRY(write_crash_report(text));
    return json::Value(text);
}

json::Value last_crash() {
    auto logs = logs_dir();
    if (!logs) return nullptr;
    std::uint64_t mark = parse_unsigned(trim(read_all(*logs / "acknowledged"))).value_or(0);
    auto files = list_crash_files(*logs);
    if (files.empty() || files.back().seconds <= mark) return nullptr;
    json::Value answer;
    answer.add("time", files.back().seconds);
    answer.add("report", read_all(files.back().path));
    return answer;
}

Result<json::Value> dismiss_crash() {
    auto logs = logs_dir();
    if (!logs) return std::unexpected(Error::fixed(kLogsUnavailable));
    std::error_code ec;
    std::filesystem::create_directories(*logs, ec);
    if (ec) return std::unexpected(Error::file(ec));
    std::ofstream out(*logs / "acknowledged", std::ios::binary | std::ios::trunc);
    if (!out) return std::unexpected(file_error_now());
    out << unix_now();
    out.close();
    if (!out) return std::unexpected(file_error_now());
    return json::Value(nullptr);
}

void report_fault(std::string_view message, std::string_view place) {
    std::string detail =
        fmt::format("Thread: {}\nAt: {}\n\n{}", thread_name(), place, stack_trace());
    (void)write_crash_report(
        format_crash_report("Panic", message.empty() ? "panic" : message, detail));
}

// ---- Fault handler --------------------------------------------------------------

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
struct sigaction g_previous[std::size(kFaultSignals)];
std::terminate_handler g_previous_terminate = nullptr;
std::atomic<bool> g_reporting{false};

void on_signal(int sig) {
    // Only the first fault is reported; a fault inside the report just ends.
    if (!g_reporting.exchange(true)) {
        report_fault(fmt::format("fatal signal {} ({})", sig, strsignal(sig)), "unknown");
    }
    for (std::size_t i = 0; i < std::size(kFaultSignals); ++i) {
        if (kFaultSignals[i] == sig) sigaction(sig, &g_previous[i], nullptr);
    }
    raise(sig);
}

void on_terminate() {
    std::string message = "uncaught exception";
    if (auto e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            message = ex.what();
        } catch (...) {
        }
    }
    if (!g_reporting.exchange(true)) report_fault(message, "unknown");
    if (g_previous_terminate) g_previous_terminate();
    std::abort();
}

}  // namespace

void install_fault_handler() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    for (std::size_t i = 0; i < std::size(kFaultSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = on_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(kFaultSignals[i], &action, &g_previous[i]);
    }
    g_previous_terminate = std::set_terminate(on_terminate);
}

}  // namespace tp
