#pragma once
#include <cstdint>

namespace rideo {

// Lists the seven slots with their stored names and asks for one; gives 1 to 7.
// Leaves the text viewport cleared.
std::int16_t chooseUser();
} // namespace rideo
