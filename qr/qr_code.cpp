#include "qr/qr_code.h"
#include <memory>
#include <qrencode.h>
#include <stdexcept>
#include <string>

namespace rideo {

QrCode qrCodeOf(std::string_view text) {
  const std::string held(text);
  // As bytes: the 8-bit mode keeps a URL's lower case, which the alphanumeric mode lacks.
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> encoded(
      QRcode_encodeData(static_cast<int>(held.size()),
                        reinterpret_cast<const unsigned char*>(held.data()), 0, QR_ECLEVEL_M),
      &QRcode_free);
  if (!encoded)
    throw std::runtime_error("no QR code holds " + std::to_string(held.size()) + " bytes");
  QrCode code;
  code.size = encoded->width;
  code.modules.resize(static_cast<std::size_t>(code.size) * code.size);
  // The low bit of each of libqrencode's bytes is the module's colour.
  for (std::size_t i = 0; i < code.modules.size(); ++i)
    code.modules[i] = (encoded->data[i] & 1) != 0;
  return code;
}
} // namespace rideo
