// Season Review's last page: how the university judged the user's season
// (score, verdict, job security before and after), the year's job offers,
// the conference invites of his program priced where they would take it, and
// the coaching carousel of the league. Read afresh on every call and never
// written, so it stays true after a job or an invite has been taken: the
// evaluation stays the one of the program he left, and an accepted invite is
// undone in memory before the invites are priced.
#pragma once

#include <cstdint>
#include <span>

#include "base/error.hpp"
#include "engine/invites/conference_invites.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

// A program's yearly travel in a conference made of `members`: 60,000 plus
// 250 a mile of mean distance to the others.
std::int64_t travel_cost(const InviteProgram& program, std::span<const InviteProgram> members);

Result<json::Value> load_offers(Sql& db, std::int64_t year);
Result<json::Value> load_invites_view(Sql& db, std::int64_t year, std::int64_t program_id);
Result<json::Value> load_carousel(Sql& db, std::int64_t year, std::int64_t coach_id,
                                  std::int64_t user_program);

Result<json::Value> evaluation(Sql& db);
Result<json::Value> evaluation_command(OpenSave& save);

}  // namespace tp
