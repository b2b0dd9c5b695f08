#include "console/backends/sdl/window_presenter.h"
#include "console/backends/sdl/present_geometry.h"

namespace {
void destroyTextures(WindowPresenter& p) {
  if (p.scaled)
    SDL_DestroyTexture(p.scaled);
  if (p.frameTexture)
    SDL_DestroyTexture(p.frameTexture);
  p.scaled = nullptr;
  p.frameTexture = nullptr;
  p.scaledWidth = p.scaledHeight = 0;
}

bool createFrameTexture(WindowPresenter& p) {
  p.frameTexture = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, Frame::Width, Frame::Height);
  if (!p.frameTexture)
    return false;
  SDL_SetTextureScaleMode(p.frameTexture, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(p.frameTexture, SDL_BLENDMODE_NONE);
  return true;
}

void upload(WindowPresenter& p) {
  SDL_UpdateTexture(p.frameTexture, nullptr, p.frame.pixels.data(),
                    Frame::Width * static_cast<int>(sizeof(std::uint32_t)));
}

// The enlarged copy; nothing when the renderer cannot draw into textures.
SDL_Texture* scaledTexture(WindowPresenter& p, int width, int height) {
  if (!SDL_RenderTargetSupported(p.renderer))
    return nullptr;
  if (p.scaled && p.scaledWidth == width && p.scaledHeight == height)
    return p.scaled;
  if (p.scaled)
    SDL_DestroyTexture(p.scaled);
  p.scaled = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               width, height);
  p.scaledWidth = p.scaled ? width : 0;
  p.scaledHeight = p.scaled ? height : 0;
  if (p.scaled) {
    SDL_SetTextureScaleMode(p.scaled, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(p.scaled, SDL_BLENDMODE_NONE);
  }
  return p.scaled;
}
} // namespace

namespace WindowPresent {
bool start(WindowPresenter& p, SDL_Renderer* renderer) {
  p = WindowPresenter{};
  p.renderer = renderer;
  return createFrameTexture(p);
}

void stop(WindowPresenter& p) {
  destroyTextures(p);
  p.renderer = nullptr;
}

void show(WindowPresenter& p, const Screen& screen) {
  if (p.rendered && p.version == screen.version)
    return;
  FrameRender::render(screen, p.frame);
  p.version = screen.version;
  p.rendered = true;
  upload(p);
  redraw(p);
}

void redraw(WindowPresenter& p) {
  if (!p.renderer || !p.frameTexture)
    return;
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(p.renderer, &outputWidth, &outputHeight);
  const PresentGeometry g = Present::geometry(outputWidth, outputHeight);
  const SDL_Rect dest{g.x, g.y, g.width, g.height};

  SDL_Texture* source = p.frameTexture;
  if (SDL_Texture* scaled =
          scaledTexture(p, Frame::Width * g.prescaleX, Frame::Height * g.prescaleY)) {
    SDL_SetRenderTarget(p.renderer, scaled);
    SDL_RenderCopy(p.renderer, p.frameTexture, nullptr, nullptr);
    SDL_SetRenderTarget(p.renderer, nullptr);
    source = scaled;
  }
  SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
  SDL_RenderClear(p.renderer);
  SDL_RenderCopy(p.renderer, source, nullptr, &dest);
  SDL_RenderPresent(p.renderer);
}

void reload(WindowPresenter& p) {
  destroyTextures(p);
  if (createFrameTexture(p) && p.rendered)
    upload(p);
}
} // namespace WindowPresent
