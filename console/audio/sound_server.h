#pragma once

// The sound helper's life, an entry point of the SDL plugin (loaded only by the processes
// that use SDL): plays the tone messages arriving on `socket` through SDL's audio until
// the socket closes or says stop.
extern "C" void rideometricsServeSound(int socket);
