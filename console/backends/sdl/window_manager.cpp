#include "console/backends/sdl/window_manager.h"
#include <SDL_syswm.h>
#include <dlfcn.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace rideo {

namespace {
// Xlib as SDL has loaded it: the plugin does not link it itself.
struct Xlib {
  void* library = nullptr;
  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XGetWindowProperty) getWindowProperty = nullptr;
  decltype(&XFree) free = nullptr;

  Xlib() {
    library = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
      return;
    internAtom = reinterpret_cast<decltype(internAtom)>(::dlsym(library, "XInternAtom"));
    getWindowProperty =
        reinterpret_cast<decltype(getWindowProperty)>(::dlsym(library, "XGetWindowProperty"));
    free = reinterpret_cast<decltype(free)>(::dlsym(library, "XFree"));
  }
  ~Xlib() {
    if (library)
      ::dlclose(library);
  }
  Xlib(const Xlib&) = delete;
  Xlib& operator=(const Xlib&) = delete;
  bool usable() const { return internAtom && getWindowProperty && free; }
};

// A window manager that follows the desktop conventions names its own window on the root.
bool managerOnX11(Display* display) {
  Xlib x;
  if (!x.usable())
    return true; // nothing to ask with: leave full screen to SDL, as any manager would
  const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None)
    return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool named =
      x.getWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                          &format, &count, &after, &data) == Success &&
      data && type == XA_WINDOW && count == 1;
  if (data)
    x.free(data);
  return named;
}
} // namespace
#endif

namespace WindowManager {
bool present(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info))
    return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11)
    return managerOnX11(info.info.x11.display);
#endif
  return true; // Wayland and the rest always have a compositor that does it
}
} // namespace WindowManager
} // namespace rideo
