#pragma once
#include <string>

namespace rideo {

// What the system bus (DBUS_SYSTEM_BUS_ADDRESS, else the standard socket) says of BlueZ, asked
// in a few bytes of the D-Bus protocol, so that nothing of a D-Bus library is loaded on a
// machine without a bus, without BlueZ, or with a bus that takes connections and never answers
// (a stopped dbus-daemon). Waits a second at most, and not once `stop` (a descriptor, or -1)
// is readable.
enum class BluezPresence {
  NoBus,
  Silent, // no answer within the second, or the program ended first
  Absent,
  Running,
  Unknown // an answer the probe cannot read, or a transport it does not speak: the library asks
};
BluezPresence bluezPresence(int stop = -1);

// The socket path of a "unix:path=" or "unix:abstract=" address (abstract ones start with a
// zero byte); empty for any other form.
std::string unixSocketOf(const std::string& address);
} // namespace rideo
