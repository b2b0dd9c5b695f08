#pragma once
#include <source_location>

// The place in the program that called a device operation; fatal reports name it.
using Where = std::source_location;
