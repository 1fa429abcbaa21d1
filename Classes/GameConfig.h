// The game's configuration: cipher keys, billing values, the featured-games server and the channel.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The values are compiled in: the build turns config/fizzlet.cfg into constants and stops, naming the
// key, when one is missing or malformed. So they are there before any entry point has run and depend
// on no file or folder at run time. Values are never logged.
class GameConfig {
 public:
  static GameConfig& shared();

  // The compiled-in values.
  GameConfig();
  void restoreBuiltIn();

  const uint32_t* getTextureKey() const { return textureKey_; }
  bool getTexturesEnciphered() const { return texturesEnciphered_; }
  const std::string& getSavedValueKey() const { return savedValueKey_; }
  const std::string& getAdKitDataKey() const { return adKitDataKey_; }
  const std::string& getMMAppKey() const { return mmAppKey_; }
  const std::string& getMMAppSecret() const { return mmAppSecret_; }
  const std::vector<std::string>& getMMPaycodes() const { return mmPaycodes_; }
  const std::string& getFeaturedGamesServer() const { return featuredGamesServer_; }
  int getDesktopChannel() const { return desktopChannel_; }

  // The non-secret settings may be changed at run time (a desktop run, a test's local server).
  void setFeaturedGamesServer(const std::string& server) { featuredGamesServer_ = server; }
  void setDesktopChannel(int channel) { desktopChannel_ = channel; }
  // Empties the keys, as a configuration without them would leave them: for the tests of what the
  // records and the kit refuse to do without a key.
  void clearKeys();

 private:
  uint32_t textureKey_[4];
  bool texturesEnciphered_;
  std::string savedValueKey_;
  std::string adKitDataKey_;
  std::string mmAppKey_;
  std::string mmAppSecret_;
  std::vector<std::string> mmPaycodes_;
  std::string featuredGamesServer_;
  int desktopChannel_;
};
