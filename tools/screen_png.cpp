/*
 * Renders the screen to a frame, unpacks each pixel into red, green and blue bytes, row order
 * unchanged, and passes them to the PNG writer.
 */
#include "tools/screen_png.h"
#include "console/backends/frame/frame_render.h"
#include "console/png/png_file.h"

using namespace rideo;

void writeScreenPng(const Screen& screen, const std::string& path) {
  const Frame frame = FrameRender::render(screen);
  std::vector<std::uint8_t> rgb;
  rgb.reserve(frame.pixels.size() * 3);
  for (const std::uint32_t pixel : frame.pixels) {
    const Rgb c = rgbOf(pixel);
    rgb.insert(rgb.end(), {c.r, c.g, c.b});
  }
  PngFile::write(path, Frame::Width, Frame::Height, rgb);
}
