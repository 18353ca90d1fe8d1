// The invoke handler: the way every call from the interface reaches its
// command. It picks the command by name, decodes the arguments (a failure
// answers at once and touches nothing), and runs the work as a task on the
// worker pool, holding the session lock when the command works on the save.
// A failure answers the error's text; faults are logged while the session is
// still held. Anything that escapes a command (an exception) is caught as a
// last resort: the save's open transaction is rolled back, a crash report is
// written, the lock is released and the call still gets an answer.
#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "lib/dispatch.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace asio {
class thread_pool;
}

namespace tp {

// A call's answer: a JSON value, or the text the interface shows.
using Answer = std::expected<json::Value, std::string>;
using Reply = std::function<void(Answer)>;

// The shell's answer for a name no command has.
std::string command_not_found(std::string_view name);

class Invoker {
  public:
    // `threads` 0 picks one per processor, at least two.
    Invoker(CommandTable table, Session& session, std::size_t threads = 0);
    ~Invoker();  // lets running tasks finish

    // Starts the call and returns at once; `reply` is called exactly once,
    // from a worker thread (or this one for inline commands and argument
    // failures). False when no command has this name: nothing is called.
    bool invoke(std::string_view name, json::Value args, Reply reply);

    // Runs a call and waits for its answer, "Command {} not found" included.
    Answer call(std::string_view name, json::Value args);

  private:
    Answer execute(const Command& command, const Task& task);
    asio::thread_pool& pool();

    CommandTable table_;
    Session& session_;
    std::size_t threads_;
    std::once_flag pool_once_;
    std::unique_ptr<asio::thread_pool> pool_;
};

}  // namespace tp
