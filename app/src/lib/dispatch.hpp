// The command table's machinery: how a command is registered with its
// argument keys in decoding order, whether it takes the session, and whether
// its faults are logged. The game's own table is `game_commands()` in
// commands.cpp, above every area it lists. A handler is thin: it gets its
// decoded arguments (and the open save when it works on one) and answers a
// JSON value or an error.
#pragma once

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "engine/check.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

enum class Access : std::uint8_t {
    Free,     // never takes the session
    Save,     // runs under the session lock with the open save ("no save is open")
    Session,  // gets the session and takes the lock itself, when and as long as it needs
};

enum class Logging : std::uint8_t { Faults, Silent };

// Where the work runs: on the worker pool, or at once on the caller's thread
// for the few quick computations that need no session.
enum class Run : std::uint8_t { Pool, Inline };

// What the handler can reach: the session, and the open save when the
// command's access is Save.
struct Reach {
    Session& session;
    OpenSave* save = nullptr;
};

// A call whose arguments are decoded, ready to run.
using Task = std::function<Result<json::Value>(Reach&)>;

struct Command {
    std::string name;
    Access access = Access::Free;
    Logging logging = Logging::Faults;
    Run run = Run::Pool;
    // The argument keys in decoding order, as the interface sends them.
    std::vector<std::string> keys;
    // Decodes the arguments in table order; the failure is the answer text.
    std::function<std::expected<Task, std::string>(const json::Value& args)> decode;
};

namespace command_detail {

template <class T>
struct AllowsMissing : std::false_type {};
template <class T>
struct AllowsMissing<std::optional<T>> : std::true_type {};

template <class T>
std::expected<T, std::string> decode_arg(const json::Value& args, std::string_view command,
                                         std::string_view key) {
    const json::Value* v = args.find(key);
    if (!v) {
        if constexpr (AllowsMissing<T>::value) return T{};
        return std::unexpected(fmt::format("command {} missing required key {}", command, key));
    }
    auto r = json::Decode<T>::read(*v);
    if (!r)
        return std::unexpected(
            fmt::format("invalid args `{}` for command `{}`: {}", key, command, r.error().message));
    return std::move(*r);
}

template <class... A, class Call, std::size_t... I>
std::expected<Task, std::string> bind(
    [[maybe_unused]] const json::Value& args, [[maybe_unused]] std::string_view command,
    [[maybe_unused]] const std::array<std::string_view, sizeof...(A)>& keys, const Call& call,
    std::index_sequence<I...>) {
    std::tuple<std::optional<A>...> decoded;
    std::string failure;
    // The first argument that fails decides the text.
    bool ok = ([&] {
        auto r = decode_arg<A>(args, command, keys[I]);
        if (!r) {
            failure = std::move(r.error());
            return false;
        }
        std::get<I>(decoded).emplace(std::move(*r));
        return true;
    }() && ...);
    if (!ok) return std::unexpected(std::move(failure));
    return Task([call, values = std::tuple<A...>(std::move(*std::get<I>(decoded))...)](
                    Reach& reach) mutable { return call(reach, values); });
}

}  // namespace command_detail

// Argument keys, in decoding order: keys("programId", "firstName").
template <class... K>
constexpr std::array<std::string_view, sizeof...(K)> keys(K... k) {
    return {std::string_view(k)...};
}

class CommandTable {
  public:
    // A command that never takes the session: fn(args...).
    template <class... A, class F>
    void free(std::string name, std::array<std::string_view, sizeof...(A)> arg_keys,
              Logging logging, F fn, Run run = Run::Pool) {
        add<A...>(std::move(name), Access::Free, logging, run, arg_keys,
                  [fn](Reach&, std::tuple<A...>& a) -> Result<json::Value> {
                      return std::apply(fn, std::move(a));
                  });
    }

    // A command on the open save: fn(OpenSave&, args...), under the lock.
    template <class... A, class F>
    void save(std::string name, std::array<std::string_view, sizeof...(A)> arg_keys,
              Logging logging, F fn) {
        add<A...>(std::move(name), Access::Save, logging, Run::Pool, arg_keys,
                  [fn, first = save_first_](Reach& s, std::tuple<A...>& a) -> Result<json::Value> {
                      if (*first) TP_TRY((*first)(*s.save));
                      return std::apply([&](auto&&... v) { return fn(*s.save, std::move(v)...); },
                                        a);
                  });
    }

    // Runs before every command on the open save, those registered already
    // included; its failure is the answer and the command does not run.
    using SaveFirst = Result<void> (*)(OpenSave&);
    void before_save_commands(SaveFirst first) { *save_first_ = first; }

    // A command that manages the session itself: fn(Session&, args...).
    template <class... A, class F>
    void session(std::string name, std::array<std::string_view, sizeof...(A)> arg_keys,
                 Logging logging, F fn) {
        add<A...>(std::move(name), Access::Session, logging, Run::Pool, arg_keys,
                  [fn](Reach& s, std::tuple<A...>& a) -> Result<json::Value> {
                      return std::apply([&](auto&&... v) { return fn(s.session, std::move(v)...); },
                                        a);
                  });
    }

    // Exact, case-sensitive match of the whole name.
    const Command* find(std::string_view name) const {
        auto it = commands_.find(name);
        return it == commands_.end() ? nullptr : &it->second;
    }

    std::size_t size() const { return commands_.size(); }

    // Every command, by name.
    const std::map<std::string, Command, std::less<>>& all() const { return commands_; }

  private:
    template <class... A, class Call>
    void add(std::string name, Access access, Logging logging, Run run,
             std::array<std::string_view, sizeof...(A)> arg_keys, Call call) {
        // A second command of one name would silently hide the first.
        TP_CHECK(!commands_.contains(name), "the command {} is registered twice", name);
        Command c{name, access, logging, run, {arg_keys.begin(), arg_keys.end()}, {}};
        c.decode = [name, arg_keys, call](const json::Value& args) {
            return command_detail::bind<A...>(args, name, arg_keys, call,
                                              std::index_sequence_for<A...>{});
        };
        commands_.emplace(std::move(name), std::move(c));
    }

    std::map<std::string, Command, std::less<>> commands_;
    // Shared with every save command's call, so one set later reaches them all.
    std::shared_ptr<SaveFirst> save_first_ = std::make_shared<SaveFirst>(nullptr);
};

}  // namespace tp
