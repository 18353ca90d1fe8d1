// The session: the one bit of changing state that commands share, a lock
// around the save that is open, if any. A command that works on the save
// holds the lock for its whole body, so commands on one save run one after
// another. Opening a save prepares it without the lock and installs it under
// the lock, so a failure leaves the earlier save open.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "lib/db.hpp"
#include "lib/save_held.hpp"

namespace tp {

// An achievement unlocked while this save was open, not yet shown.
struct PendingUnlock {
    std::string id;
    std::uint64_t at = 0;  // Unix seconds
};

// The open save. Dropping it closes its connection and loses what it holds
// only in memory; every command has committed its changes already.
struct OpenSave {
    std::string save_id;  // the stem of saves/<id>.sqlite
    Db conn;
    std::vector<PendingUnlock> unlocks{};
    // What commands leave for later ones, in memory only: the user's pitch
    // under way, and what never changes once its season is over.
    SaveHeld held{};
};

class Session {
  public:
    // Exclusive use of the session until destroyed.
    class Hold {
      public:
        // The open save, or none.
        OpenSave* save() { return session_->open_ ? &*session_->open_ : nullptr; }
        // The open save, or "no save is open".
        Result<OpenSave*> need_save() {
            if (!session_->open_) return std::unexpected(Error::no_save());
            return &*session_->open_;
        }
        // Replaces whatever save was open.
        void install(OpenSave save) { session_->open_ = std::move(save); }
        void drop() { session_->open_.reset(); }

      private:
        friend class Session;
        explicit Hold(Session* s) : session_(s), lock_(s->mutex_) {}
        Session* session_;
        std::unique_lock<std::mutex> lock_;
    };

    // Waits as long as another command holds the session.
    Hold hold() { return Hold(this); }

  private:
    std::mutex mutex_;
    std::optional<OpenSave> open_;
};

}  // namespace tp
