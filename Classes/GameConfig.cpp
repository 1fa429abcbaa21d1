// The configuration compiled in from the generated constants (see tools/config/GenerateConfig.cmake).
#include "GameConfig.h"

#include <iterator>

#include "GameConfigValues.h"

// Copies the generated constants into members, so the run-time setters and clearKeys() change only
// the copy and restoreBuiltIn() can bring every value back.
GameConfig::GameConfig() {
  restoreBuiltIn();
}

GameConfig& GameConfig::shared() {
  // Never deleted, so references handed out by the getters stay valid until the process ends.
  static GameConfig* config = new GameConfig();
  return *config;
}

void GameConfig::restoreBuiltIn() {
  for (int i = 0; i < 4; ++i) textureKey_[i] = fizzlet_config::kTextureKey[i];
  texturesEnciphered_ = fizzlet_config::kTexturesEnciphered;
  savedValueKey_ = fizzlet_config::kSavedValueKey;
  adKitDataKey_ = fizzlet_config::kAdKitDataKey;
  mmAppKey_ = fizzlet_config::kMMAppKey;
  mmAppSecret_ = fizzlet_config::kMMAppSecret;
  // Replaces the whole list, so restoring again does not append duplicates.
  mmPaycodes_.assign(std::begin(fizzlet_config::kMMPaycodes), std::end(fizzlet_config::kMMPaycodes));
  featuredGamesServer_ = fizzlet_config::kFeaturedGamesServer;
  desktopChannel_ = fizzlet_config::kDesktopChannel;
}

// The enciphered flag, server and channel keep their values.
void GameConfig::clearKeys() {
  for (int i = 0; i < 4; ++i) textureKey_[i] = 0;
  savedValueKey_.clear();
  adKitDataKey_.clear();
  mmAppKey_.clear();
  mmAppSecret_.clear();
  mmPaycodes_.clear();
}
