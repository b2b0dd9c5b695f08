#include "web/sha256_library.h"
#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <stdexcept>

namespace rideo {

namespace {
#define RIDEO_TEXT_OF(x) #x
#define RIDEO_TEXT(x) RIDEO_TEXT_OF(x)
// The library of the headers built against, by the name its package gives it.
constexpr const char* CryptoLibrary = "libcrypto.so." RIDEO_TEXT(OPENSSL_SHLIB_VERSION);

struct Crypto {
  decltype(&::EVP_Digest) digest = nullptr;
  decltype(&::EVP_sha256) sha256 = nullptr;
};

template <class Function> Function symbol(void* library, const char* name) {
  auto* found = reinterpret_cast<Function>(::dlsym(library, name));
  if (!found)
    throw std::runtime_error(std::string(CryptoLibrary) + " has no " + name);
  return found;
}

Crypto open() {
  // Never closed: the phones may pair at any time while the server runs.
  void* library = ::dlopen(CryptoLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library)
    throw std::runtime_error(std::string("SHA-256 needs ") + CryptoLibrary + ": " + ::dlerror());
  return {symbol<decltype(&::EVP_Digest)>(library, "EVP_Digest"),
          symbol<decltype(&::EVP_sha256)>(library, "EVP_sha256")};
}

// A failed open throws out of the initialisation, and the next use tries again.
const Crypto& crypto() {
  static const Crypto opened = open();
  return opened;
}
} // namespace

namespace Sha256Library {
void load() {
  crypto();
}

std::string digest(std::string_view bytes) {
  const Crypto& c = crypto();
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (c.digest(bytes.data(), bytes.size(), out, &length, c.sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  return {reinterpret_cast<const char*>(out), length};
}
} // namespace Sha256Library
} // namespace rideo
