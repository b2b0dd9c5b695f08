#pragma once
#include <optional>
#include <string_view>

namespace rideo {

// The page's files, built into the program from web/ (nothing is fetched).
struct PageFile {
  std::string_view name; // as asked for: "page.js"
  std::string_view body;
  std::string_view type; // its Content-Type
};

std::optional<PageFile> pageFile(std::string_view name);
} // namespace rideo
