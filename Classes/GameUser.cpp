// Reading and writing the player record: "fiz100" to "fiz102" enciphered, the game under "fiz103".
#include "GameUser.h"

#include <climits>
#include <string>

#include "GameConfig.h"
#include "GameData.h"
#include "RC4Encrypt.h"
#include "SavedValue.h"
#include "StarData.h"
#include "base/Log.h"
#include "base/RefString.h"
#include "services/SettingsStore.h"

using engine::RefString;
using engine::SettingsStore;

namespace {

const char* const kGamePrefix = "fiz103";

const char* savedValueKey() {
  return GameConfig::shared().getSavedValueKey().c_str();
}

void writeEnciphered(const char* key, RefString* plain) {
  RefString* stored = RC4Encrypt::encrypt(plain->getCString(), savedValueKey());
  SettingsStore::shared().setStringForKey(key, stored ? stored->getString() : std::string());
}

}  // namespace

GameUser::GameUser() {
  // Scores and the balance are never negative; a value out of range is damage, not a number to clamp.
  long long whole = 0;
  if (SavedValue::readWhole("fiz100", 0, INT_MAX, &whole)) highScore_ = static_cast<int>(whole);
  if (SavedValue::readWhole("fiz101", 0, INT_MAX, &whole)) magicStarNumber_ = static_cast<int>(whole);
  SavedValue::readDecimal("fiz102", 0, &leaderboardHighScore_);
  if (SettingsStore::shared().getBoolForKey("GameUser_CurrentGame", false)) {
    // The record owns the reference made by new.
    currentGame_ = new GameData(true, kGamePrefix);
  }
}

GameUser::~GameUser() {
  engine::releaseAndClear(currentGame_);
}

void GameUser::setCurrentGame(GameData* game) {
  if (game == currentGame_) return;
  engine::assignRetained(currentGame_, game);
}

void GameUser::addMagicStarNumber(int n) {
  long long sum = static_cast<long long>(magicStarNumber_) + n;
  magicStarNumber_ = sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

bool GameUser::hasGameInProgress() const {
  return currentGame_ && !currentGame_->getIsGameOver();
}

void GameUser::save(bool flush) {
  // Without the key the enciphered values would be overwritten with empty text: keep what is stored.
  if (GameConfig::shared().getSavedValueKey().empty()) {
    engine::logError("GameUser: no saved-value key configured; the player record is not saved");
    if (flush) engine::SettingsStore::shared().flush();
    return;
  }
  writeEnciphered("fiz100", RefString::createWithFormat("%d", highScore_));
  writeEnciphered("fiz101", RefString::createWithFormat("%d", magicStarNumber_));
  writeEnciphered("fiz102", RefString::createWithFormat("%f", leaderboardHighScore_));
  SettingsStore& store = SettingsStore::shared();
  if (hasGameInProgress()) {
    store.setBoolForKey("GameUser_CurrentGame", true);
    currentGame_->save(false, kGamePrefix);
  } else {
    // The old saved game stays in the store; it is not read while the flag is false.
    store.setBoolForKey("GameUser_CurrentGame", false);
  }
  if (flush) store.flush();
}
