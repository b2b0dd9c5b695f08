#pragma once
#include <string>

// Waits `interval` seconds for a key: gives "" when the time ran out, else the key taken
// from the buffer (a key already waiting ends the wait at once).
std::string paceWait(float interval);
