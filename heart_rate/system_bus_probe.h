#pragma once
#include <string>

// What the system bus (DBUS_SYSTEM_BUS_ADDRESS, else the standard socket) says of BlueZ, asked
// in a few bytes of the D-Bus protocol, so that nothing of a D-Bus library is loaded on a
// machine without a bus or without BlueZ. Waits a second at most.
enum class BluezPresence { NoBus, Absent, Running, Unknown };
BluezPresence bluezPresence();

// The socket path of a "unix:path=" or "unix:abstract=" address (abstract ones start with a
// zero byte); empty for any other form.
std::string unixSocketOf(const std::string& address);
