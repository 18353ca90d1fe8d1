// Dispatch, the worker pool and the last-resort catch.
#include "lib/invoke.hpp"

#include <fmt/format.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <exception>
#include <future>
#include <optional>
#include <source_location>
#include <thread>

#include "lib/crash.hpp"
#include "lib/log.hpp"
#include "lib/quoted.hpp"

namespace tp {

std::string command_not_found(std::string_view name) {
    return fmt::format("Command {} not found", json::quoted_name(name));
}

Invoker::Invoker(CommandTable table, Session& session, std::size_t threads)
    : table_(std::move(table)), session_(session), threads_(threads) {
    if (threads_ == 0) threads_ = std::max(2u, std::thread::hardware_concurrency());
}

Invoker::~Invoker() {
    if (pool_) pool_->join();
}

namespace {

// The workers share the process's one heap. A command on the save runs while
// its caller waits and the next waits for the session, so separate heaps buy
// no speed; they only keep what one command freed (a world's creation, a
// season's sim) away from the next, and the process holds the sum of their
// high-water marks.
void share_one_heap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
    // Large blocks from the heap too, and what is freed kept there for the
    // next command, at the bounds the library's own moving thresholds stop
    // at: left to move, they rose with the largest block freed so far, and
    // the same page took 20 MB of fresh memory at every asking or at none,
    // by what was asked before it.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}  // namespace

asio::thread_pool& Invoker::pool() {
    std::call_once(pool_once_, [this] {
        share_one_heap();
        pool_ = std::make_unique<asio::thread_pool>(threads_);
    });
    return *pool_;
}

bool Invoker::invoke(std::string_view name, json::Value args, Reply reply) {
    const Command* command = table_.find(name);
    if (!command) return false;
    auto task = command->decode(args);
    if (!task) {
        reply(std::unexpected(std::move(task.error())));
        return true;
    }
    if (command->run == Run::Inline) {
        reply(execute(*command, *task));
        return true;
    }
    asio::post(pool(), [this, command, task = std::move(*task), reply = std::move(reply)] {
        reply(execute(*command, task));
    });
    return true;
}

Answer Invoker::call(std::string_view name, json::Value args) {
    auto done = std::make_shared<std::promise<Answer>>();
    auto answer = done->get_future();
    if (!invoke(name, std::move(args), [done](Answer a) { done->set_value(std::move(a)); }))
        return std::unexpected(command_not_found(name));
    return answer.get();
}

Answer Invoker::execute(const Command& command, const Task& task) {
    Reach scope{session_};
    std::optional<Session::Hold> hold;
    Result<json::Value> result;
    std::optional<std::string> escaped;
    try {
        if (command.access == Access::Save) {
            hold.emplace(session_.hold());
            auto save = hold->need_save();
            if (save) {
                scope.save = *save;
                result = task(scope);
            } else {
                result = std::unexpected(std::move(save.error()));
            }
        } else {
            result = task(scope);
        }
    } catch (const std::exception& e) {
        escaped = e.what();
    } catch (...) {
        escaped = "unknown exception";
    }

    if (escaped) {
        // Whatever the command left half-done on the save goes; the save
        // stays as its last commit left it.
        if (scope.save && scope.save->conn.in_transaction())
            sqlite3_exec(scope.save->conn.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        auto here = std::source_location::current();
        report_fault(*escaped, fmt::format("{}:{} (command {})", here.file_name(), here.line(),
                                           command.name));
        std::string text = fmt::format("internal error: {}", *escaped);
        if (command.logging == Logging::Faults) app_log(text);
        return std::unexpected(std::move(text));
    }
    if (!result) {
        if (command.logging == Logging::Faults && result.error().is_fault())
            app_log(result.error().text());
        return std::unexpected(result.error().text());
    }
    return std::move(*result);
}

}  // namespace tp
