#pragma once
#include <string>

namespace TestCommands {
// What a shell command writes on standard output, whole.
std::string output(const std::string& command);
} // namespace TestCommands
