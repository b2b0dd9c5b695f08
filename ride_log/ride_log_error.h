#pragma once
#include <exception>
#include <string>

namespace rideo {

// Why the ride log cannot be used, in plain words for the rider.
struct RideLogError : std::exception {
  explicit RideLogError(std::string reason, bool readOnly = false)
      : reason(std::move(reason)), readOnly(readOnly) {}
  const char* what() const noexcept override { return reason.c_str(); }
  std::string reason;
  bool readOnly; // what was refused was a write
};
} // namespace rideo
