#pragma once
#include <cstddef>

namespace rideo {

namespace System {
// Writes all `size` bytes, again after a signal. False when it cannot, with errno set
// (ENOSPC for a write that took nothing).
bool writeAll(int descriptor, const void* data, std::size_t size) noexcept;
} // namespace System
} // namespace rideo
