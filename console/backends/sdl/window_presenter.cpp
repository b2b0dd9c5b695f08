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
  p.shown = nullptr;
}

// The scaling is done here, once per change of the frame or of the size: the renderer
// then only copies it, which keeps a workout's two frames a second cheap.
bool prepare(WindowPresenter& p, int width, int height) {
  if (p.scaledCurrent && p.shown && p.scaled.width == width && p.scaled.height == height)
    return true;
  const ShownRows rows = p.shown ? FrameScaler::rescale(p.frame, p.changed, width, height, p.scaled)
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
  p.updated = SDL_Rect{};
  if (rows.first <= rows.last) {
    p.updated = SDL_Rect{0, rows.first, width, rows.last - rows.first + 1};
    SDL_UpdateTexture(p.shown, &p.updated,
                      &p.scaled.pixels[static_cast<std::size_t>(rows.first) * width],
                      width * static_cast<int>(sizeof(std::uint32_t)));
  }
  p.scaledCurrent = true;
  return true;
}

SDL_Window* ownSurfaceWindow(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
    return nullptr;
  return SDL_RenderGetWindow(renderer);
}

// Draws only what the latest prepare rewrote and sends that part of the window to the
// display: the rest of the window already shows the same frame at the same place.
bool presentChange(WindowPresenter& p, const PresentGeometry& g) {
  const SDL_Rect at{g.x, g.y, g.width, g.height};
  if (!p.surfaceWindow || !SDL_RectEquals(&at, &p.shownAt))
    return false;
  if (SDL_RectEmpty(&p.updated))
    return true;
  const SDL_Rect dest{g.x + p.updated.x, g.y + p.updated.y, p.updated.w, p.updated.h};
  SDL_RenderCopy(p.renderer, p.shown, &p.updated, &dest);
  SDL_RenderFlush(p.renderer);
  return SDL_UpdateWindowSurfaceRects(p.surfaceWindow, &dest, 1) == 0;
}
// Widens `span` to the columns of row `y` where `now` differs from `before`.
void noteChange(const Frame& now, const Frame& before, int y, ChangedSpan& span) {
  const auto row = static_cast<std::ptrdiff_t>(y) * Frame::Width;
  const auto a = now.pixels.begin() + row, b = before.pixels.begin() + row;
  const auto first = std::mismatch(a, a + Frame::Width, b).first;
  if (first == a + Frame::Width)
    return;
  const auto fromEnd =
      std::mismatch(std::make_reverse_iterator(a + Frame::Width), std::make_reverse_iterator(first),
                    std::make_reverse_iterator(b + Frame::Width))
          .first;
  span.first = std::min(span.first, static_cast<int>(first - a));
  span.last = std::max(span.last, static_cast<int>(fromEnd.base() - a) - 1);
}
} // namespace

namespace WindowPresent {
bool start(WindowPresenter& p, SDL_Renderer* renderer) {
  p = WindowPresenter{};
  p.renderer = renderer;
  p.surfaceWindow = renderer ? ownSurfaceWindow(renderer) : nullptr;
  return renderer != nullptr;
}

void stop(WindowPresenter& p) {
  destroyTexture(p);
  p.renderer = nullptr;
}

void show(WindowPresenter& p, const Screen& screen) {
  if (p.rendered && p.version == screen.version)
    return;
  std::swap(p.frame, p.earlier);
  FrameRender::render(screen, p.frame);
  if (p.rendered && p.changed.size() == static_cast<std::size_t>(Frame::Height))
    for (int y = 0; y < Frame::Height; ++y)
      noteChange(p.frame, p.earlier, y, p.changed[static_cast<std::size_t>(y)]);
  else
    p.changed.clear();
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
