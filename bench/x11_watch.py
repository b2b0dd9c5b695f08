"""The bits of Xlib the window driver needs, through ctypes: the program's window, damage
events on it, a pixel's colour and XTest key presses."""

import ctypes
import ctypes.util
import select
import time


def _load(name):
    path = ctypes.util.find_library(name)
    if not path:
        raise OSError(f"lib{name} not found")
    return ctypes.CDLL(path)


x11 = _load("X11")
xdamage = _load("Xdamage")
xtst = _load("Xtst")

Window = ctypes.c_ulong
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                           ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x11.XFetchName.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(ctypes.c_char_p)]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XGetGeometry.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window)] + \
    [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
xdamage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_int)]
xdamage.XDamageCreate.restype = ctypes.c_ulong
xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, Window, ctypes.c_int]
xdamage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

ZPixmap = 2
AllPlanes = 0xFFFFFFFF
XDamageReportNonEmpty = 3
XK_Escape = 0xFF1B

_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)


class Display:
    def __init__(self, name):
        self.dpy = x11.XOpenDisplay(name.encode())
        if not self.dpy:
            raise OSError(f"cannot open display {name}")
        x11.XSetErrorHandler(_ERROR_HANDLER)  # a window may go away while we look
        self.root = x11.XDefaultRootWindow(self.dpy)
        self.fd = x11.XConnectionNumber(self.dpy)
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not xdamage.XDamageQueryExtension(self.dpy, ctypes.byref(event_base),
                                             ctypes.byref(error_base)):
            raise OSError("the X server has no DAMAGE extension")
        self.damage_event = event_base.value  # XDamageNotify
        self.damage = None
        self.event = ctypes.create_string_buffer(192)

    def find_window(self, name, parent=None):
        """The mapped window called `name`, searched depth first; 0 when none."""
        parent = parent or self.root
        root, par = Window(), Window()
        children = ctypes.POINTER(Window)()
        count = ctypes.c_uint()
        if not x11.XQueryTree(self.dpy, parent, ctypes.byref(root), ctypes.byref(par),
                              ctypes.byref(children), ctypes.byref(count)):
            return 0
        found = 0
        kids = [children[i] for i in range(count.value)]
        if children:
            x11.XFree(children)
        for w in kids:
            title = ctypes.c_char_p()
            if x11.XFetchName(self.dpy, w, ctypes.byref(title)) and title.value:
                matches = title.value.decode(errors="replace") == name
                x11.XFree(title)
                if matches:
                    return w
            found = self.find_window(name, w)
            if found:
                return found
        return 0

    def size(self, window):
        root = Window()
        x, y = ctypes.c_int(), ctypes.c_int()
        w, h, b, d = (ctypes.c_uint() for _ in range(4))
        x11.XGetGeometry(self.dpy, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                         ctypes.byref(w), ctypes.byref(h), ctypes.byref(b), ctypes.byref(d))
        return w.value, h.value

    def watch(self, window):
        self.damage = xdamage.XDamageCreate(self.dpy, window, XDamageReportNonEmpty)
        x11.XFlush(self.dpy)

    def damage_times(self, timeout):
        """Times of the damage reports that arrive within `timeout` seconds (the first
        one ends the wait)."""
        times = []
        end = time.monotonic() + timeout
        while True:
            while x11.XPending(self.dpy):
                x11.XNextEvent(self.dpy, self.event)
                event_type = ctypes.c_int.from_buffer(self.event).value
                if event_type == self.damage_event:
                    times.append(time.monotonic())
                    xdamage.XDamageSubtract(self.dpy, self.damage, 0, 0)
                    x11.XFlush(self.dpy)
            if times:
                return times
            left = end - time.monotonic()
            if left <= 0:
                return times
            select.select([self.fd], [], [], left)

    def pixel(self, window, x, y):
        """(r, g, b) of one pixel of the window; None when it cannot be read."""
        image = x11.XGetImage(self.dpy, window, x, y, 1, 1, AllPlanes, ZPixmap)
        if not image:
            return None
        value = x11.XGetPixel(image, 0, 0)
        # XDestroyImage is a macro over the image's own function table; a 1x1 image
        # left behind now and then is of no account here.
        return (value >> 16) & 255, (value >> 8) & 255, value & 255

    def press(self, keysym):
        """Esc (or another key) through XTest, as xdotool sends it; gives the send time."""
        code = x11.XKeysymToKeycode(self.dpy, keysym)
        now = time.monotonic()
        xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        x11.XFlush(self.dpy)
        return now
