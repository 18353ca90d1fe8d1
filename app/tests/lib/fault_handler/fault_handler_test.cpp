// The fault handler in a test program of its own, whose allocator stops the
// process when it is called inside the handler: a fault may strike while the
// allocator holds its lock, and a handler that allocates then hangs for
// good. Each case crashes a child process; the raw fault it leaves must be
// made a report by the next start, listed and shown like any other.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "lib/crash.hpp"
#include "support/temp_folder.hpp"

namespace {

std::atomic<bool> g_in_handler{false};

}  // namespace

// The address sanitizer brings its own allocator; under it the cases still
// crash and report, without the allocation check.
#if !defined(__SANITIZE_ADDRESS__)
namespace {

constexpr int kAllocatedInHandler = 86;

[[noreturn]] void refuse_allocation() {
    static constexpr char kText[] = "allocation inside the fault handler\n";
    (void)!::write(STDERR_FILENO, kText, sizeof kText - 1);
    ::_exit(kAllocatedInHandler);
}

}  // namespace

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
    if (g_in_handler) refuse_allocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    if (g_in_handler) refuse_allocation();
    return __libc_calloc(count, size);
}
void* realloc(void* old, std::size_t size) {
    if (g_in_handler) refuse_allocation();
    return __libc_realloc(old, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    if (g_in_handler) refuse_allocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) {
    __libc_free(p);
}
}
constexpr bool kAllocationChecked = true;
#else
constexpr bool kAllocationChecked = false;
#endif

namespace tp {
namespace {

// The handler as installed, run with allocation forbidden from its first step.
struct sigaction g_installed[NSIG];

void forbid_then_handle(int sig) {
    g_in_handler = true;
    g_installed[sig].sa_handler(sig);
}

void install_with_allocation_forbidden() {
    install_fault_handler();
    for (int sig : {SIGSEGV, SIGABRT}) {
        ::sigaction(sig, nullptr, &g_installed[sig]);
        struct sigaction wrapper {};
        wrapper.sa_handler = forbid_then_handle;
        sigemptyset(&wrapper.sa_mask);
        ::sigaction(sig, &wrapper, nullptr);
    }
}

bool died_of(int status, int sig) {
    if (WIFSIGNALED(status)) return WTERMSIG(status) == sig;
    // Under the sanitizers their own handler may end the process instead.
    return !kAllocationChecked && WIFEXITED(status) && WEXITSTATUS(status) != 0;
}

using FaultHandler = testing::DataFolderTest;

TEST_F(FaultHandler, a_crashed_run_leaves_a_report_that_the_next_start_completes_and_lists) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must keep this data folder
    struct Case {
        const char* name;
        int sig;
        const char* thread;  // where the fault strikes: "main", or a thread named so
        const char* message;
    };
    const Case cases[] = {
        {"a segmentation fault", SIGSEGV, "main", "Panic: fatal signal 11 (Segmentation fault)\n"},
        {"an abort on a worker", SIGABRT, "sim-worker", "Panic: fatal signal 6 (Aborted)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(logs());
        EXPECT_EXIT(
            {
                install_with_allocation_forbidden();
                if (std::string_view(c.thread) == "main") std::raise(c.sig);
                std::thread([&c] {
                    ::pthread_setname_np(::pthread_self(), c.thread);
                    std::raise(c.sig);
                }).join();
            },
            [&c](int status) { return died_of(status, c.sig); }, "");

        // Before the next start there is only the raw fault, which is no report.
        EXPECT_TRUE(list_crash_files(logs()).empty());
        std::size_t raws = 0;
        for (const auto& entry : std::filesystem::directory_iterator(logs()))
            raws += entry.path().extension() == ".raw";
        ASSERT_EQ(raws, 1u);

        finish_fault_reports();
        auto files = list_crash_files(logs());
        ASSERT_EQ(files.size(), 1u);
        const std::string report = read(files[0].path);
        EXPECT_TRUE(report.starts_with(std::string("Tovrane Pellmaw 0.4.1\n") + c.message))
            << report;
        EXPECT_NE(report.find(fmt::format("\nThread: {}\nAt: unknown\n\n   0: ", c.thread)),
                  std::string::npos)
            << report;
        json::Value last = last_crash();
        ASSERT_FALSE(last.is_null());
        EXPECT_EQ(last.find("report")->as_string(), report);
        for (const auto& entry : std::filesystem::directory_iterator(logs()))
            EXPECT_NE(entry.path().extension(), ".raw") << "still there: " << entry.path();
    }
}

}  // namespace
}  // namespace tp
