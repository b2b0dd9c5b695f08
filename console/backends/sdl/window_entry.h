#pragma once

class Backend;

// The window, an entry point of the SDL plugin (loaded only by the processes that use
// SDL); nothing when no display can be opened. The caller owns it.
extern "C" Backend* rideometricsOpenWindow();
