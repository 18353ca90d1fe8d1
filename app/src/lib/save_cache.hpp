// What a save's reads keep between commands, in one object per open
// connection, so per open save (save_cache(db) reaches it from any of the
// connection's statements): a different save is a different object and
// never sees another's answers, and closing the save drops them all.
//
// Each slot is a type of its own area that names what it keeps:
//
//     struct RatingsRowsSlot {
//         using Key = std::int64_t;                // what else it stands on: the year
//         using Value = std::vector<RatingsRow>;   // held as shared_ptr<const Value>
//         static constexpr std::size_t kKeys = 1;  // answers held at once
//     };
//
// An answer is kept against the save's stamp and its key. The one rule: a
// write to the save moves its stamp, and an answer of another stamp is
// never handed out again. Inside a transaction nothing is found or kept,
// since a read there may stand on changes not yet committed.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "lib/db.hpp"

namespace tp {

// The key of a slot with one answer for the whole save.
struct NoKey {
    friend bool operator==(NoKey, NoKey) = default;
};

class SaveCache {
  public:
    template <class Slot>
    using Answer = std::shared_ptr<const typename Slot::Value>;

    // The answer kept in the slot for `key` at `stamp`, or null.
    template <class Slot>
    Answer<Slot> find(const SaveStamp& stamp, const typename Slot::Key& key) {
        const std::lock_guard lock(mutex_);
        Entries<Slot>& slot = entries<Slot>();
        if (!(slot.stamp == stamp)) return nullptr;
        for (const auto& [k, answer] : slot.answers)
            if (k == key) return answer;
        return nullptr;
    }

    // Keeps the answer for `key` at `stamp`. Answers of another stamp go
    // first, and a slot holding kKeys answers already is emptied.
    template <class Slot>
    void keep(const SaveStamp& stamp, typename Slot::Key key, Answer<Slot> answer) {
        const std::lock_guard lock(mutex_);
        Entries<Slot>& slot = make_room<Slot>(stamp);
        for (auto& [k, kept] : slot.answers)
            if (k == key) {
                kept = std::move(answer);
                return;
            }
        slot.answers.emplace_back(std::move(key), std::move(answer));
    }

    // The slot's answer for `key` at the save's stamp, or `read()` kept
    // there. What no longer fits goes before the read, so a slot never
    // holds its old answers and the new one at once.
    template <class Slot, class Read>
    Result<Answer<Slot>> remembered(Sql& db, const typename Slot::Key& key, Read read) {
        if (db.in_transaction()) return read();
        const SaveStamp stamp = TP_TRY(save_stamp(db));
        if (Answer<Slot> kept = find<Slot>(stamp, key)) return kept;
        {
            const std::lock_guard lock(mutex_);
            make_room<Slot>(stamp);
        }
        Answer<Slot> answer = TP_TRY(read());
        keep<Slot>(stamp, key, answer);
        return answer;
    }

    // Drops every answer, so the next read of each builds it afresh: for
    // tests, and for whatever must not trust a kept answer.
    void clear() {
        const std::lock_guard lock(mutex_);
        for (auto& [id, slot] : slots_)
            slot->clear();
    }

  private:
    struct Base {
        virtual ~Base() = default;
        virtual void clear() = 0;
    };
    template <class Slot>
    struct Entries : Base {
        SaveStamp stamp;
        std::vector<std::pair<typename Slot::Key, Answer<Slot>>> answers;
        void clear() override { answers.clear(); }
    };
    // One address per slot type, whichever file asks.
    template <class Slot>
    static constexpr char kSlotId = 0;

    template <class Slot>
    Entries<Slot>& entries() {
        std::unique_ptr<Base>& at = slots_[&kSlotId<Slot>];
        if (!at) at = std::make_unique<Entries<Slot>>();
        return static_cast<Entries<Slot>&>(*at);
    }

    template <class Slot>
    Entries<Slot>& make_room(const SaveStamp& stamp) {
        Entries<Slot>& slot = entries<Slot>();
        if (!(slot.stamp == stamp) || slot.answers.size() >= Slot::kKeys) slot.answers.clear();
        slot.stamp = stamp;
        return slot;
    }

    std::mutex mutex_;
    std::map<const void*, std::unique_ptr<Base>> slots_;
};

// The cache of the connection `db` works on, made with it and dropped with it.
SaveCache& save_cache(Sql& db);

}  // namespace tp
