// FontFace through SDL2_ttf (FreeType): the desktop's text.
#include "nodes/FontFace.h"

#if !defined(FIZZ_TEXT_STB)

#include <SDL_ttf.h>

#include <map>
#include <utility>

#include "base/Log.h"

namespace engine {

namespace {

// One open font per file and style, whatever the sizes asked for: each size of a face would otherwise
// hold its own copy of the font's tables (megabytes for the CJK font). The size is set before each use.
struct SharedFont {
  TTF_Font* font = nullptr;
  int size = 0;
  ~SharedFont() {
    if (font) TTF_CloseFont(font);
  }
};

std::map<std::pair<std::string, int>, std::weak_ptr<SharedFont>>& sharedFonts() {
  static auto* fonts = new std::map<std::pair<std::string, int>, std::weak_ptr<SharedFont>>();
  return *fonts;
}

}  // namespace

struct FontFace::Impl {
  std::shared_ptr<SharedFont> shared;
  int size = 0;
  // The shared font at this face's size.
  TTF_Font* at() const {
    if (shared->size != size) {
      TTF_SetFontSize(shared->font, size);
      shared->size = size;
    }
    return shared->font;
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
  std::weak_ptr<SharedFont>& slot = sharedFonts()[{path, style}];
  std::shared_ptr<SharedFont> shared = slot.lock();
  if (!shared) {
    TTF_Font* font = TTF_OpenFont(path.c_str(), sizePixels);
    if (!font) {
      logWarning("label: cannot open font %s: %s", path.c_str(), TTF_GetError());
      return nullptr;
    }
    // FreeType emboldens and slants the outlines: the CJK font has no bold or oblique faces of its own.
    if (style != kNormal) TTF_SetFontStyle(font, style);
    shared = std::make_shared<SharedFont>();
    shared->font = font;
    shared->size = sizePixels;
    slot = shared;
  }
  auto impl = std::make_unique<Impl>();
  impl->shared = std::move(shared);
  impl->size = sizePixels;
  return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

int FontFace::lineSkip() const {
  return TTF_FontLineSkip(impl_->at());
}

int FontFace::width(const std::string& utf8) const {
  if (utf8.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(impl_->at(), utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

bool FontFace::hasGlyph(uint32_t codepoint) const {
  return TTF_GlyphIsProvided32(impl_->at(), codepoint) != 0;
}

bool FontFace::renderLine(const std::string& utf8, std::vector<uint8_t>* coverage, int* width, int* height) const {
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* raw = TTF_RenderUTF8_Blended(impl_->at(), utf8.c_str(), white);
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
