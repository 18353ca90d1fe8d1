// Stage and finish words.
#include "engine/postseason/finish.hpp"

namespace tp {

Finish stage_finish(Stage stage) {
    switch (stage) {
        case Stage::Regular:
            return Finish::None;
        case Stage::Conference:
            return Finish::Conference;
        case Stage::Regional:
            return Finish::Regional;
        case Stage::Super:
            return Finish::Super;
        case Stage::Cws:
            return Finish::Cws;
        case Stage::Final:
            return Finish::Finals;
    }
    return Finish::None;
}

std::optional<Finish> parse_finish(std::string_view text) {
    for (std::size_t i = 0; i < kFinishTexts.size(); ++i)
        if (kFinishTexts[i] == text) return static_cast<Finish>(i);
    return std::nullopt;
}

}  // namespace tp
