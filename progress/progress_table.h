#pragma once
#include "progress/progress_page.h"
#include <string>

namespace rideo {

// The page as plain text, for a terminal that takes no escape sequences or a file: the
// rider's line, then one row a week (its Monday as YYYY-MM-DD, minutes ridden, the target,
// whether it was met, the level at its end), then how to get the picture. UTF-8, and not a
// control byte but the line ends.
std::string progressTable(const ProgressPage& page);
} // namespace rideo
