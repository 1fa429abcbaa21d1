// The texture settings of the game's configuration: whether .pvr.ccz files are enciphered, and the key.
#pragma once
#include <cstdint>

namespace content {

struct TextureKeyConfig {
  bool enciphered = false;
  uint32_t key[4] = {0, 0, 0, 0};

  // The values compiled in from config/fizzlet.cfg, the same the game reads its textures with (the build's
  // configuration step has checked their shape).
  static TextureKeyConfig builtIn();
};

}  // namespace content
