#pragma once
#include <string>
#include <string_view>

namespace rideo {

// SHA-256 from the system's libcrypto, opened at its first use rather than linked: a ride
// without the phones never maps it, and the loader's relocations of its tables alone are
// 0.4 MB of memory that cannot be given back.
namespace Sha256Library {
// Opens libcrypto, once; throws when it cannot.
void load();
// The 32 bytes of the digest of `bytes`.
std::string digest(std::string_view bytes);
} // namespace Sha256Library
} // namespace rideo
