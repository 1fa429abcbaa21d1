// FontFace through SDL2_ttf (FreeType): the desktop's text.
#include "nodes/FontFace.h"

#if !defined(FIZZ_TEXT_STB)

#include <SDL_ttf.h>

#include "base/Log.h"

namespace engine {

struct FontFace::Impl {
  TTF_Font* font = nullptr;
  ~Impl() {
    if (font) TTF_CloseFont(font);
  }
};

namespace {

// SDL2_ttf starts once; a failure to start is reported once.
bool ttfReady() {
  static int state = 0;  // 0 untried, 1 ready, -1 failed
  if (state == 0) {
    state = (TTF_WasInit() || TTF_Init() == 0) ? 1 : -1;
    if (state < 0) logError("label: the font library failed to start: %s", TTF_GetError());
  }
  return state > 0;
}

}  // namespace

std::unique_ptr<FontFace> FontFace::open(const std::string& path, int sizePixels, int style) {
  if (!ttfReady()) return nullptr;
  TTF_Font* font = TTF_OpenFont(path.c_str(), sizePixels);
  if (!font) {
    logWarning("label: cannot open font %s: %s", path.c_str(), TTF_GetError());
    return nullptr;
  }
  // FreeType emboldens and slants the outlines: the CJK font has no bold or oblique faces of its own.
  if (style != kNormal) TTF_SetFontStyle(font, style);
  auto impl = std::make_unique<Impl>();
  impl->font = font;
  return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

int FontFace::lineSkip() const { return TTF_FontLineSkip(impl_->font); }

int FontFace::width(const std::string& utf8) const {
  if (utf8.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(impl_->font, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

bool FontFace::hasGlyph(uint32_t codepoint) const { return TTF_GlyphIsProvided32(impl_->font, codepoint) != 0; }

bool FontFace::renderLine(const std::string& utf8, std::vector<uint8_t>* coverage, int* width, int* height) const {
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* raw = TTF_RenderUTF8_Blended(impl_->font, utf8.c_str(), white);
  if (!raw) return false;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!surface) return false;
  *width = surface->w;
  *height = surface->h;
  coverage->assign(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h), 0);
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    const uint32_t* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      (*coverage)[static_cast<size_t>(y) * static_cast<size_t>(surface->w) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(row[x] >> 24);
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace engine

#endif
