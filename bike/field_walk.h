#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace rideo {

// The fields of a characteristic's value, taken in the order its flags announce them.
struct FieldWalk {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  bool cut = false;        // a field announced went past the end: the value is no measurement
  std::uint16_t flags = 0; // which fields are present
};

// Where a field of `size` bytes starts, when `present`; nothing when absent or cut short.
inline std::optional<std::size_t> takeField(FieldWalk& walk, bool present, std::size_t size) {
  if (!present || walk.cut)
    return std::nullopt;
  if (walk.bytes.size() - walk.at < size) {
    walk.cut = true;
    return std::nullopt;
  }
  const std::size_t start = walk.at;
  walk.at += size;
  return start;
}

// Where the field of `flag` starts, when the flags announce it.
inline std::optional<std::size_t> takeFlagged(FieldWalk& walk, std::uint16_t flag,
                                              std::size_t size) {
  return takeField(walk, (walk.flags & flag) != 0, size);
}

// Little-endian, at an offset takeField gave.
inline std::uint16_t readUint16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
inline std::int16_t readSint16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int16_t>(readUint16(bytes, at));
}
inline std::uint32_t readUint24(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16;
}
inline std::uint32_t readUint32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return readUint24(bytes, at) | std::uint32_t{bytes[at + 3]} << 24;
}

// The fields of a value that starts with 16 bits of flags; none for a value too short for them.
inline std::optional<FieldWalk> walkFlaggedFields(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2)
    return std::nullopt;
  return FieldWalk{bytes, 2, false, readUint16(bytes, 0)};
}
} // namespace rideo
