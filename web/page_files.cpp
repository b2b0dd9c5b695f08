/*
 * Looks up an embedded page file by its exact name and adds the Content-Type its ending calls for.
 */
#include "web/page_files.h"
#include "web/page_file_table.h"

namespace rideo {

namespace {
std::string_view typeOf(std::string_view name) {
  if (name.ends_with(".html"))
    return "text/html; charset=utf-8";
  if (name.ends_with(".js"))
    return "text/javascript; charset=utf-8";
  if (name.ends_with(".css"))
    return "text/css; charset=utf-8";
  return "application/octet-stream";
}
} // namespace

// The views in the result point at the table's data and at literals, so they outlive the caller's
// `name`.
std::optional<PageFile> pageFile(std::string_view name) {
  for (const EmbeddedFile& file : EmbeddedFiles)
    if (file.name == name)
      return PageFile{file.name, file.body, typeOf(name)};
  return std::nullopt;
}
} // namespace rideo
