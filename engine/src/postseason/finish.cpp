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
        // Playing in the final gives only Finals; no stage maps to Champion, since the stage alone
        // does not tell who won.
        case Stage::Final:
            return Finish::Finals;
    }
    // Reached only by a value outside the listed stages, which counts as no finish.
    return Finish::None;
}

std::optional<Finish> parse_finish(std::string_view text) {
    return member_of<Finish>(kFinishTexts, text);
}

}  // namespace tp
