/*
 * Picks where the program draws: the window first, when it is allowed and a display variable is
 * set, then the terminal, unless only a window was asked for. Load failures are taken from the
 * plugin loaders and printed either before the terminal backend is made or by a separate call for
 * after the run.
 */
#include "console/backends/choose_backend.h"
#include "console/backends/alsa_loader.h"
#include "console/backends/common/host_clock.h"
#include "console/backends/sdl_loader.h"
#include "console/backends/terminal/terminal_backend.h"
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rideo {

namespace {
bool isSet(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to an empty string counts as unset.
  return value && *value;
}
} // namespace

bool displayReachable() {
  return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER");
}

std::unique_ptr<Backend> chooseBackend(BackendChoice choice, bool* isWindow) {
  // Cleared before any return, so the caller also reads false when nothing could be opened.
  if (isWindow)
    *isWindow = false;
  if (choice != BackendChoice::TerminalOnly && displayReachable()) {
    if (auto window = SdlPlugin::openWindow()) {
      if (isWindow)
        *isWindow = true;
      return window;
    }
    // Said before the terminal takes the screen.
    if (const std::string failure = SdlPlugin::takeLoadFailure(); !failure.empty())
      std::fprintf(stderr, "rideometrics: no window: %s\n", failure.c_str());
  }
  if (choice == BackendChoice::WindowOnly) {
    if (!displayReachable())
      std::fputs("rideometrics: no window: no display is reachable (neither DISPLAY nor "
                 "WAYLAND_DISPLAY is set)\n",
                 stderr);
    return nullptr;
  }
  if (auto terminal = makeTerminalBackend(AlsaPlugin::openSound()))
    return terminal;
  std::fputs("RIDEOMETRICS needs a terminal or a display.\n", stderr);
  return nullptr;
}

void tellLateFailures() {
  if (const std::string failure = SdlPlugin::takeLoadFailure(); !failure.empty())
    std::fprintf(stderr, "rideometrics: no sound: %s\n", failure.c_str());
  // The ALSA plugin loads in the background, so its failure may come only after chooseBackend()
  // has returned.
  if (const std::string failure = AlsaPlugin::takeLoadFailure(); !failure.empty())
    std::fprintf(stderr, "rideometrics: no sound: %s\n", failure.c_str());
}

LocalDateTime hostLocalNow() {
  return HostClock::localNow();
}
} // namespace rideo
