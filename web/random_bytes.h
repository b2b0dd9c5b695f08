#pragma once
#include <cstddef>
#include <string>

namespace rideo {

// Bytes from the kernel's random source, for pairing codes and phone tokens.
namespace RandomBytes {
std::string take(std::size_t count);
} // namespace RandomBytes
} // namespace rideo
