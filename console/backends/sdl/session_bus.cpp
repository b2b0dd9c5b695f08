#include "console/backends/sdl/session_bus.h"
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace rideo {

namespace SessionBus {
void keepToOwn() {
  const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (named && *named)
    return;
  std::string address = "disabled:";
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    // D-Bus addresses escape all but a few characters; a path that needs it is not used.
    const bool plain = socket.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTU"
                                                "VWXYZ0123456789-_/.") == std::string::npos;
    if (plain && ::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
      address = "unix:path=" + socket;
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}
} // namespace SessionBus
} // namespace rideo
