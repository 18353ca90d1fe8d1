// What a command leaves in memory for a later one while its save is open,
// one value per slot type of its own area:
//
//     struct UserPitchSlot {
//         using Value = std::optional<PitchState>;  // made empty on first use
//     };
//
// Unlike the save's cache (lib/save_cache.hpp) a held value is no answer
// of the save: writes never move it, nothing stores it, and it goes when
// the save is closed. The open save owns it, and only a command holding
// the session reaches it, so it needs no lock of its own.
#pragma once

#include <map>
#include <memory>

namespace tp {

class SaveHeld {
  public:
    SaveHeld() = default;
    SaveHeld(SaveHeld&&) = default;
    SaveHeld& operator=(SaveHeld&&) = default;
    // A copy holds copies of every value: the same save opened twice.
    SaveHeld(const SaveHeld& other) {
        for (const auto& [id, held] : other.slots_)
            slots_.emplace(id, held->copy());
    }
    SaveHeld& operator=(const SaveHeld& other) {
        if (this != &other) *this = SaveHeld(other);
        return *this;
    }

    // The slot's value, made on first use.
    template <class Slot>
    typename Slot::Value& get() {
        std::unique_ptr<Base>& at = slots_[&kSlotId<Slot>];
        if (!at) at = std::make_unique<Held<Slot>>();
        return static_cast<Held<Slot>&>(*at).value;
    }

  private:
    struct Base {
        virtual ~Base() = default;
        virtual std::unique_ptr<Base> copy() const = 0;
    };
    template <class Slot>
    struct Held : Base {
        typename Slot::Value value{};
        std::unique_ptr<Base> copy() const override { return std::make_unique<Held>(*this); }
    };
    // One address per slot type, whichever file asks.
    template <class Slot>
    static constexpr char kSlotId = 0;

    std::map<const void*, std::unique_ptr<Base>> slots_;
};

}  // namespace tp
