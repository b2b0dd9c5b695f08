#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rideo {

// After a fatal report, the plain line that tells a newcomer why the picture file was not
// found and the way out; empty when the report was about something else or the file is
// here after all. `installed` are where an installed picture file may be, best first.
std::string missingPictureHint(std::string_view report, bool pictureHere,
                               const std::vector<std::string>& installed);
} // namespace rideo
