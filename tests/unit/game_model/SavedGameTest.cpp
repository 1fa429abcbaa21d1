// Saving a game to the settings store on disk and loading it back, including damaged entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DrainPool.h"
#include "GameConfig.h"
#include "GameData.h"
#include "RC4Encrypt.h"
#include "StarData.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "services/SettingsStore.h"

namespace {

const char kPrefix[] = "fiz103";

class SavedGame : public testing::Test {
 protected:
  void SetUp() override {
    path_ =
        testing::TempDir() + "spine_settings_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".xml";
    removeFiles();
    store().setFilePath(path_);
  }
  // The file and its last good copy: a copy left by an earlier run would be read back otherwise.
  void removeFiles() const {
    std::remove(path_.c_str());
    std::remove((path_ + ".last").c_str());
  }
  void TearDown() override {
    removeFiles();
    engine::AutoreleasePool::current().drain();
  }
  static engine::SettingsStore& store() { return engine::SettingsStore::shared(); }
  // Stores a plain text enciphered as the game does; an empty text becomes an empty entry.
  static void put(const std::string& name, const std::string& plain) {
    engine::RefString* stored = RC4Encrypt::encrypt(plain.c_str(), GameConfig::shared().getSavedValueKey().c_str());
    store().setStringForKey(std::string(kPrefix) + name, stored->getString());
  }
  // Flushes and reads the file again, as the next process start would.
  static GameData* loadAfterRestart() {
    EXPECT_TRUE(store().flush());
    store().reload();
    return new GameData(true, kPrefix);
  }
  std::string path_;
};

TEST_F(SavedGame, RoundTripRestoresEveryField) {
  auto* game = new GameData();
  game->setScore(4321);
  game->setStage(3);
  game->setStageStartScore(4000);
  game->setIsStageCleared(true);
  game->removeStarForKey(StarData::keyFromPos(4, 4));
  game->starDataWithPos(9, 9)->setStarValue(kStarValue5);
  game->save(true, kPrefix);
  store().reload();
  EXPECT_NE(store().getStringForKey("fiz103g104", ""), "");

  auto* loaded = new GameData(true, kPrefix);
  EXPECT_FALSE(loaded->getIsGameOver());
  EXPECT_EQ(loaded->getScore(), 4321);
  EXPECT_EQ(loaded->getStage(), 3);
  EXPECT_EQ(loaded->getStageStartScore(), 4000);
  EXPECT_TRUE(loaded->getIsStageCleared());
  EXPECT_EQ(loaded->getCellSize(), game->getCellSize());
  ASSERT_EQ(loaded->remainStarNumber(), 99);
  for (const engine::RefDictionary::Entry& e : game->getStars()->entries()) {
    auto* original = static_cast<StarData*>(e.value);
    StarData* copy = loaded->starDataWithPos(original->getPosX(), original->getPosY());
    ASSERT_NE(copy, nullptr) << e.key.text;
    EXPECT_EQ(copy->getStarValue(), original->getStarValue()) << e.key.text;
    EXPECT_NE(loaded->getStars()->objectForKey(e.key.text), nullptr);
  }
  EXPECT_EQ(loaded->boardText(), game->boardText());
  // No randomness in the cipher: saving again writes the same texts.
  std::string board = store().getStringForKey("fiz103g104", "");
  loaded->save(false, kPrefix);
  EXPECT_EQ(store().getStringForKey("fiz103g104", ""), board);
  game->release();
  loaded->release();
}

TEST_F(SavedGame, EmptyBoardLoadsEmpty) {
  auto* game = new GameData();
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) game->removeStarForKey(StarData::keyFromPos(x, y));
  game->setScore(900);
  game->save(true, kPrefix);
  EXPECT_EQ(store().getStringForKey("fiz103g104", "missing"), "");
  store().reload();
  auto* loaded = new GameData(true, kPrefix);
  EXPECT_EQ(loaded->remainStarNumber(), 0);
  EXPECT_EQ(loaded->getScore(), 900);
  EXPECT_TRUE(loaded->checkGameOver());
  game->release();
  loaded->release();
}

TEST_F(SavedGame, MissingEntriesGiveTheDefaults) {
  GameData* loaded = loadAfterRestart();
  EXPECT_TRUE(loaded->getIsGameOver());  // a missing g100 loads as over
  EXPECT_EQ(loaded->getScore(), 0);
  EXPECT_EQ(loaded->getStage(), 1);
  EXPECT_FALSE(loaded->getIsStageCleared());
  EXPECT_EQ(loaded->getStageStartScore(), 0);
  EXPECT_EQ(loaded->remainStarNumber(), 0);
  loaded->release();
}

TEST_F(SavedGame, DamagedValuesGiveTheirDefaultsAndAreTold) {
  // Each entry breaks its rule: a number in range, 0 or 1 for the flags, stages from 1.
  struct Case {
    const char* entry;
    const char* plain;
  } cases[] = {{"g101", "12abc"}, {"g102", "not a number"}, {"g103", "2"},  {"g105", " -40"}, {"g102", "-7"},
               {"g102", "0"},     {"g102", "0x3"},          {"g101", "-1"}, {"g100", "5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " = " + c.plain);
    put("g100", "0");
    put("g101", "500");
    put("g102", "3");
    put("g103", "0");
    put("g105", "400");
    put("g104", "0_0:3;0_1:4;");
    put(c.entry, c.plain);
    GameData* loaded = loadAfterRestart();
    const std::string entry = c.entry;
    EXPECT_EQ(loaded->getIsGameOver(), entry == "g100") << "a damaged flag reads as its default";
    EXPECT_EQ(loaded->getScore(), entry == "g101" ? 0 : 500);
    EXPECT_EQ(loaded->getStage(), entry == "g102" ? 1 : 3);
    EXPECT_FALSE(loaded->getIsStageCleared());
    EXPECT_EQ(loaded->getStageStartScore(), entry == "g105" ? 0 : 400);
    EXPECT_EQ(loaded->remainStarNumber(), 2);
    EXPECT_EQ(store().takeNotices(),
              std::vector<engine::SettingsStore::Notice>{engine::SettingsStore::Notice::kValueReset});
    loaded->release();
  }
  put("g100", "0");
  put("g102", "2147483647");
  GameData* loaded = loadAfterRestart();
  EXPECT_EQ(loaded->getStage(), 2147483647) << "the last stage there is, not damage";
  EXPECT_TRUE(store().takeNotices().empty());
  loaded->release();

  // Stored texts that are not Base64 are damage too.
  for (const char* stored : {"Z=", "!!!!", "QUJD=x=="}) {
    store().setStringForKey("fiz103g101", stored);
    loaded = loadAfterRestart();
    EXPECT_EQ(loaded->getScore(), 0) << stored;
    EXPECT_EQ(store().takeNotices().size(), 1u) << stored;
    loaded->release();
  }
}

TEST_F(SavedGame, MalformedBoardItemsAreSkippedOneByOne) {
  struct Case {
    const char* board;
    const char* loaded;  // the board text of what loaded (cells on the board under their own keys)
    int count;
  };
  const Case cases[] = {
      {"0_0:3;2_1:5", "0_0:3;", 1},  // last ";" missing loses the last cell
      {"0_0:3;0_1:0;0_2:4;", "0_0:3;0_2:4;", 2},
      {"junk;0_1;0_2:;0_3:x;;1_1:2;", "1_1:2;", 1},  // no ":", nothing after it, not a number
      {";;;", "", 0},
      // Cells that could never be found by position, drawn or cleared: only their own items go.
      {":4;5_5:1;", "5_5:1;", 1},                                  // empty key
      {"99999999999_3:2;10_0:1;3_-1:2;4_4:3;", "4_4:3;", 1},       // outside the board
      {"07_2:3;7_02:3;+7_2:3; 7_2:3;7_2 :3;7_2:1;", "7_2:1;", 1},  // not the cell's own key
      {"00_0:1;0_0:2;", "0_0:2;", 1},                              // a second cat in one cell
      {"1_1:6;1_2:-1;1_3:2147483647;1_4:5;", "1_4:5;", 1},         // not one of the five kinds
  };
  for (const Case& c : cases) {
    put("g100", "0");
    put("g104", c.board);
    GameData* loaded = loadAfterRestart();
    EXPECT_EQ(loaded->boardText(), c.loaded) << c.board;
    EXPECT_EQ(loaded->remainStarNumber(), c.count) << c.board;
    loaded->release();
  }
  // Two cats of one kind where only one of them could be reached: the stage must still be able to end.
  put("g104", "00_0:1;0_1:1;");
  GameData* loaded = loadAfterRestart();
  EXPECT_TRUE(loaded->checkGameOver());
  loaded->release();
}

}  // namespace
