#pragma once
#include <string>
#include <string_view>

namespace rideo {

// SHA-256 from the system's Nettle, opened when the phones' server starts rather than linked:
// a ride without the phones never maps it, and no later lookup of the dynamic linker walks
// its symbol tables back into memory.
namespace Sha256Library {
// Opens Nettle, once; throws when it cannot.
void load();
// The 32 bytes of the digest of `bytes`.
std::string digest(std::string_view bytes);
} // namespace Sha256Library
} // namespace rideo
