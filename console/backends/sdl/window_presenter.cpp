#include "console/backends/sdl/window_presenter.h"
#include "console/backends/sdl/present_geometry.h"
#include <algorithm>
#include <iterator>
#include <utility>

namespace rideo {

namespace {
void destroyTexture(WindowPresenter& p) {
  if (p.shown)
    SDL_DestroyTexture(p.shown);
  // A null texture makes the next prepare scale the whole frame and create a texture again.
  p.shown = nullptr;
}

// The scaling is done here, once per change of the frame or of the size: the renderer
// then only copies it, which keeps a workout's two frames a second cheap.
bool prepare(WindowPresenter& p, int width, int height) {
  if (p.scaledCurrent && p.shown && p.scaled.width == width && p.scaled.height == height)
    return true;
  const std::vector<ShownArea> areas =
      p.shown ? FrameScaler::rescale(p.frame, p.changed, width, height, p.scaled)
              : FrameScaler::scale(p.frame, width, height, p.scaled);
  p.changed.assign(Frame::Height, ChangedSpan{});
  int textureWidth = 0, textureHeight = 0;
  if (p.shown)
    SDL_QueryTexture(p.shown, nullptr, nullptr, &textureWidth, &textureHeight);
  if (!p.shown || textureWidth != width || textureHeight != height) {
    destroyTexture(p);
    p.shown = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (!p.shown)
      return false;
    SDL_SetTextureBlendMode(p.shown, SDL_BLENDMODE_NONE);
  }
  p.updated.clear();
  for (const ShownArea& a : areas) {
    p.updated.push_back(SDL_Rect{a.x, a.y, a.width, a.height});
    SDL_UpdateTexture(p.shown, &p.updated.back(),
                      &p.scaled.pixels[static_cast<std::size_t>(a.y) * width + a.x],
                      width * static_cast<int>(sizeof(std::uint32_t)));
  }
  p.scaledCurrent = true;
  return true;
}

// Gives the window only for SDL's software renderer, whose surface keeps the earlier picture
// between presents. Null for the others turns partial presents off.
SDL_Window* ownSurfaceWindow(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
    return nullptr;
  return SDL_RenderGetWindow(renderer);
}

// Draws only what the latest prepare rewrote and sends those parts of the window to the
// display: the rest of the window already shows the same frame at the same place.
bool presentChange(WindowPresenter& p, const PresentGeometry& g) {
  const SDL_Rect at{g.x, g.y, g.width, g.height};
  if (!p.surfaceWindow || !SDL_RectEquals(&at, &p.shownAt))
    return false;
  if (p.updated.empty())
    return true;
  std::vector<SDL_Rect> dests;
  dests.reserve(p.updated.size());
  for (const SDL_Rect& part : p.updated) {
    dests.push_back({g.x + part.x, g.y + part.y, part.w, part.h});
    SDL_RenderCopy(p.renderer, p.shown, &part, &dests.back());
  }
  SDL_RenderFlush(p.renderer);
  return SDL_UpdateWindowSurfaceRects(p.surfaceWindow, dests.data(),
                                      static_cast<int>(dests.size())) == 0;
}
constexpr int CellWidth = Frame::Width / Screen::Columns;
constexpr int CellHeight = Frame::Height / Screen::Rows;

void widen(ChangedSpan& span, int first, int last) {
  span.first = std::min(span.first, first);
  span.last = std::max(span.last, last);
}

// The columns of each frame row where `now` may show other pixels than `before`, found from
// the screens themselves: a frame row is made from its own row of cells or of the page's
// pixels, and the cursor, alone.
void noteChanges(const Screen& now, const Screen& before, std::vector<ChangedSpan>& changed) {
  if (now.mode == DisplayMode::Graphics) {
    for (int y = 0; y < Screen::Height; ++y) {
      const auto a = now.pixels.begin() + y * Screen::Width;
      const auto b = before.pixels.begin() + y * Screen::Width;
      const auto first = std::mismatch(a, a + Screen::Width, b).first;
      if (first == a + Screen::Width)
        continue;
      const auto last = std::mismatch(std::make_reverse_iterator(a + Screen::Width),
                                      std::make_reverse_iterator(first),
                                      std::make_reverse_iterator(b + Screen::Width))
                            .first;
      for (int line : {2 * y, 2 * y + 1})
        widen(changed[static_cast<std::size_t>(line)], static_cast<int>(first - a),
              static_cast<int>(last.base() - a) - 1);
    }
  } else {
    for (int row = 1; row <= Screen::Rows; ++row)
      for (int column = 1; column <= Screen::Columns; ++column)
        if (now.cell(row, column) != before.cell(row, column))
          for (int line = 0; line < CellHeight; ++line)
            widen(changed[static_cast<std::size_t>((row - 1) * CellHeight + line)],
                  (column - 1) * CellWidth, column * CellWidth - 1);
  }
  // The cursor where it was and where it is: its colour comes from its cell.
  for (const Screen* s : {&now, &before}) {
    if (!s->cursorVisible)
      continue;
    const int row = std::clamp(s->cursorRow, 1, Screen::Rows);
    const int column = std::clamp(s->cursorColumn, 1, Screen::Columns);
    for (int line = 0; line < CellHeight; ++line)
      widen(changed[static_cast<std::size_t>((row - 1) * CellHeight + line)],
            (column - 1) * CellWidth, column * CellWidth - 1);
  }
}
} // namespace

namespace WindowPresent {
bool start(WindowPresenter& p, SDL_Renderer* renderer) {
  // This forgets a texture without destroying it, so stop must come before a second start.
  p = WindowPresenter{};
  p.renderer = renderer;
  p.surfaceWindow = renderer ? ownSurfaceWindow(renderer) : nullptr;
  return renderer != nullptr;
}

// Call it while the renderer is still alive, since SDL frees a renderer's textures along with it.
// The renderer itself is left to the caller.
void stop(WindowPresenter& p) {
  destroyTexture(p);
  p.renderer = nullptr;
}

void show(WindowPresenter& p, const Screen& screen) {
  if (p.rendered && p.version == screen.version)
    return;
  // Only the rows that changed are made again; a change of mode or of the page's
  // background changes every row.
  if (p.rendered && p.last && p.changed.size() == static_cast<std::size_t>(Frame::Height) &&
      screen.mode == p.last->mode &&
      (screen.mode == DisplayMode::Text || screen.background == p.last->background)) {
    std::vector<ChangedSpan> now(Frame::Height);
    noteChanges(screen, *p.last, now);
    for (int y = 0; y < Frame::Height; ++y) {
      const ChangedSpan& span = now[static_cast<std::size_t>(y)];
      if (!span.any())
        continue;
      FrameRender::renderRow(screen, y,
                             &p.frame.pixels[static_cast<std::size_t>(y) * Frame::Width]);
      widen(p.changed[static_cast<std::size_t>(y)], span.first, span.last);
    }
  } else {
    FrameRender::render(screen, p.frame);
    p.changed.clear();
  }
  if (!p.last)
    p.last = std::make_unique<Screen>();
  *p.last = screen;
  p.version = screen.version;
  p.rendered = true;
  p.scaledCurrent = false;
  present(p, true);
}

void redraw(WindowPresenter& p) {
  present(p, false);
}

void present(WindowPresenter& p, bool changeOnly) {
  if (!p.renderer || !p.rendered)
    return;
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(p.renderer, &outputWidth, &outputHeight);
  const PresentGeometry g = Present::geometry(outputWidth, outputHeight);
  // scaledCurrent is still false after a failure, so the next present tries again.
  if (!prepare(p, g.width, g.height))
    return;
  if (changeOnly && presentChange(p, g))
    return;
  const SDL_Rect dest{g.x, g.y, g.width, g.height};
  // Only the bars beside the frame are painted black: clearing the whole window first
  // would write every pixel twice.
  const SDL_Rect bars[] = {{0, 0, outputWidth, g.y},
                           {0, g.y + g.height, outputWidth, outputHeight - g.y - g.height},
                           {0, g.y, g.x, g.height},
                           {g.x + g.width, g.y, outputWidth - g.x - g.width, g.height}};
  SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0)
      SDL_RenderFillRect(p.renderer, &bar);
  SDL_RenderCopy(p.renderer, p.shown, nullptr, &dest);
  SDL_RenderPresent(p.renderer);
  // Recorded only here, because partial presents rely on the bars and the whole frame having been
  // drawn at this place.
  p.shownAt = dest;
}

void reload(WindowPresenter& p) {
  destroyTexture(p);
  p.shownAt = SDL_Rect{};
  p.scaledCurrent = false;
  p.changed.clear();
}
} // namespace WindowPresent
} // namespace rideo
