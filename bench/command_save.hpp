// A save of its own for a benchmark, made and driven through the command
// table as the interface drives it, in a folder that goes with the object.
#pragma once

#include <fmt/format.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "lib/session.hpp"
#include "platform/data_dir.hpp"
#include "store/universe_json.hpp"
#include "year/saves.hpp"

namespace tp::bench {

struct CommandSave {
    std::filesystem::path folder;
    Session session;
    std::optional<Invoker> invoker;
    // The first refusal met, for the benchmark to report instead of running.
    std::string error;

    explicit CommandSave(std::string_view tag) {
        folder =
            std::filesystem::temp_directory_path() / fmt::format("tp-{}-bench-{}", tag, ::getpid());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        set_data_dir(folder);
        invoker.emplace(game_commands(), session, 2);
    }
    ~CommandSave() {
        invoker.reset();
        session.hold().drop();
        std::filesystem::remove_all(folder);
    }
    CommandSave(const CommandSave&) = delete;
    CommandSave& operator=(const CommandSave&) = delete;

    std::optional<json::Value> call(std::string_view name, std::string_view args) {
        auto parsed = json::parse(args);
        if (!parsed) {
            error = fmt::format("{}: bad arguments", name);
            return std::nullopt;
        }
        Answer a = invoker->call(name, std::move(*parsed));
        if (!a) {
            error = fmt::format("{}: {}", name, a.error());
            return std::nullopt;
        }
        return std::move(*a);
    }

    // A new save of the built-in league coached at `program`, under `rules`
    // (a JSON object, or null for the defaults).
    bool create(std::string_view name, std::int64_t program, std::string_view rules = "null") {
        const std::string create =
            fmt::format(R"({{"name":"{}","universe":null,"rules":{}}})", name, rules);
        return call("create_save", create) && choose(program);
    }

    // The new-game button's work with a fixed seed, so every run plays the
    // same league, then `program` chosen as the interface chooses it; the
    // save's file, or none with `error` set.
    std::optional<std::filesystem::path> create_seeded(std::string_view name, std::uint64_t seed,
                                                       std::int64_t program) {
        const std::filesystem::path saves = saves_folder().value_or(folder);
        std::filesystem::create_directories(saves);
        auto prepared = prepare_new_save(saves, name, default_universe(), Rules{}, seed);
        if (!prepared) {
            error = prepared.error().text();
            return std::nullopt;
        }
        const std::filesystem::path path = save_path(saves, prepared->save.save_id);
        session.hold().install(std::move(prepared->save));
        if (!choose(program)) return std::nullopt;
        return path;
    }

  private:
    bool choose(std::int64_t program) {
        return call("choose_program",
                    fmt::format(R"({{"programId":{},"firstName":"Ann","lastName":"Lee",)"
                                R"("recruiting":34,"scouting":33,"development":33}})",
                                program))
            .has_value();
    }
};

}  // namespace tp::bench
