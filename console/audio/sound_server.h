#pragma once

// The entry points of the SDL plugin, which the program loads only where it needs them:
// the terminal program never maps the audio and display libraries itself.
class Backend;
extern "C" {
// The window, or nothing when no display can be opened. The caller owns it.
Backend* rideometricsOpenWindow();
// The sound helper's life: plays the tone messages arriving on `socket` through SDL's
// audio until the socket closes or says stop.
void rideometricsServeSound(int socket);
}
