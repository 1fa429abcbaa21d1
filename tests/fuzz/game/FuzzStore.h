// Shared by the game's fuzz targets: a settings store in memory, stored entries made from input
// lines, and the checks every loaded game must pass.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GameConfig.h"
#include "GameData.h"
#include "RC4Encrypt.h"
#include "StarData.h"
#include "base/Log.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "services/SettingsStore.h"

namespace fuzzstore {

inline void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

// One run's settings, in memory: the store starts empty and never touches a file, so that each input
// costs only the parsing and the records it drives.
class Session {
 public:
  Session() { engine::SettingsStore::shared().loadFromData(nullptr, 0); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

// Quiet log; the cipher keys are the compiled-in ones.
inline void setUp() {
  engine::setLogSink([](engine::LogLevel, const std::string&) {});
}

inline std::vector<std::string> splitLines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(data[i]);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A line starting with '~' is the stored text itself; any other line is a plain text that is
// enciphered as the game does. The store itself refuses texts XML cannot carry.
inline void putLine(const std::string& key, const std::string& line) {
  std::string stored;
  if (!line.empty() && line[0] == '~') {
    stored = line.substr(1);
  } else {
    engine::RefString* text = RC4Encrypt::encrypt(line.c_str(), GameConfig::shared().getSavedValueKey().c_str());
    stored = text ? text->getString() : std::string();
  }
  engine::SettingsStore::shared().setStringForKey(key, stored);
}

// The saved game's entries, g100 to g105 under "fiz103", from the lines first to first + 5 (missing
// lines are missing entries).
inline const char kSavedGamePrefix[] = "fiz103";
inline void putSavedGameLines(const std::vector<std::string>& lines, size_t first) {
  const char* const entries[] = {"g100", "g101", "g102", "g103", "g104", "g105"};
  for (size_t i = 0; i < 6 && first + i < lines.size(); ++i)
    putLine(std::string(kSavedGamePrefix) + entries[i], lines[first + i]);
}

// Writes the settings as a flush would and reads them back, as the next process start would.
inline void restart() {
  engine::SettingsStore& store = engine::SettingsStore::shared();
  const std::string file = store.serialize();
  if (file.empty()) fail("flush", "the settings could not be written");
  if (!store.loadFromData(reinterpret_cast<const unsigned char*>(file.data()), file.size()))
    fail("reload", "the written settings do not read back");
}

// What a loaded game must hold whatever the store said.
inline void checkGame(const GameData* game) {
  if (!game) fail("game", "null");
  if (game->getStage() < 1) fail("stage below 1", std::to_string(game->getStage()));
  engine::RefDictionary* stars = game->getStars();
  if (!stars) fail("stars", "null dictionary");
  std::set<std::pair<int, int>> cells;
  for (const engine::RefDictionary::Entry& entry : stars->entries()) {
    auto* star = dynamic_cast<StarData*>(entry.value);
    if (!star) fail("cell is not a StarData", entry.key.text);
    int x = star->getPosX(), y = star->getPosY();
    if (x < 0 || x > 9 || y < 0 || y > 9) fail("cell outside the board", entry.key.text);
    if (entry.key.text != StarData::keyStringFromPos(x, y)) fail("key is not the cell's own key", entry.key.text);
    engine::Point parsed = StarData::posFromKey(entry.key.text);
    if (parsed.x != x || parsed.y != y) fail("key does not parse to the cell", entry.key.text);
    int kind = static_cast<int>(star->getStarValue());
    if (kind < 1 || kind > 5) fail("kind outside 1 to 5", entry.key.text + " " + std::to_string(kind));
    if (!cells.insert({x, y}).second) fail("two cats in one cell", entry.key.text);
    if (game->starDataWithPos(x, y) != star) fail("cell not found by its position", entry.key.text);
  }
  if (game->remainStarNumber() != static_cast<int>(cells.size())) fail("remain count", std::to_string(cells.size()));
}

// Two games that must be the same after a save and a load.
inline void checkSameGame(const GameData* a, const GameData* b) {
  if (a->getIsGameOver() != b->getIsGameOver() || a->getScore() != b->getScore() || a->getStage() != b->getStage() ||
      a->getIsStageCleared() != b->getIsStageCleared() || a->getStageStartScore() != b->getStageStartScore() ||
      a->boardText() != b->boardText() || a->remainStarNumber() != b->remainStarNumber())
    fail("saved game does not load back the same", a->boardText() + " / " + b->boardText());
}

}  // namespace fuzzstore
