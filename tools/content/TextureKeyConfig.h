// The texture settings of the game's configuration file: whether .pvr.ccz files are enciphered, and the key.
#pragma once
#include <cstdint>
#include <string>

namespace content {

struct TextureKeyConfig {
  bool enciphered = false;
  uint32_t key[4] = {0, 0, 0, 0};

  // Reads "kTextureKey = w0, w1, w2, w3" and "texturesEnciphered = true|false". False (with a message
  // that never shows the key) when the file cannot be read or the texture entries are malformed.
  bool load(const std::string& path, std::string* error);
  bool parse(const std::string& text, const std::string& fileName, std::string* error);
};

}  // namespace content
