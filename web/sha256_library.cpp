#include "web/sha256_library.h"
#include <dlfcn.h>
#include <nettle/sha2.h>
#include <stdexcept>

namespace rideo {

namespace {
// The library of the headers built against, by its soname (web/CMakeLists.txt).
constexpr const char* NettleLibrary = RIDEO_NETTLE_SONAME;

struct Nettle {
  decltype(&::nettle_sha256_init) init = nullptr;
  decltype(&::nettle_sha256_update) update = nullptr;
  decltype(&::nettle_sha256_digest) digest = nullptr;
};

template <class Function> Function symbol(void* library, const char* name) {
  auto* found = reinterpret_cast<Function>(::dlsym(library, name));
  if (!found)
    throw std::runtime_error(std::string(NettleLibrary) + " has no " + name);
  return found;
}

Nettle open() {
  // Never closed: the phones may pair at any time while the server runs.
  void* library = ::dlopen(NettleLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library)
    throw std::runtime_error(std::string("SHA-256 needs ") + NettleLibrary + ": " + ::dlerror());
  return {symbol<decltype(&::nettle_sha256_init)>(library, "nettle_sha256_init"),
          symbol<decltype(&::nettle_sha256_update)>(library, "nettle_sha256_update"),
          symbol<decltype(&::nettle_sha256_digest)>(library, "nettle_sha256_digest")};
}

// A failed open throws out of the initialisation, and the next use tries again.
const Nettle& nettle() {
  static const Nettle opened = open();
  return opened;
}
} // namespace

namespace Sha256Library {
void load() {
  nettle();
}

std::string digest(std::string_view bytes) {
  const Nettle& n = nettle();
  sha256_ctx context;
  n.init(&context);
  n.update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  std::string out(SHA256_DIGEST_SIZE, '\0');
  n.digest(&context, out.size(), reinterpret_cast<std::uint8_t*>(out.data()));
  return out;
}
} // namespace Sha256Library
} // namespace rideo
