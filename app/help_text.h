#pragma once
#include <string>

namespace rideo {

// What `--help` and `--version` print.
std::string helpText();
std::string versionText();
} // namespace rideo
