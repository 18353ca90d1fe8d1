// Finish and award-kind words.
#include "store/words.hpp"

#include <string>

namespace tp {

// The key arrives as a view, so a string of its own is built from it for the object.
void write_finish_field(json::Value& object, std::string_view key, Finish finish) {
    object.add(std::string(key), finish_text(finish));
}

void write_award_kind_field(json::Value& object, AwardKind kind) {
    object.add("kind", award_kind_text(kind));
}

}  // namespace tp
