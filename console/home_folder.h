#pragma once
#include <optional>
#include <string>
#include <vector>

namespace rideo {

// The per-user folder that holds the program's two files.
namespace HomeFolder {
// ${XDG_DATA_HOME:-$HOME/.local/share}/rideometrics, where an XDG_DATA_HOME that is not
// absolute counts as unset; empty when HOME is needed and is not absolute either.
std::string locate(const char* xdgDataHome, const char* home);
// Where the installed picture file named `pictureFile` may be, best first, for the
// program at `executable`: the installed tree's share folder, then beside the program
// (the build folder).
std::vector<std::string> pictureSources(const std::string& executable,
                                        const std::string& pictureFile);
// Makes `folder` where missing (each new part with mode 0700), copies in the first of
// `pictureSources` that can be read as `pictureFile` where the folder holds none, and
// makes it the current directory. Gives a one-line reason on failure, else nothing.
std::optional<std::string> enter(const std::string& folder, const std::string& pictureFile,
                                 const std::vector<std::string>& pictureSources);
} // namespace HomeFolder
} // namespace rideo
