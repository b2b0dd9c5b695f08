#pragma once
#include "console/backend/backend.h"

// The whole program on one backend: start-up, the main loop, and its end.
// Gives the exit status.
int runProgram(Backend& backend);
