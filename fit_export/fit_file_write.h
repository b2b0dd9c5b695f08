#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace rideo {

// Writes `bytes` to a temporary name in the file's folder, syncs it and renames it over
// `path`, so a reader finds the old file or the new one whole. Throws std::runtime_error
// naming the path and the reason; no temporary file is left.
void writeFileWhole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
} // namespace rideo
