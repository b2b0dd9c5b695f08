/*
 * Encodes RGBA pixels as iTerm2 image output and finds which image protocol a terminal knows, both
 * through libchafa. The program reaches the two functions through the constant entry at the end.
 * Each encoding builds its own config and canvas, which the owning pointers release, while the
 * thread setting and the fallback terminal info are set up once and kept.
 */
#include "console/backends/terminal/chafa_plugin_api.h"
#include <chafa.h>
#include <memory>

namespace rideo {

namespace {
struct Unref {
  void operator()(ChafaCanvasConfig* c) const { chafa_canvas_config_unref(c); }
  void operator()(ChafaCanvas* c) const { chafa_canvas_unref(c); }
  void operator()(GString* s) const { g_string_free(s, TRUE); }
};
template <typename T> using Owned = std::unique_ptr<T, Unref>;

// The encoding is a few small boxes a frame: threads would cost more than they save.
void oneThread() {
  // The initializer of a local static runs once, even with concurrent callers, so later calls cost
  // only a check.
  static const bool once = (chafa_set_n_threads(1), true);
  (void)once;
}

// Geometry is counted in cells and cell geometry in pixels: 10 by 4 cells of 8 by 16 pixels cover
// 80 by 64 pixels.
Owned<ChafaCanvasConfig> configFor(int columns, int rows, int cellWidth, int cellHeight) {
  Owned<ChafaCanvasConfig> config{chafa_canvas_config_new()};
  chafa_canvas_config_set_geometry(config.get(), columns, rows);
  chafa_canvas_config_set_cell_geometry(config.get(), cellWidth, cellHeight);
  chafa_canvas_config_set_canvas_mode(config.get(), CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_color_space(config.get(), CHAFA_COLOR_SPACE_RGB);
  chafa_canvas_config_set_color_extractor(config.get(), CHAFA_COLOR_EXTRACTOR_MEDIAN);
  chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
  chafa_canvas_config_set_work_factor(config.get(), 0.5f);
  return config;
}

bool iterm(const std::uint8_t* rgba, int columns, int rows, int cellWidth, int cellHeight,
           std::string& out) noexcept {
  try {
    // The caller's buffer must hold width * height * 4 bytes with no padding between rows: 10
    // columns of 8 pixels make rows of 320 bytes.
    const int width = columns * cellWidth, height = rows * cellHeight;
    oneThread();
    Owned<ChafaCanvasConfig> config = configFor(columns, rows, cellWidth, cellHeight);
    chafa_canvas_config_set_pixel_mode(config.get(), CHAFA_PIXEL_MODE_ITERM2);
    Owned<ChafaCanvas> canvas{chafa_canvas_new(config.get())};
    // Four bytes a pixel: libchafa 1.12 skews rows of three-byte pixels whose width is not
    // a multiple of four.
    chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba, width, height,
                                 width * 4);
    // The fallback knows every image sequence; which one is used the mode says.
    static ChafaTermInfo* const sequences =
        chafa_term_db_get_fallback_info(chafa_term_db_get_default());
    Owned<GString> printed{chafa_canvas_print(canvas.get(), sequences)};
    // `out` is not touched before this point, so an exception thrown earlier leaves its old
    // content in place.
    out.assign(printed->str, printed->len);
    return true;
  } catch (...) {
    return false;
  }
}

KnownImages knownImages(char** envp) noexcept {
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), envp);
  KnownImages known = KnownImages::None;
  // The order is a preference: a terminal with both Kitty and sixel sequences is reported as
  // Kitty.
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
    known = KnownImages::Kitty;
  else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
    known = KnownImages::Sixel;
  else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE))
    known = KnownImages::Iterm;
  chafa_term_info_unref(info);
  return known;
}

constexpr ChafaPluginEntry Entry{{PluginFile::ThisBuild}, &iterm, &knownImages};
} // namespace

extern "C" __attribute__((visibility("default"))) const ChafaPluginEntry*
rideometricsChafaPlugin() {
  return &Entry;
}
} // namespace rideo
