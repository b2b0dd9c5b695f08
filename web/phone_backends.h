#pragma once
#include "console/backend/backend.h"
#include "web/phone_hub.h"
#include <memory>

namespace rideo {

// The web front end beside another: everything goes to `inner` as before, and each screen
// and tone also to the phones, whose keys join the keyboard's in the order they came.
std::unique_ptr<Backend> withPhones(std::unique_ptr<Backend> inner, PhoneHub& hub);
// The phones as the only front end: the host's clocks, no display, tones only on the phones.
std::unique_ptr<Backend> phonesOnly(PhoneHub& hub);
} // namespace rideo
