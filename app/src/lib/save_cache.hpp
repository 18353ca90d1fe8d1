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
//
// Three kinds of slot bend the rule where the answer says why:
// - computed: an answer that stands on its key alone (a seed, or every
//   input in full), never on what the save holds, so no write moves it;
// - kept by key: an answer whose key names every part of the save it reads
//   (read outside any transaction), so only a write that moves the key
//   retires it;
// - handed over: a value its taker changes and puts back, taken and put
//   at stamps the caller read outside any uncommitted write.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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
            drop_stale(stamp);
            make_room<Slot>(stamp);
        }
        Answer<Slot> answer = TP_TRY(read());
        keep<Slot>(stamp, key, answer);
        return answer;
    }

    // The slot's answer for `key`, or `compute()` kept there, whatever the
    // stamp: for answers that stand on their key alone, never on the save.
    // A transaction may share them, since its writes change no key.
    template <class Slot, class Compute>
    Answer<Slot> computed(const typename Slot::Key& key, Compute compute) {
        if (Answer<Slot> kept = find<Slot>(kAnyStamp, key)) return kept;
        {
            const std::lock_guard lock(mutex_);
            make_room<Slot>(kAnyStamp);
        }
        Answer<Slot> answer = compute();
        keep<Slot>(kAnyStamp, key, answer);
        return answer;
    }

    // The slot's answer for `key`, or `read()` kept there, whatever the
    // stamp: for answers whose key names all they stand on, so that writes
    // which move none of it keep them. A failed read keeps nothing.
    template <class Slot, class Read>
    Result<Answer<Slot>> kept_by_key(const typename Slot::Key& key, Read read) {
        if (Answer<Slot> kept = find<Slot>(kAnyStamp, key)) return kept;
        {
            const std::lock_guard lock(mutex_);
            make_room<Slot>(kAnyStamp);
        }
        Answer<Slot> answer = TP_TRY(read());
        keep<Slot>(kAnyStamp, key, answer);
        return answer;
    }

    // Hands over the value put for `key` at `stamp`, leaving none behind,
    // or nothing when none was put at that stamp. A value of another stamp
    // is dropped all the same: it can never be taken again.
    template <class Slot>
    std::optional<typename Slot::Value> take(const SaveStamp& stamp,
                                             const typename Slot::Key& key) {
        const std::lock_guard lock(mutex_);
        Handed<Slot>& slot = handed<Slot>();
        if (!(slot.stamp == stamp)) {
            slot.values.clear();
            return std::nullopt;
        }
        for (auto it = slot.values.begin(); it != slot.values.end(); ++it)
            if (it->first == key) {
                std::optional<typename Slot::Value> out(std::move(it->second));
                slot.values.erase(it);
                return out;
            }
        return std::nullopt;
    }

    // Puts `value` for `key` at `stamp`, to be taken whole by a later
    // command. Values of another stamp go first, as for answers.
    template <class Slot>
    void put(const SaveStamp& stamp, typename Slot::Key key, typename Slot::Value value) {
        const std::lock_guard lock(mutex_);
        Handed<Slot>& slot = handed<Slot>();
        if (!(slot.stamp == stamp) || slot.values.size() >= Slot::kKeys) slot.values.clear();
        slot.stamp = stamp;
        for (auto& [k, kept] : slot.values)
            if (k == key) {
                kept = std::move(value);
                return;
            }
        slot.values.emplace_back(std::move(key), std::move(value));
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
        virtual void drop_unless(const SaveStamp& stamp) = 0;
    };
    template <class Slot>
    struct Entries : Base {
        SaveStamp stamp;
        std::vector<std::pair<typename Slot::Key, Answer<Slot>>> answers;
        void clear() override { answers.clear(); }
        void drop_unless(const SaveStamp& now) override {
            if (!(stamp == now) && !(stamp == kAnyStamp)) answers.clear();
        }
    };
    template <class Slot>
    struct Handed : Base {
        SaveStamp stamp;
        std::vector<std::pair<typename Slot::Key, typename Slot::Value>> values;
        void clear() override { values.clear(); }
        // A handed value waits for its taker across writes.
        void drop_unless(const SaveStamp&) override {}
    };
    // One address per kind of entries, whichever file asks: a slot handed
    // over and one of answers never share their entries.
    template <class Kept>
    static constexpr char kSlotId = 0;
    // The stamp computed answers are kept at; no save ever has it, since
    // every connection's serial starts at one.
    static constexpr SaveStamp kAnyStamp{};

    template <class Kept>
    Kept& slot_of() {
        std::unique_ptr<Base>& at = slots_[&kSlotId<Kept>];
        if (!at) at = std::make_unique<Kept>();
        return static_cast<Kept&>(*at);
    }
    template <class Slot>
    Entries<Slot>& entries() {
        return slot_of<Entries<Slot>>();
    }
    template <class Slot>
    Handed<Slot>& handed() {
        return slot_of<Handed<Slot>>();
    }

    // Once the save has moved on, every answer of an older stamp is only
    // memory: a whole ranking or the register would otherwise stay held
    // through the sims until its own slot is asked again.
    void drop_stale(const SaveStamp& stamp) {
        if (stamp == last_stamp_) return;
        last_stamp_ = stamp;
        for (auto& [id, slot] : slots_)
            slot->drop_unless(stamp);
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
    SaveStamp last_stamp_;
};

// The cache of the connection `db` works on, made with it and dropped with it.
SaveCache& save_cache(Sql& db);

}  // namespace tp
