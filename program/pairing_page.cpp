#include "program/pairing_page.h"
#include "console/console.h"
#include "console/graphics_screen.h"
#include "progress/page_text.h"
#include "qr/qr_code.h"
#include <algorithm>
#include <cmath>
#include <string_view>

namespace rideo {

namespace {
constexpr int TextColour = 15, NoteColour = 7, AddressColour = 14;
constexpr int Light = 15, Dark = 0;
// The QR code stands in the right half, under the title and above the prompt.
constexpr int CodeLeft = 328, CodeRight = 631, CodeTop = 12, CodeBottom = 187;
// A pixel of the page shows 2.4 times as tall as it is wide on a 4:3 screen.
constexpr double PixelAspect = 2.4;

// Square modules as the screen shows them, as big as the space holds, the quiet zone
// light like the modules between the dark ones.
void drawCode(const QrCode& code) {
  const int across = code.size + 2 * QrCode::QuietZone;
  const int width = std::min((CodeRight - CodeLeft + 1) / across,
                             static_cast<int>((CodeBottom - CodeTop + 1) * PixelAspect / across));
  const int height = std::max(1, static_cast<int>(std::lround(width / PixelAspect)));
  const int left = CodeLeft + (CodeRight - CodeLeft + 1 - across * width) / 2;
  const int top = CodeTop + (CodeBottom - CodeTop + 1 - across * height) / 2;
  GraphicsScreen::fillBox(left, top, left + across * width - 1, top + across * height - 1, Light);
  for (int row = 0; row < code.size; ++row)
    for (int column = 0; column < code.size; ++column)
      if (code.dark(row, column)) {
        const int x = left + (column + QrCode::QuietZone) * width;
        const int y = top + (row + QrCode::QuietZone) * height;
        GraphicsScreen::fillBox(x, y, x + width - 1, y + height - 1, Dark);
      }
}
} // namespace

void drawPairingPage(const PairingPage& page) {
  PageText::centredRow(1, TextColour, "PAIR A PHONE");
  PageText::at(5, 3, NoteColour, "On the phone, open");
  PageText::at(7, 3, AddressColour, page.url);
  PageText::at(9, 3, NoteColour, "and type the pairing code");
  PageText::at(11, 3, TextColour, page.code);
  PageText::at(15, 3, NoteColour, "Or scan the QR code with the phone:");
  PageText::at(16, 3, NoteColour, "it pairs the phone that opens it,");
  PageText::at(17, 3, NoteColour, "once, in the next ten minutes.");
  drawCode(qrCodeOf(page.link));
  PageText::centredRow(25, NoteColour, "Press any key to return");
}
} // namespace rideo
