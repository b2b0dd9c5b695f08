#pragma once

namespace rideo {

// Before a ride, the memory it will not touch goes back to the system.
namespace SpareMemory {
// The heap's free pages, and the pages of the program and of every library it has loaded
// that are never written: the symbol tables the loader read to bind them, the code and
// constants only the start used. Pages another process maps stay where they are. What is
// given back and is needed again, by the ride or a library loaded later, comes back from
// the file on its first use.
void giveBack();
} // namespace SpareMemory
} // namespace rideo
