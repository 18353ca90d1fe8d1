// Moved to the finance area; kept until the back end includes it there.
#pragma once
#include "finance/booster_traits.hpp"
