// The texture key for the content build, from the configuration compiled into the game.
#include "TextureKeyConfig.h"

#include "GameConfigValues.h"

namespace content {

TextureKeyConfig TextureKeyConfig::builtIn() {
  TextureKeyConfig config;
  config.enciphered = fizzlet_config::kTexturesEnciphered;
  for (int i = 0; i < 4; ++i) config.key[i] = fizzlet_config::kTextureKey[i];
  return config;
}

}  // namespace content
