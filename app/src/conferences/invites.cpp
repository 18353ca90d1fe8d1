#include "conferences/invites.hpp"

namespace tp {

Result<void> make_conference_invites(Tx&, const GameRow&, std::int64_t) {
    return {};
}

}  // namespace tp
