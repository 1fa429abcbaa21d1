// Textures by file name, loaded once through FileUtils.
#include "resources/TextureCache.h"

#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "resources/Texture2D.h"

namespace engine {

// Keeps one retained texture per key, for files and for pictures made in memory alike. A file load
// looks among the stored textures, then among the names that failed, and only then resolves and
// decodes, handing the image to the keyed overload to be stored. Removing by key or removing
// everything also lets failed names be tried again.
TextureCache& TextureCache::shared() {
  static TextureCache instance;
  return instance;
}

TextureCache::~TextureCache() {
  removeAllTextures();
}

Texture2D* TextureCache::addImage(const std::string& fileName) {
  if (fileName.empty()) return nullptr;
  auto found = textures_.find(fileName);
  if (found != textures_.end()) return found->second;
  // A name that failed once is not retried every frame, and not logged again.
  if (reportedMissing_.count(fileName)) return nullptr;
  std::string path = FileUtils::shared().fullPathForFilename(fileName);
  Image* image = nullptr;
  if (path.empty()) {
    logError("TextureCache: no file %s", fileName.c_str());
  } else {
    image = Image::createWithFile(path);
    if (!image) logError("TextureCache: %s cannot be loaded", fileName.c_str());
  }
  if (!image) {
    reportedMissing_[fileName] = true;
    return nullptr;
  }
  Texture2D* texture = addImage(image, fileName);
  // The resolved path is kept, not the key, so the pixels can be dropped and decoded again; a
  // picture added only by key has no source and keeps its pixels.
  if (texture) texture->setSourceFile(path);
  return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
  if (!image || key.empty()) return nullptr;
  reportedMissing_.erase(key);
  auto found = textures_.find(key);
  if (found != textures_.end()) {
    // Same texture object with new pixels: sprites that show it follow, and the renderer uploads again.
    found->second->replaceImage(image);
    return found->second;
  }
  Texture2D* texture = Texture2D::createWithImage(image, key);
  if (!texture) return nullptr;
  // The new texture is autoreleased; this retain is the cache's own, given back on removal.
  texture->retain();
  textures_.emplace(key, texture);
  return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& fileName) const {
  auto found = textures_.find(fileName);
  return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeTextureForKey(const std::string& fileName) {
  reportedMissing_.erase(fileName);
  eraseAndRelease(textures_, fileName);
}

void TextureCache::removeTexture(Texture2D* texture) {
  if (!texture) return;
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second == texture) {
      // Erased before the release, which may destroy the texture, so the map never holds a dead
      // pointer.
      textures_.erase(it);
      texture->release();
      return;
    }
  }
}

void TextureCache::removeAllTextures() {
  // Emptying the map first means a lookup made during the releases finds nothing.
  auto old = std::move(textures_);
  textures_.clear();
  reportedMissing_.clear();
  for (auto& entry : old) entry.second->release();
}

void TextureCache::invalidateRendererHandles() {
  for (auto& entry : textures_) entry.second->setRendererHandle(0);
}

}  // namespace engine
