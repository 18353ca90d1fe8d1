// The record book's parts that its files share: who a ranked line shows,
// the valued lines a span gives, and the nation's kept ranking. Only the
// record book's own files include it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "engine/stats/scope.hpp"
#include "engine/types.hpp"
#include "lib/db.hpp"
#include "lib/save_cache.hpp"
#include "records/record_args.hpp"
#include "records/record_book.hpp"
#include "records/record_tops.hpp"

namespace tp::record_book_detail {

using Value = std::optional<double>;

inline double d(std::uint32_t n) {
    return static_cast<double>(n);
}

inline bool qualifies(const RecordLine& line, const RecordStat& stat) {
    if (!stat.rate) return true;
    return stat.pitching ? d(line.pitching.outs) >= line.outs_needed
                         : d(line.batting.pa) >= line.pa_needed;
}

struct Identity {
    std::string name;
    Position position = Position::DH;
    std::string school;
};

// Who a line shows, borrowed from what the request has read.
struct IdentityView {
    std::string_view name;
    Position position = Position::DH;
    std::string_view school;
};

Result<Position> parsed_position(std::string_view text);

// Every player's name and listed position and every program's school.
struct People;

// Where each player's name, or each school, stands among the whole
// register's in the interface's order of names.
struct NamePlaces;

// Which players' names and which schools of the whole register hold a
// search's lower-cased text.
struct NameMatches {
    std::shared_ptr<const People> people;  // the entries the marks follow
    std::vector<bool> players;
    std::vector<bool> schools;
};

// Lower case as the interface lowers a text to match it: ASCII at once,
// anything else by the full Unicode mapping.
void append_lowered(std::string& out, std::string_view text);

// Who a ranked line shows, asked once per (player, program) in a request.
// A long ranking reads every player and program at once instead: the same
// answers, and the same failures, for a fraction of the statements.
class Identities {
  public:
    explicit Identities(Sql& db) : db_(db) {}

    Result<void> expect_rows(std::size_t rows);

    // The same for a scope's ranking, whose rows are a small part of the
    // register: only the players of its rows from `first` on are read, for
    // this ranking alone.
    Result<void> expect_scoped_rows(std::span<const StatValueAt> values, std::size_t first,
                                    std::span<const RecordLine> lines);

    // A line whose player or program the save no longer holds.
    static Error missing(std::int64_t player_id, std::int64_t program_id);

    Result<IdentityView> view(std::int64_t player_id, std::int64_t program_id);

    Result<Identity> of(std::int64_t player_id, std::int64_t program_id);

    // view's position alone, with its failures: a long ranking's filter
    // reads every line's.
    Result<Position> position(std::int64_t player_id, std::int64_t program_id);

    // The places of every player's name (or every school), remembered while
    // nothing in the save changes, so a long ranking sorts by name without
    // weighing each name again; none unless the whole register is read.
    Result<std::shared_ptr<const NamePlaces>> name_places(bool players);

    // The player's (or the program's) place: equal names share one, and a
    // lower place comes first.
    static Result<std::uint32_t> name_place(const NamePlaces& places, std::int64_t id);

    // The names and schools that hold the lower-cased needle, found in the
    // register's texts lowered once and remembered while nothing in the
    // save changes; none unless the whole register is read, nor for an
    // empty needle or one with a line break.
    Result<std::optional<NameMatches>> name_matches(std::string_view needle);

    // Whether the player's name or the program's school holds it.
    static Result<bool> holds(const NameMatches& matches, std::int64_t player_id,
                              std::int64_t program_id);

  private:
    // One statement per (player, program) a request meets, remembered.
    Result<const Identity*> looked_up(std::int64_t player_id, std::int64_t program_id);

    static constexpr std::size_t kReadAllFrom = 2000;

    Sql& db_;
    std::map<std::pair<std::int64_t, std::int64_t>, Identity> known_;
    std::shared_ptr<const People> people_;
    bool whole_register_ = false;
};

// Every season line of the span's years, each valued once, before any
// scope is applied, with each program's present conference.
struct ValuedLines {
    std::vector<RecordLine> seasons;
    std::map<std::int64_t, std::int64_t> conference_of;
};

// Every listed position of the players, or of every player.
Result<std::map<std::int64_t, std::string>> listed_positions(
    Sql& db, std::optional<std::span<const std::int64_t>> players);

// The lines a request ranks: the remembered season lines themselves when
// the whole nation's seasons are wanted, else its own scoped or summed copy.
struct SpanLines {
    std::shared_ptr<const ValuedLines> valued;
    std::vector<RecordLine> own;
    std::shared_ptr<const std::vector<RecordLine>> careers;
    std::span<const RecordLine> lines;
};

Result<SpanLines> span_lines(Sql& db, const Span& span, const Scope& scope,
                             std::int64_t current_year);

// The head of a kept ranking: its values best first, each pointing at its
// own line of `lines`.
struct RankedHead {
    std::vector<StatValueAt> values;
    std::vector<RecordLine> lines;
};

// Each statistic's values of a list of lines, made when the statistic is
// first asked for and kept: a page asks one statistic of tens of thousands
// of lines, the leaders all of them. The lines stay put while it lives.
class ValuesWhenAsked {
  public:
    // Indexed from `first` on, as the lines sit after as many others.
    explicit ValuesWhenAsked(std::span<const RecordLine> lines, std::size_t first = 0)
        : lines_(lines), first_(first) {}
    std::span<const StatValueAt> of(std::size_t s) const;
    // Every statistic not yet valued, in one pass over the lines.
    void value_all() const;

  private:
    void make(const std::array<bool, kRecordStatCount>& wanted) const;
    std::span<const RecordLine> lines_;
    std::size_t first_ = 0;
    mutable std::mutex mutex_;
    mutable std::array<std::optional<std::vector<StatValueAt>>, kRecordStatCount> values_;
};

// The nation's seasons or careers ready to rank: the lines of everyone but
// the departed, valued now, and each statistic's kept best of the departed.
// Ranked together they give the head of every ranking as ranking every line
// does, from a few thousand lines instead of every season of the save.
struct KeptRanking {
    bool careers = false;
    // The live lines: the live players' closed seasons, shared with every
    // ranking until the next close, then the open year's. A career's are
    // all summed into the second part.
    std::shared_ptr<const std::vector<RecordLine>> closed;
    std::vector<RecordLine> own;
    // Their values, indexed as lines() is: the closed lines' shared with
    // them (none for careers), then the second part's, which points into
    // `own`: a ranking is moved, never copied.
    std::shared_ptr<const ValuesWhenAsked> closed_values;
    std::shared_ptr<const ValuesWhenAsked> own_values;
    LinesInTwo lines() const { return {*closed, own}; }
    KeptCounts counts{};                                    // what the departed's lines count
    std::shared_ptr<const std::vector<std::int64_t>> live;  // the live players, ascending

    KeptRanking() = default;
    KeptRanking(KeptRanking&&) = default;
    KeptRanking& operator=(KeptRanking&&) = default;

    // The first `keep` lines of the statistic, best first, merged with its
    // kept best.
    RankedHead head(std::size_t s, std::size_t keep, std::span<const KeptTop> tops) const;
    std::uint64_t total(std::size_t s) const {
        std::uint64_t out = counts[s].lines;
        each_part(s, [&](std::span<const StatValueAt> part) { out += part.size(); });
        return out;
    }
    // `take` handed each of the statistic's values, the first part's first.
    template <class Take>
    void each_value(std::size_t s, Take take) const {
        each_part(s, [&](std::span<const StatValueAt> part) {
            for (const StatValueAt& v : part)
                take(v);
        });
    }
    // Every statistic's values made at once, for a list that asks them all.
    void value_all() const {
        for (const auto* part : {closed_values.get(), own_values.get()})
            if (part) part->value_all();
    }
    std::uint32_t positions(std::size_t s) const {
        std::uint32_t out = counts[s].positions;
        each_value(s, [&](const StatValueAt& v) {
            out |= 1u << static_cast<unsigned>(lines()[v.line].listed);
        });
        return out;
    }

  private:
    template <class Take>
    void each_part(std::size_t s, Take take) const {
        for (const auto* part : {closed_values.get(), own_values.get()})
            if (part) take(part->of(s));
    }
};

// The kept ranking of the span (careers or best seasons), remembered while
// nothing in the save changes; none while the kept best lags behind the save.
Result<std::shared_ptr<const KeptRanking>> kept_ranking(Sql& db, const Span& span,
                                                        std::int64_t current_year);

// The statistic's kept best of the ranking's span, remembered until the
// next season close.
Result<std::shared_ptr<const std::vector<KeptTop>>> kept_tops(Sql& db, const KeptRanking& ranking,
                                                              std::size_t s,
                                                              std::int64_t current_year);

// One line of a whole ranking, as little of it as its row shows.
struct CareerValue {
    double value = 0.0;
    std::int64_t player_id = 0;
    std::int64_t program_id = 0;
    std::int64_t first_year = 0;
    std::int64_t last_year = 0;
    std::uint32_t pa = 0;
    std::uint32_t outs = 0;
};

// Every line the statistic `s` ranks of the kept ranking, best first,
// remembered for the last statistic asked while nothing in the save changes.
Result<std::shared_ptr<const std::vector<CareerValue>>> remembered_whole(Sql& db,
                                                                         const KeptRanking& ranking,
                                                                         std::size_t s,
                                                                         std::int64_t current_year);

}  // namespace tp::record_book_detail
