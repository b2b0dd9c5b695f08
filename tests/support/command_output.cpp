/*
 * Runs the command through the shell and appends its output by byte count, so zero bytes survive;
 * a failed popen gives "".
 */
#include "tests/support/command_output.h"
#include <array>
#include <cstdio>

namespace TestCommands {
std::string output(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
      out.append(buffer.data(), got);
    ::pclose(pipe);
  }
  return out;
}
} // namespace TestCommands
