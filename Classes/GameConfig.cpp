// Parsing and validation of the configuration file. The keys live only there: without it they are empty,
// and whatever needs one refuses to work rather than write data nobody could read back.
#include "GameConfig.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "base/Log.h"
#include "resources/FileUtils.h"

namespace {

std::string& pathOverride() {
  static std::string path;
  return path;
}

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

std::vector<std::string> splitList(const std::string& s) {
  std::vector<std::string> items;
  size_t start = 0;
  while (true) {
    size_t comma = s.find(',', start);
    items.push_back(trim(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

bool isPrintableKey(const std::string& s, size_t length) {
  if (s.size() != length) return false;
  for (unsigned char c : s)
    if (c < 0x21 || c > 0x7e) return false;
  return true;
}

bool isDigits(const std::string& s, size_t length) {
  if (s.size() != length) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool isUpperHex(const std::string& s, size_t length) {
  if (s.size() != length) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

bool parseWord(const std::string& s, uint32_t* word) {
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = strtoull(s.c_str(), &end, 0);
  if (errno != 0 || !end || *end != '\0' || v > 0xffffffffull) return false;
  *word = static_cast<uint32_t>(v);
  return true;
}

bool isServerAddress(const std::string& s) {
  if (s.empty()) return true;
  if (s.compare(0, 7, "http://") != 0 && s.compare(0, 8, "https://") != 0) return false;
  for (unsigned char c : s)
    if (c <= 0x20 || c >= 0x7f) return false;
  return true;
}

}  // namespace

GameConfig::GameConfig() { resetToDefaults(); }

GameConfig& GameConfig::shared() {
  static GameConfig* config = [] {
    auto* c = new GameConfig();
    c->reload();
    return c;
  }();
  return *config;
}

void GameConfig::setPathOverride(const std::string& path) { pathOverride() = path; }

std::string GameConfig::configPath() {
  if (!pathOverride().empty()) return pathOverride();
  std::string root = engine::FileUtils::shared().getResourceRoot();
  if (!root.empty() && root.back() != '/') root += '/';
  return root + "Config/fizzlet.cfg";
}

void GameConfig::resetToDefaults() {
  for (int i = 0; i < 4; ++i) textureKey_[i] = 0;
  texturesEnciphered_ = true;
  savedValueKey_.clear();
  adKitDataKey_.clear();
  mmAppKey_.clear();
  mmAppSecret_.clear();
  mmPaycodes_.clear();
  featuredGamesServer_.clear();
  desktopChannel_ = 0;
}

bool GameConfig::reload() { return loadFromFile(configPath()); }

bool GameConfig::loadFromFile(const std::string& path) {
  resetToDefaults();
  std::vector<unsigned char> bytes;
  if (!engine::FileUtils::shared().readFile(path, &bytes, 1u << 20)) {
    engine::logWarning("GameConfig: %s not readable, running without keys", path.c_str());
    return false;
  }
  return loadFromText(std::string(bytes.begin(), bytes.end()));
}

bool GameConfig::loadFromText(const std::string& text) {
  resetToDefaults();
  bool ok = true;
  size_t start = 0;
  int lineNumber = 0;
  while (start <= text.size()) {
    size_t newline = text.find('\n', start);
    std::string line = trim(text.substr(start, newline == std::string::npos ? std::string::npos : newline - start));
    ++lineNumber;
    start = newline == std::string::npos ? text.size() + 1 : newline + 1;
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      engine::logWarning("GameConfig: line %d is not \"key = value\", ignored", lineNumber);
      ok = false;
      continue;
    }
    std::string key = trim(line.substr(0, eq));
    if (!applyEntry(key, trim(line.substr(eq + 1)))) {
      // Only the key's name: the value may be a secret.
      engine::logWarning("GameConfig: entry %.40s on line %d is malformed or unknown, ignored",
                         key.c_str(), lineNumber);
      ok = false;
    }
  }
  return ok;
}

bool GameConfig::applyEntry(const std::string& key, const std::string& value) {
  if (key == "kTextureKey") {
    std::vector<std::string> items = splitList(value);
    uint32_t words[4];
    if (items.size() != 4) return false;
    for (int i = 0; i < 4; ++i)
      if (!parseWord(items[i], &words[i])) return false;
    // The texture container refuses an all-zero key, so one here could never decipher anything.
    if ((words[0] | words[1] | words[2] | words[3]) == 0) return false;
    for (int i = 0; i < 4; ++i) textureKey_[i] = words[i];
    return true;
  }
  if (key == "texturesEnciphered") {
    if (value == "true" || value == "1") texturesEnciphered_ = true;
    else if (value == "false" || value == "0") texturesEnciphered_ = false;
    else return false;
    return true;
  }
  if (key == "kSavedValueKey") {
    if (!isPrintableKey(value, 19)) return false;
    savedValueKey_ = value;
    return true;
  }
  if (key == "kAdKitDataKey") {
    if (!isPrintableKey(value, 18)) return false;
    adKitDataKey_ = value;
    return true;
  }
  if (key == "kMMAppKey") {
    if (!isDigits(value, 12)) return false;
    mmAppKey_ = value;
    return true;
  }
  if (key == "kMMAppSecret") {
    if (!isUpperHex(value, 16)) return false;
    mmAppSecret_ = value;
    return true;
  }
  if (key == "kMMPaycodes") {
    std::vector<std::string> items = splitList(value);
    if (items.size() != 5) return false;
    for (const std::string& item : items)
      if (!isDigits(item, 14)) return false;
    mmPaycodes_ = items;
    return true;
  }
  if (key == "featuredGamesServer") {
    if (!isServerAddress(value)) return false;
    featuredGamesServer_ = value;
    return true;
  }
  if (key == "desktopChannel") {
    errno = 0;
    char* end = nullptr;
    long v = strtol(value.c_str(), &end, 10);
    if (value.empty() || errno != 0 || *end != '\0' || v < 0 || v > 1000000) return false;
    desktopChannel_ = static_cast<int>(v);
    return true;
  }
  return false;
}
