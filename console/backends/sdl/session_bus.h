#pragma once

namespace rideo {

namespace SessionBus {
// Without a session bus named in the environment, the desktop libraries SDL loads (the
// input methods over D-Bus) would start one of their own on the X display, a dbus-launch
// and a dbus-daemon that outlive the program. Names the per-user bus where there is one,
// else a bus that is never reached. Before SDL's video starts, while no other thread runs.
void keepToOwn();
} // namespace SessionBus
} // namespace rideo
