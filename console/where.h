#pragma once
#include <cstdint>

namespace rideo {

// The place in the program that called a device operation; fatal reports name it.
// Built on the compiler's own builtins, which every compiler we build with has.
class Where {
public:
  static constexpr Where current(const char* file = __builtin_FILE(),
                                 std::uint_least32_t line = __builtin_LINE()) noexcept {
    return Where{file, line};
  }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr std::uint_least32_t line() const noexcept { return line_; }

private:
  constexpr Where(const char* file, std::uint_least32_t line) : file_(file), line_(line) {}
  const char* file_ = "";
  std::uint_least32_t line_ = 0;
};
} // namespace rideo
