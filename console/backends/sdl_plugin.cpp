/*
 * Loads the SDL plugin from the executable's own directory on first use and forwards two calls to
 * entry points looked up by name; when the library or the symbol is missing, the calls do nothing.
 */
#include "console/backends/sdl_plugin.h"
#include <climits>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {
// Found next to the executable itself, never through a search path or the current folder.
std::string pluginPath() {
  char exe[PATH_MAX];
  // readlink adds no terminating zero, so the path is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0)
    return {};
  std::string path(exe, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return {};
  return path.substr(0, slash + 1) + "rideometrics-sdl.so";
}

void* entry(const char* name) {
  // Initialised once: a failed load is remembered too and not tried again. The handle stays open
  // because the window's code lives in the plugin.
  static void* plugin = [] {
    const std::string path = pluginPath();
    return path.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  }();
  return plugin ? ::dlsym(plugin, name) : nullptr;
}
} // namespace

namespace SdlPlugin {
std::unique_ptr<Backend> openWindow() {
  using Open = Backend* (*)();
  auto open = reinterpret_cast<Open>(entry("rideometricsOpenWindow"));
  return std::unique_ptr<Backend>(open ? open() : nullptr);
}

void serveSound(int socket) {
  using Serve = void (*)(int);
  if (auto serve = reinterpret_cast<Serve>(entry("rideometricsServeSound")))
    serve(socket);
}
} // namespace SdlPlugin
