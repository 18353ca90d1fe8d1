// Work a command does last inside its transaction, such as reading the view
// it answers: once the commit is through, nothing is left that could fail,
// so a change that is stored is never answered as a failure.
#pragma once

#include <functional>

#include "base/error.hpp"
#include "lib/db.hpp"

namespace tp {

using BeforeCommit = std::function<Result<void>(Tx&)>;

}  // namespace tp
