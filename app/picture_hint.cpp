/*
 * Builds the advice from the report's opening words and a look at the disk for an installed
 * picture file.
 */
#include "app/picture_hint.h"
#include "screens/rider_frames.h"
#include <filesystem>

namespace rideo {

std::string missingPictureHint(std::string_view report, bool pictureHere,
                               const std::vector<std::string>& installed) {
  // The match is on the report's first words, case included, so rewording that report would
  // silence the hint.
  if (pictureHere || !report.starts_with("File not found"))
    return {};
  std::string hint = "rideometrics: this folder has no " + std::string(RiderPictureFile) +
                     " (the cyclist's pictures). Run 'rideometrics --home' to ride in your "
                     "own folder with the installed pictures, or start it in a folder that "
                     "holds " +
                     std::string(RiderPictureFile);
  // The first that is really there; the package puts it in /usr/share/rideometrics.
  std::string source = "/usr/share/rideometrics/" + std::string(RiderPictureFile);
  for (const std::string& candidate : installed) {
    // With an error_code, a path that cannot be examined counts as missing instead of throwing,
    // and the next is tried.
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) {
      source = candidate;
      break;
    }
  }
  return hint + " (the installed one is " + source + ").\n";
}
} // namespace rideo
