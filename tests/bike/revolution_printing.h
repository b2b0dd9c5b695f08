#pragma once
#include "bike/revolution_data.h"
#include <ostream>

using namespace rideo;

// How a failing check shows revolution data.
inline void PrintTo(const RevolutionData& data, std::ostream* os) {
  *os << data.revolutions << " revolutions at " << data.eventTime;
}
