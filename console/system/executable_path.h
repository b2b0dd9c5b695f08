#pragma once
#include <string>

namespace rideo {

namespace System {
// The running program's own file; empty when the system does not say.
std::string executablePath();
} // namespace System
} // namespace rideo
