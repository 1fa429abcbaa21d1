// The game's configuration: cipher keys, billing values, the featured-games server and the channel.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Read from <resource root>/Config/fizzlet.cfg at first use. The keys exist only in that file: a missing
// file, or a missing or malformed entry, is logged by key name only and leaves that value empty (zero for
// the texture key), and the records, the kit's archive and billing then refuse to work with it rather
// than write what could not be read back. Values are never logged.
class GameConfig {
 public:
  static GameConfig& shared();
  // Where shared() reads from (tests); an empty path restores the resource-root default. Takes effect
  // at the next reload().
  static void setPathOverride(const std::string& path);
  static std::string configPath();

  // Empty values, then the file's entries. False when the file is missing or any line is malformed.
  bool reload();
  bool loadFromFile(const std::string& path);
  bool loadFromText(const std::string& text);
  void resetToDefaults();

  const uint32_t* getTextureKey() const { return textureKey_; }
  bool getTexturesEnciphered() const { return texturesEnciphered_; }
  const std::string& getSavedValueKey() const { return savedValueKey_; }
  const std::string& getAdKitDataKey() const { return adKitDataKey_; }
  const std::string& getMMAppKey() const { return mmAppKey_; }
  const std::string& getMMAppSecret() const { return mmAppSecret_; }
  const std::vector<std::string>& getMMPaycodes() const { return mmPaycodes_; }
  const std::string& getFeaturedGamesServer() const { return featuredGamesServer_; }
  int getDesktopChannel() const { return desktopChannel_; }

  GameConfig();

 private:
  bool applyEntry(const std::string& key, const std::string& value);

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
