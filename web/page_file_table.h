#pragma once
#include <span>
#include <string_view>

namespace rideo {

// Made at build time by embed_files.cmake from the page's sources.
struct EmbeddedFile {
  std::string_view name;
  std::string_view body;
};
extern const std::span<const EmbeddedFile> EmbeddedFiles;
} // namespace rideo
