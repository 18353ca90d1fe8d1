// Which stronger conferences court a conference champion, and whom each
// would send the other way. Pure: the program list comes in, the invites go
// out; who qualifies for an invite at all and the rows are the back end's.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tp {

struct InviteProgram {
    std::int64_t id = 0;
    std::int64_t conference_id = 0;
    std::int64_t prestige = 0;
    double lat = 0.0;  // degrees
    double lon = 0.0;
};

struct Invite {
    std::int64_t conference_id = 0;
    std::int64_t swap_id = 0;  // the member who takes the invited program's old place

    bool operator==(const Invite&) const = default;
};

// Mean great-circle miles from `program` to every member of `list` but
// itself; 0 when there is no other member.
double mean_distance_miles(const InviteProgram& program, std::span<const InviteProgram> list);

// The conferences that invite `program_id`, best (highest mean prestige)
// first. A conference invites when it is stronger than the program's own but
// not stronger than the program, and the program would sit no farther from
// its new mates than the most remote of them already does. Empty when the
// program is not in the list.
std::vector<Invite> find_conference_invites(std::span<const InviteProgram> programs,
                                            std::int64_t program_id);

}  // namespace tp
