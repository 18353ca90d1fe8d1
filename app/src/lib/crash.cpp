// Writing, listing and pruning crash reports; the fault handler.
#include "lib/crash.hpp"

#include <execinfo.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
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
// These two name the raw files for both ends: write_raw_fault builds names from them and
// finish_fault_reports finds files by them. The prefix must differ from "crash-", the one
// list_crash_files accepts, so that a raw file is neither shown nor pruned as a report.
constexpr std::string_view kRawPrefix = "fault-";
constexpr std::string_view kRawExtension = ".raw";
constexpr int kMaxFrames = 64;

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

Error file_error(int error) {
    return Error::file(std::error_code(error, std::generic_category()));
}

// Creates the file only if no file of that name exists: false when the name is taken.
Result<bool> create_exclusive(const std::filesystem::path& path, std::string_view text) {
    auto created = create_file(path, text, Flush::No);
    if (created) return true;
    // A taken name is an ordinary answer, not an error, so write_crash_file can go on to the next
    // name. Any other failure ends its search.
    if (created.error() == EEXIST) return false;
    return std::unexpected(file_error(created.error()));
}

// A file that cannot be opened reads as empty text. Callers lean on this: a missing "acknowledged"
// file becomes mark 0, and an unreadable raw fault still yields a report of default values.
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

// A thread's name as the kernel holds it: at most 15 bytes and a NUL.
using ThreadName = std::array<char, 17>;

// The calling thread's name: "main" for the process's first thread, and
// "unnamed" for one nobody named (it carries the process's name). System
// calls only, so the signal handler can use it.
void name_this_thread(ThreadName& out, const ThreadName& process) {
    auto put = [&out](std::string_view name) {
        // At most 16 characters are copied into the 17, which leaves room for the NUL.
        const std::size_t n = std::min(name.size(), out.size() - 1);
        std::memcpy(out.data(), name.data(), n);
        out[n] = '\0';
    };
    if (::gettid() == ::getpid()) return put("main");
    ThreadName own{};
    // A thread starts with its creator's name, so a name equal to the process's tells nothing. The
    // first thread has that name too, which is why it must be recognised before this test.
    if (::prctl(PR_GET_NAME, own.data()) != 0 || own[0] == '\0' ||
        std::strcmp(own.data(), process.data()) == 0)
        return put("unnamed");
    put(own.data());
}

// The name comes with a trailing newline, which has to go or the strcmp in name_this_thread would
// never match. This reads through streams and strings, so the signal handler cannot call it and
// uses the copy in g_prepared instead.
ThreadName process_name() {
    ThreadName out{};
    const std::string name = trim(read_all("/proc/self/comm"));
    std::memcpy(out.data(), name.data(), std::min(name.size(), out.size() - 1));
    return out;
}

std::string thread_name() {
    ThreadName name{};
    name_this_thread(name, process_name());
    return name.data();
}

// The frames, one a line, numbered from the innermost.
std::string numbered_frames(const std::vector<std::string_view>& frames) {
    std::string out;
    for (std::size_t i = 0; i < frames.size(); ++i)
        out += fmt::format("{:>4}: {}\n", i, frames[i]);
    return out;
}

std::string stack_trace() {
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    // All the strings live in one allocated block and lines only holds views into it, so the text
    // must be built before the block is freed. If the call returns null, each frame is printed as
    // "?".
    char** symbols = ::backtrace_symbols(frames, count);
    std::vector<std::string_view> lines;
    for (int i = 0; i < count; ++i)
        lines.emplace_back(symbols ? symbols[i] : "?");
    std::string out = numbered_frames(lines);
    std::free(symbols);
    return out;
}

std::string fault_detail(std::string_view thread, std::string_view place, std::string_view stack) {
    return fmt::format("Thread: {}\nAt: {}\n\n{}", thread, place, stack);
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
        // Tests for overflow before multiplying. With value 1844674407370955161, digit 5 is
        // accepted and gives exactly UINT64_MAX, while digit 6 lowers the limit to
        // 1844674407370955160 and is refused.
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
        // "crash-1700000000-2.txt" is cut to "crash-1700000000-2", then "1700000000-2", then
        // "1700000000". When there is no dot or no second dash, rfind or find gives npos and
        // substr keeps the whole rest.
        std::string_view stem = std::string_view(name).substr(0, dot);
        if (!stem.starts_with("crash-")) continue;
        stem.remove_prefix(6);
        auto seconds = parse_unsigned(stem.substr(0, stem.find('-')));
        if (!seconds) continue;
        out.push_back({*seconds, it->path()});
    }
    // A directory is read in no particular order, so callers depend on this sort: pruning removes
    // from the front and last_crash takes the back.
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
    // The clock is read again for each try, so the suffix may go with a later second: if
    // "crash-100.txt" is taken and the clock has moved on, the next try is "crash-101-1.txt".
    for (std::uint64_t n = 1;; ++n) {
        if (TP_TRY(create_exclusive(path, text))) break;
        path = logs / fmt::format("crash-{}-{}.txt", clock(), n);
    }
    auto files = list_crash_files(logs);
    // Adding on the left avoids an unsigned subtraction that would wrap with fewer than ten files.
    // With twelve files, indexes 0 and 1 are removed, the two oldest. A failed removal is ignored,
    // because the new report is already stored.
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
    // The comparison includes equality: with mark 100, a report of second 100 counts as seen and
    // one of second 101 is shown. Only the newest report is looked at, so older unseen ones are
    // not offered.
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
    // One time marks every report up to now as seen; no report is marked by name. last_crash
    // compares this number with the seconds in the file names, so both must count in unix seconds.
    if (auto written = replace_file(*logs / "acknowledged", std::to_string(unix_now())); !written)
        return std::unexpected(file_error(written.error()));
    return json::Value(nullptr);
}

void report_fault(std::string_view message, std::string_view place) {
    (void)write_crash_report(
        format_crash_report("Panic", message.empty() ? "panic" : message,
                            fault_detail(thread_name(), place, stack_trace())));
}

std::string fault_report_from_raw(std::string_view raw, std::uint64_t fallback_seconds) {
    std::vector<std::string_view> lines;
    while (!raw.empty()) {
        // The two min calls handle a last line without a newline: for "ab", find gives npos, end
        // becomes 2, the line is "ab" and the removal stops at 2 and not 3.
        const std::size_t end = std::min(raw.find('\n'), raw.size());
        lines.push_back(raw.substr(0, end));
        raw.remove_prefix(std::min(end + 1, raw.size()));
    }
    auto line = [&lines](std::size_t i, std::string_view otherwise) {
        return i < lines.size() && !lines[i].empty() ? lines[i] : otherwise;
    };
    std::vector<std::string_view> frames;
    for (std::size_t i = 4; i < lines.size(); ++i)
        if (!lines[i].empty()) frames.push_back(lines[i]);
    const std::uint64_t seconds = parse_unsigned(line(1, "")).value_or(fallback_seconds);
    return format_crash_report(
        "Panic", line(0, "panic"),
        fault_detail(line(2, "unnamed"), line(3, "unknown"), numbered_frames(frames)), seconds);
}

void finish_fault_reports() {
    auto logs = logs_dir();
    if (!logs) return;
    // The raw files are gathered before any is converted, since converting creates and removes
    // files in the very folder being iterated.
    std::vector<CrashFile> raws;
    std::error_code ec;
    std::filesystem::directory_iterator it(*logs, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string file = it->path().filename().string();
        std::string_view name = file;
        if (!name.starts_with(kRawPrefix) || !name.ends_with(kRawExtension)) continue;
        name.remove_prefix(kRawPrefix.size());
        // "fault-1700000000-4242.raw" gives 1700000000. A name without a readable number counts as
        // 0, which sorts first and is used as the time only if the file's own second line has
        // none.
        raws.push_back({parse_unsigned(name.substr(0, name.find('-'))).value_or(0), it->path()});
    }
    // Oldest first, so the newest fault is the newest report.
    std::stable_sort(raws.begin(), raws.end(), [](const CrashFile& a, const CrashFile& b) {
        if (a.seconds != b.seconds) return a.seconds < b.seconds;
        return a.path.string() < b.path.string();
    });
    for (const CrashFile& raw : raws) {
        const std::string report = fault_report_from_raw(read_all(raw.path), raw.seconds);
        // Named by the second the fault was written, not by this start's.
        auto when = [&raw] { return raw.seconds; };
        // A report that cannot be written now is tried again at the next start.
        if (write_crash_file(*logs, report, when)) std::filesystem::remove(raw.path, ec);
    }
}

// ---- Fault handler --------------------------------------------------------------
//
// Inside a signal almost nothing is safe: no allocation, no lock, no stdio.
// What the handler needs is made ready when it is installed: the logs folder
// open, a message per signal, the process's name, the unwinder loaded. The
// handler then only formats numbers into buffers on its stack and writes the
// raw fault (message, seconds, thread, place, then the frames) to a new file
// "fault-<seconds>-<pid>.raw"; the next start makes the report of it.

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
// An index into kFaultSignals also selects the message in g_prepared and the earlier action in
// g_previous, so the three must stay the same length and order.
constexpr std::size_t kSignalCount = std::size(kFaultSignals);

// Filled by install_fault_handler before any signal is hooked and only read afterwards, so the
// handler needs no lock. A logs value of -1 means there is no folder, and no raw file is written.
struct Prepared {
    int logs = -1;
    std::array<std::array<char, 96>, kSignalCount> messages{};
    ThreadName process{};
};

Prepared g_prepared;
struct sigaction g_previous[kSignalCount];
std::terminate_handler g_previous_terminate = nullptr;
// Whoever first sets g_reporting writes the only report, be it on_signal or on_terminate;
// g_reported then releases those waiting. When on_terminate ends in abort, the SIGABRT handler
// finds both set and passes straight on.
std::atomic<bool> g_reporting{false};
std::atomic<bool> g_reported{false};

// Text built in place, cut at its capacity.
template <std::size_t N>
class FixedText {
  public:
    FixedText& add(std::string_view s) {
        // One byte is kept back for the NUL, and size_ never exceeds N - 1, so the subtraction
        // cannot wrap.
        const std::size_t n = std::min(s.size(), N - 1 - size_);
        std::memcpy(data_.data() + size_, s.data(), n);
        size_ += n;
        data_[size_] = '\0';
        return *this;
    }
    FixedText& add(std::uint64_t value) {
        // Twenty digits are enough for the largest 64-bit value. They are produced lowest first
        // and added in reverse: 305 is stored as 5, 0, 3. The do loop makes zero come out as "0".
        char digits[20];
        std::size_t n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (n > 0)
            add(std::string_view(&digits[--n], 1));
        return *this;
    }
    const char* c_str() const { return data_.data(); }
    std::string_view view() const { return {data_.data(), size_}; }

  private:
    std::array<char, N> data_{};
    std::size_t size_ = 0;
};

void write_fully(int fd, std::string_view text) {
    while (!text.empty()) {
        // A write may take only part of the text, so the rest is sent again. On an error other
        // than an interruption the file is left short, which fault_report_from_raw accepts.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

void write_raw_fault(int sig) {
    if (g_prepared.logs < 0) return;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::uint64_t seconds = now.tv_sec < 0 ? 0 : static_cast<std::uint64_t>(now.tv_sec);
    FixedText<64> name;
    name.add(kRawPrefix).add(seconds).add("-").add(static_cast<std::uint64_t>(::getpid()));
    name.add(kRawExtension);
    // Opening relative to the held folder needs no full path here, and O_EXCL keeps an existing
    // raw file from being overwritten.
    const int fd =
        ::openat(g_prepared.logs, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return;

    FixedText<256> head;
    std::string_view message = "fatal signal";
    for (std::size_t i = 0; i < kSignalCount; ++i)
        if (kFaultSignals[i] == sig) message = g_prepared.messages[i].data();
    ThreadName thread{};
    name_this_thread(thread, g_prepared.process);
    head.add(message).add("\n").add(seconds).add("\n").add(thread.data()).add("\nunknown\n");
    // The head goes out before the stack is walked, so a second fault during the walk still leaves
    // the message, time and thread on disk.
    write_fully(fd, head.view());
    void* frames[kMaxFrames];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, kMaxFrames), fd);
    ::close(fd);
}

void on_signal(int sig) {
    const int saved = errno;
    // Only the first fault is reported; one that comes while it is written
    // waits a moment for it, so the process does not end under its feet.
    if (!g_reporting.exchange(true)) {
        write_raw_fault(sig);
        g_reported = true;
    } else {
        // Waits at most 100 times 10 milliseconds, about a second, so a report that never finishes
        // cannot hold the process forever.
        for (int i = 0; i < 100 && !g_reported; ++i) {
            const timespec pause{0, 10'000'000};
            ::nanosleep(&pause, nullptr);
        }
    }
    // The earlier action is put back before raising. The signal is blocked while its handler runs,
    // so the raised one is delivered after the return and meets that earlier action.
    for (std::size_t i = 0; i < kSignalCount; ++i)
        if (kFaultSignals[i] == sig) ::sigaction(sig, &g_previous[i], nullptr);
    errno = saved;
    ::raise(sig);
}

// Not inside a signal: the report can be written at once, as for a fault
// the command layer catches.
void on_terminate() {
    std::string message = "uncaught exception";
    if (auto e = std::current_exception()) {
        try {
            // Rethrowing is how the exception's type is reached. One not derived from
            // std::exception keeps the default message.
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            message = ex.what();
        } catch (...) {
        }
    }
    if (!g_reporting.exchange(true)) report_fault(message, "unknown");
    g_reported = true;
    if (g_previous_terminate) g_previous_terminate();
    std::abort();
}

}  // namespace

void install_fault_handler() {
    static std::atomic<bool> installed{false};
    // A second installation would save on_signal and on_terminate as the earlier handlers, and
    // passing a fault on would then lead back to them.
    if (installed.exchange(true)) return;
    if (auto logs = logs_dir()) {
        std::error_code ec;
        std::filesystem::create_directories(*logs, ec);
        // The folder must be known by now: this is opened only once, and if it fails, fatal
        // signals leave no raw file for the rest of the run.
        g_prepared.logs = ::open(logs->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        auto& message = g_prepared.messages[i];
        // Formatted now because strsignal and fmt are not for use inside a signal. The size limit
        // leaves the last zeroed byte as the NUL.
        fmt::format_to_n(message.data(), message.size() - 1, "fatal signal {} ({})",
                         kFaultSignals[i], ::strsignal(kFaultSignals[i]));
    }
    g_prepared.process = process_name();
    // The first backtrace loads the unwinder, which allocates: never in the handler.
    void* frame[1];
    ::backtrace(frame, 1);

    for (std::size_t i = 0; i < kSignalCount; ++i) {
        struct sigaction action {};
        action.sa_handler = on_signal;
        sigemptyset(&action.sa_mask);
        // The action falls back to the default on entry, so a fault of the same signal inside the
        // handler ends the process and does not re-enter it.
        action.sa_flags = SA_RESETHAND;
        ::sigaction(kFaultSignals[i], &action, &g_previous[i]);
    }
    g_previous_terminate = std::set_terminate(on_terminate);
}

}  // namespace tp
