// Stage and finish words.
#include "engine/postseason/finish.hpp"

namespace tp {

Finish stage_finish(std::string_view stage) {
    if (stage == "conference") return Finish::Conference;
    if (stage == "regional") return Finish::Regional;
    if (stage == "super") return Finish::Super;
    if (stage == "cws") return Finish::Cws;
    if (stage == "final") return Finish::Finals;
    return Finish::None;
}

std::optional<Finish> parse_finish(std::string_view text) {
    for (std::size_t i = 0; i < kFinishTexts.size(); ++i)
        if (kFinishTexts[i] == text) return static_cast<Finish>(i);
    return std::nullopt;
}

}  // namespace tp
