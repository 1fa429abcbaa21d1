// Board generation, scoring rules, stage targets, the move check and the saved-game form.
#include "GameData.h"

#include <climits>
#include <cstdlib>

#include "GameConfig.h"
#include "RC4Encrypt.h"
#include "ResolutionHelper.h"
#include "SavedValue.h"
#include "StarData.h"
#include "base/Log.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "services/SettingsStore.h"

using engine::RefDictionary;
using engine::RefString;

namespace {

// Saturating so that scores read from a damaged save cannot overflow.
int clampToInt(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Coordinates come back from posFromKey as floats; INT_MAX rounds up to 2^31 there.
int intFromCoordinate(float v) {
  if (v >= 2147483647.0f) return INT_MAX;
  if (v <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

std::string encipher(const std::string& plain) {
  RefString* stored = RC4Encrypt::encrypt(plain.c_str(), GameConfig::shared().getSavedValueKey().c_str());
  return stored ? stored->getString() : std::string();
}

// A saved number by its range; missing or damaged beyond repair, the default.
template <typename T>
T readStored(const std::string& key, long long min, long long max, T defaultValue) {
  long long v = 0;
  return SavedValue::readWhole(key, min, max, &v) ? static_cast<T>(v) : defaultValue;
}

}  // namespace

GameData::GameData() {
  cellSize_ = ResolutionHelper::cellSizeFor(ResolutionHelper::sharedResolutionHelper()->getCurrentResolutionType());
  newRandomBoard();
}

GameData::GameData(bool load, const std::string& prefix) {
  cellSize_ = ResolutionHelper::cellSizeFor(ResolutionHelper::sharedResolutionHelper()->getCurrentResolutionType());
  if (load) {
    loadFromStore(prefix);
  } else {
    newRandomBoard();
  }
}

GameData::~GameData() {
  engine::releaseAndClear(stars_);
}

void GameData::newRandomBoard() {
  // A new dictionary, never a cleared one: whoever kept the old board keeps its cells.
  engine::releaseAndClear(stars_);
  stars_ = new RefDictionary();
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) {
      auto value = static_cast<StarValue>(lrand48() % 5 + 1);
      StarData* data = StarData::create(value, x, y);
      stars_->setObject(data, StarData::keyStringFromPos(x, y));
    }
  }
}

StarData* GameData::starDataWithPos(int x, int y) const {
  if (x < 0 || x >= kBoardSize || y < 0 || y >= kBoardSize || !stars_) return nullptr;
  return dynamic_cast<StarData*>(stars_->objectForKey(StarData::keyStringFromPos(x, y)));
}

void GameData::setStarForKey(StarData* data, RefString* key) {
  if (!data || !key || !stars_) return;
  stars_->setObject(data, key->getString());
}

void GameData::removeStarForKey(RefString* key) {
  if (!key || !stars_) return;
  stars_->removeObjectForKey(key->getString());
}

int GameData::remainStarNumber() const {
  return stars_ ? static_cast<int>(stars_->count()) : 0;
}

int GameData::scoreWithStarNumber(int n) {
  return clampToInt(5LL * n * n);
}

int GameData::perscoreWithStarNumber(int n) {
  return clampToInt(5LL * n);
}

int GameData::bonusScoreWithRemain(int r) {
  long long bonus = 2000LL - 20LL * r * r;
  return bonus < 0 ? 0 : static_cast<int>(bonus);
}

int GameData::targetScoreForStage(int s) {
  if (s == 1) return 1000;
  if (s == 2) return 3000;
  if (s >= 3 && s <= 5) return 2000 * s;
  if (s >= 6 && s <= 8) return 2000 * s + 1000;
  return clampToInt(4000LL * s - 16000);
}

void GameData::goToNextStage() {
  isStageCleared_ = false;
  isGameOver_ = false;
  stage_ = stage_ == INT_MAX ? stage_ : stage_ + 1;
  stageStartScore_ = score_;
  newRandomBoard();
}

void GameData::backToBeginGameState() {
  isStageCleared_ = false;
  isGameOver_ = false;
  score_ = stageStartScore_;
  newRandomBoard();
}

bool GameData::checkGameOver() const {
  if (!stars_ || stars_->count() == 0) return true;
  for (const RefDictionary::Entry& entry : stars_->entries()) {
    auto* data = dynamic_cast<StarData*>(entry.value);
    if (!data) continue;
    int x = data->getPosX(), y = data->getPosY();
    const int dx[4] = {-1, 1, 0, 0};
    const int dy[4] = {0, 0, 1, -1};
    for (int i = 0; i < 4; ++i) {
      long long nx = static_cast<long long>(x) + dx[i], ny = static_cast<long long>(y) + dy[i];
      if (nx < 0 || nx >= kBoardSize || ny < 0 || ny >= kBoardSize) continue;
      auto* neighbour = dynamic_cast<StarData*>(
          stars_->objectForKey(StarData::keyStringFromPos(static_cast<int>(nx), static_cast<int>(ny))));
      if (neighbour && data->checkSame(neighbour)) return false;
    }
  }
  return true;
}

std::string GameData::boardText() const {
  std::string text;
  if (!stars_) return text;
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) {
      std::string key = StarData::keyStringFromPos(x, y);
      auto* data = dynamic_cast<StarData*>(stars_->objectForKey(key));
      if (!data) continue;
      text += key;
      text += ':';
      text += std::to_string(static_cast<int>(data->getStarValue()));
      text += ';';
    }
  }
  return text;
}

void GameData::save(bool flush, const std::string& prefix) const {
  engine::SettingsStore& store = engine::SettingsStore::shared();
  // Without the key every value would be written as empty text over the saved game.
  if (GameConfig::shared().getSavedValueKey().empty()) {
    engine::logError("GameData: no saved-value key configured; the game is not saved");
    return;
  }
  store.setStringForKey(prefix + "g100", encipher(std::to_string(isGameOver_ ? 1 : 0)));
  store.setStringForKey(prefix + "g101", encipher(std::to_string(score_)));
  store.setStringForKey(prefix + "g105", encipher(std::to_string(stageStartScore_)));
  store.setStringForKey(prefix + "g102", encipher(std::to_string(stage_)));
  store.setStringForKey(prefix + "g103", encipher(std::to_string(isStageCleared_ ? 1 : 0)));
  store.setStringForKey(prefix + "g104", encipher(boardText()));
  if (flush) store.flush();
}

void GameData::loadFromStore(const std::string& prefix) {
  isGameOver_ = readStored(prefix + "g100", 0, 1, 1) != 0;
  score_ = readStored(prefix + "g101", 0, INT_MAX, 0);
  stageStartScore_ = readStored(prefix + "g105", 0, INT_MAX, 0);
  // Stages count from 1; a lower one would make every stage a win and show a stage that never exists.
  stage_ = readStored(prefix + "g102", 1, INT_MAX, 1);
  isStageCleared_ = readStored(prefix + "g103", 0, 1, 0) == 1;

  engine::releaseAndClear(stars_);
  stars_ = new RefDictionary();
  std::string plain;
  if (!SavedValue::readText(prefix + "g104", &plain)) return;
  // Items "key:value;" one by one; a malformed item is skipped, text after the last ";" is ignored.
  // A cell must sit on the board under its own key and hold one of the five kinds: any other entry
  // could not be found by its position or drawn, and would keep a stage from ever ending.
  size_t start = 0;
  size_t semicolon = plain.find(';', start);
  while (semicolon != std::string::npos) {
    std::string item = plain.substr(start, semicolon - start);
    size_t colon = item.find(':');
    if (colon != std::string::npos && colon + 1 < item.size()) {
      std::string key = item.substr(0, colon);
      engine::Point pos = StarData::posFromKey(key);
      int x = intFromCoordinate(pos.x), y = intFromCoordinate(pos.y);
      int value = StarData::intFromText(item.c_str() + colon + 1);
      bool onBoard = x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize && key == StarData::keyStringFromPos(x, y);
      if (onBoard && value >= kStarValue1 && value <= kStarValue5) {
        stars_->setObject(StarData::create(static_cast<StarValue>(value), x, y), key);
      }
    }
    start = semicolon + 1;
    if (start >= plain.size()) break;
    semicolon = plain.find(';', start);
  }
}
