#pragma once

namespace rideo {

// Before a ride, the memory it will not touch goes back to the system.
namespace SpareMemory {
// The heap's free pages, and the symbol tables of the program and of every library it has
// loaded: only the dynamic loader reads those, and it is done with them once everything is
// bound. Pages another process maps stay where they are. What is given back and is needed
// again, by a library loaded later, comes back from the file on its first use.
void giveBack();
} // namespace SpareMemory
} // namespace rideo
