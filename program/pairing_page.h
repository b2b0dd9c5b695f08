#pragma once
#include <string>

namespace rideo {

// F3 while the program waits for an entry, when phones may pair: the server's address and
// code to type, and a QR code of the link that pairs the phone which opens it.
struct PairingPage {
  std::string url;
  std::string code;
  std::string link;
};

// Draws the page over the whole graphics page, which must be in the 640x200 mode with no
// graphics viewport set.
void drawPairingPage(const PairingPage& page);
} // namespace rideo
