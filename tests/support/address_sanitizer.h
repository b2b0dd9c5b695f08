#pragma once

// RIDEO_ASAN is defined when the tests are built with AddressSanitizer (GCC or clang).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RIDEO_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RIDEO_ASAN 1
#endif
