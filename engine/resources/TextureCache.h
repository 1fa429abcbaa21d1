// Textures by file name, loaded once through FileUtils.
#pragma once
#include <string>
#include <unordered_map>

namespace engine {

class Texture2D;
class Image;

class TextureCache {
 public:
  static TextureCache& shared();
  // Releases what it holds, so that leak checkers see a clean exit.
  ~TextureCache();

  // Resolves the name through the search paths; null (logged once per name) when missing or broken.
  Texture2D* addImage(const std::string& fileName);
  // Adds a texture made from an image under a key (used for text and downloaded pictures). A key
  // already present keeps its texture object, which takes the new image.
  Texture2D* addImage(Image* image, const std::string& key);
  Texture2D* textureForKey(const std::string& fileName) const;
  void removeTextureForKey(const std::string& fileName);
  void removeTexture(Texture2D* texture);
  void removeAllTextures();
  // After the GL context was lost: forget every renderer handle, so textures upload again.
  void invalidateRendererHandles();
  size_t count() const { return textures_.size(); }

 private:
  std::unordered_map<std::string, Texture2D*> textures_;
  std::unordered_map<std::string, bool> reportedMissing_;
};

}  // namespace engine
