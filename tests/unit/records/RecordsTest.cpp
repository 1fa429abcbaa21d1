// The player, application and settings records through a real settings file on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "AppInfo.h"
#include "AppSetting.h"
#include "DataSource.h"
#include "GameConfig.h"
#include "GameData.h"
#include "GameUser.h"
#include "RC4Encrypt.h"
#include "base/AutoreleasePool.h"
#include "base/RefString.h"
#include "services/SettingsStore.h"
#include "support/FileTestSupport.h"

using engine::SettingsStore;

namespace {

// Gives each test its own settings file in a fresh folder. The store itself is one shared object,
// so SetUp has to point it at the new path and reload it, or values of the test before would
// remain in memory.
class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/fizzlet-records-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir_ = pattern;
    SettingsStore::shared().setFilePath(dir_ + "/Settings.xml");
    SettingsStore::shared().reload();
  }
  void TearDown() override {
    engine::AutoreleasePool::current().drain();
    // With an error code argument remove_all reports a failure there instead of throwing out of
    // TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // What a restarted program reads back from the file.
  static void restart() { SettingsStore::shared().reload(); }
  // A missing key reads as an empty string, so a test that compares two stored texts should first
  // make sure that one of them is not empty.
  static std::string stored(const char* key) { return SettingsStore::shared().getStringForKey(key, ""); }
  static std::string plain(const char* key) {
    // Uses the key configured at the time of the call. A null result becomes "<null>", so a failed
    // decryption shows up as a readable mismatch.
    engine::RefString* s = RC4Encrypt::decrypt(stored(key).c_str(), GameConfig::shared().getSavedValueKey().c_str());
    return s ? s->getString() : std::string("<null>");
  }

  std::string dir_;
};

TEST_F(RecordsTest, FirstStartOnAnEmptyStoreGivesTheDefaults) {
  DataSource* data = DataSource::sharedDataSource();
  AppInfo* info = data->getAppInfo();
  EXPECT_TRUE(data->getAppSetting()->getIsSoundOn());
  EXPECT_TRUE(info->getIsFirstLaunch());
  EXPECT_EQ(0u, info->getOpenNumber());
  EXPECT_FALSE(info->getDidRate());
  EXPECT_FALSE(info->getDidShowFreeWallAlert());
  EXPECT_FALSE(info->getNeverShowFreeWallTip());
  GameUser* user = data->getGameUser();
  EXPECT_EQ(0, user->getHighScore());
  EXPECT_EQ(10, user->getMagicStarNumber());
  EXPECT_EQ(0.0, user->getLeaderboardHighScore());
  EXPECT_EQ(nullptr, user->getCurrentGame());
  EXPECT_FALSE(data->getDidReceiveAd());
  EXPECT_EQ(0.0f, data->getAdHeight());
  // Nothing reaches the file before a save.
  EXPECT_FALSE(SettingsStore::shared().hasKey("fiz101"));
  DataSource::saveDataSource();
  restart();
  EXPECT_EQ("10", plain("fiz101"));
  // The fallback is false, so true can only come from an entry that the save wrote.
  EXPECT_TRUE(SettingsStore::shared().getBoolForKey("ai105", false));
}

TEST_F(RecordsTest, ValuesSurviveARestartThroughTheSettingsFile) {
  {
    AppInfo info;
    AppSetting setting;
    GameUser user;
    info.setOpenNumber(6);
    info.setDidRate(true);
    info.setDidShowFreeWallAlert(true);
    info.setNeverShowFreeWallTip(true);
    info.setIsFirstLaunch(false);
    setting.setIsSoundOn(false);
    user.setHighScore(12345);
    user.setMagicStarNumber(3);
    // Adds to the balance of 3 set above, so 38 is expected after the restart.
    user.addMagicStarNumber(35);
    user.setLeaderboardHighScore(9876.5);
    GameData* game = new GameData(false, "");
    game->setScore(4200);
    game->setStage(4);
    user.setCurrentGame(game);
    // The user took its own reference in setCurrentGame, so giving up the creator's reference
    // leaves the game alive.
    game->release();
    info.save(false);
    setting.save(false);
    user.save(true);
  }
  // The first set of records is already destroyed here, so the second can get its values only from
  // the file.
  restart();
  AppInfo info;
  AppSetting setting;
  GameUser user;
  EXPECT_EQ(6u, info.getOpenNumber());
  EXPECT_TRUE(info.getDidRate());
  EXPECT_TRUE(info.getDidShowFreeWallAlert());
  EXPECT_TRUE(info.getNeverShowFreeWallTip());
  EXPECT_FALSE(info.getIsFirstLaunch());
  EXPECT_FALSE(setting.getIsSoundOn());
  EXPECT_EQ(12345, user.getHighScore());
  EXPECT_EQ(38, user.getMagicStarNumber());
  EXPECT_DOUBLE_EQ(9876.5, user.getLeaderboardHighScore());
  ASSERT_NE(nullptr, user.getCurrentGame());
  EXPECT_EQ(4200, user.getCurrentGame()->getScore());
  EXPECT_EQ(4, user.getCurrentGame()->getStage());
  // The score is kept as text with six decimals. 9876.5 has an exact binary form, so it loses
  // nothing on the way.
  EXPECT_EQ("9876.500000", plain("fiz102"));
}

TEST_F(RecordsTest, AGameThatEndedIsNotSavedAndTheOldEntriesStay) {
  {
    GameUser user;
    GameData* game = new GameData(false, "");
    game->setScore(700);
    user.setCurrentGame(game);
    game->release();
    user.save(true);
    const std::string savedScore = stored("fiz103g101");
    // Without this guard two missing entries would compare equal as empty strings below and prove
    // nothing.
    ASSERT_FALSE(savedScore.empty());
    game->setIsGameOver(true);
    // A different score makes an unwanted write visible: if the ended game were saved, the text
    // under fiz103g101 would change.
    game->setScore(999);
    user.save(true);
    EXPECT_EQ(savedScore, stored("fiz103g101"));
  }
  restart();
  // The fallback is true, so false proves that the entry was written. That flag and not the
  // leftover fiz103 entries decides that no game is loaded.
  EXPECT_FALSE(SettingsStore::shared().getBoolForKey("GameUser_CurrentGame", true));
  GameUser user;
  EXPECT_EQ(nullptr, user.getCurrentGame());
}

// RC4 under a fixed key gives the same output for the same text, so a second save without changes
// has to leave these entries identical. A random part in the stored form would break this.
TEST_F(RecordsTest, SavingTwiceWritesTheSameEncipheredTexts) {
  GameUser user;
  user.setHighScore(31337);
  GameData* game = new GameData(false, "");
  user.setCurrentGame(game);
  game->release();
  const char* keys[] = {"fiz100", "fiz101", "fiz102", "fiz103g101", "fiz103g104"};
  user.save(true);
  std::string first[5];
  for (int i = 0; i < 5; ++i) first[i] = stored(keys[i]);
  user.save(true);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(first[i], stored(keys[i])) << keys[i];
  // Stored enciphered, not as the plain number.
  EXPECT_NE("31337", first[0]);
  EXPECT_EQ("31337", plain("fiz100"));
}

TEST_F(RecordsTest, WithoutAConfiguredKeyNothingIsOverwritten) {
  GameUser user;
  user.setHighScore(500);
  GameData* game = new GameData(false, "");
  user.setCurrentGame(game);
  game->release();
  user.save(true);
  // These are copies of the texts, so they do not follow later changes in the store.
  const std::string before[] = {stored("fiz100"), stored("fiz101"), stored("fiz103g104")};
  // A configuration without keys: the next save must not replace the values.
  GameConfig::shared().clearKeys();
  // 900 differs from the saved 500, so a save that went through without a key would be noticed.
  user.setHighScore(900);
  user.save(true);
  restart();
  // The configuration is shared by all tests and has to be put back. It also has to happen before
  // the call of plain below, which needs the key to decipher the entry.
  GameConfig::shared().restoreBuiltIn();
  EXPECT_EQ(stored("fiz100"), before[0]);
  EXPECT_EQ(stored("fiz101"), before[1]);
  EXPECT_EQ(stored("fiz103g104"), before[2]);
  EXPECT_EQ(plain("fiz100"), "500");
}

namespace {

using Notices = std::vector<SettingsStore::Notice>;

std::string enciphered(const char* plain) {
  // Takes the key from the configuration, so the text matches what a save would store for the same
  // value.
  return RC4Encrypt::encrypt(plain, GameConfig::shared().getSavedValueKey().c_str())->getString();
}

}  // namespace

TEST_F(RecordsTest, DamagedPlayerValuesWithoutACopyGiveTheirDefaultsAndAreTold) {
  struct Case {
    std::string stored;
    int fish;
    bool damaged;
  };
  // 4294967306 is 2 to the 32nd plus 10. Wrapped to 32 bits it would be 10, the same as the
  // default, so only the expected notice tells a refusal from a wrap. A clamp would show as
  // 2147483647.
  const Case cases[] = {
      {"", 10, false},                         // empty: missing, the default
      {enciphered("37"), 37, false},           // sound
      {"!!!!", 10, true},                      // not Base64
      {enciphered("42").substr(1), 10, true},  // cut short
      {enciphered("abc"), 10, true},           // not a number
      {enciphered("42xyz"), 10, true},         // not only a number
      {enciphered("-5"), 10, true},            // a negative balance is refused
      {enciphered("4294967306"), 10, true},    // out of range: damage, never a clamped or wrapped balance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The damaged text goes in through the store, so no good copy remains to fall back on: the
    // third round expects the default 10 and not the 37 of the second.
    SettingsStore::shared().setStringForKey("fiz101", c.stored);
    ASSERT_TRUE(SettingsStore::shared().flush());
    restart();
    GameUser user;
    EXPECT_EQ(c.fish, user.getMagicStarNumber());
    // Each round expects only its own notice, so none may carry over from the round before. An
    // empty entry counts as missing and raises none.
    EXPECT_EQ(SettingsStore::shared().takeNotices(),
              c.damaged ? Notices{SettingsStore::Notice::kValueReset} : Notices{});
  }
}

// One value damaged in the file while the last good copy still holds it (a flipped byte on disk, a
// hand edit): the copy's value comes back, the player hears of it once, and the next save keeps it.
TEST_F(RecordsTest, ADamagedPlayerValueIsTakenFromTheLastGoodCopy) {
  // Two different values, so that each search in the file finds its own entry.
  const std::string fish = enciphered("43"), best = enciphered("1250");
  SettingsStore::shared().setStringForKey("fiz101", fish);
  SettingsStore::shared().setStringForKey("fiz100", best);
  ASSERT_TRUE(SettingsStore::shared().flush());
  const std::string file = dir_ + "/Settings.xml";
  // Two kinds of damage: text that is not Base64, and text that deciphers well but holds a
  // negative number.
  for (const auto& damage :
       {std::make_pair(fish, std::string("!!notbase64")), std::make_pair(best, enciphered("-1"))}) {
    std::string bytes = testing_support::readBytes(file);
    // Changes the file behind the store's back, which leaves the copy intact. If the text were not
    // in the file, find would give npos and replace would throw, so the damage cannot silently
    // fail to happen.
    bytes.replace(bytes.find(damage.first), damage.first.size(), damage.second);
    testing_support::writeBytes(file, bytes);
  }
  restart();
  {
    GameUser user;
    EXPECT_EQ(user.getMagicStarNumber(), 43) << "the purchase is not lost";
    EXPECT_EQ(user.getHighScore(), 1250);
  }
  // Two values were restored, yet one notice is expected for both.
  EXPECT_EQ(SettingsStore::shared().takeNotices(), Notices{SettingsStore::Notice::kValueRestored}) << "told once";
  // Writes the restored values to the file. The reload after it then finds them sound and has
  // nothing to tell.
  ASSERT_TRUE(SettingsStore::shared().flush());
  restart();
  GameUser user;
  EXPECT_EQ(user.getMagicStarNumber(), 43);
  EXPECT_TRUE(SettingsStore::shared().takeNotices().empty()) << "repaired on disk";
}

TEST_F(RecordsTest, RewardsSaturateTheBalance) {
  GameUser user;
  const struct {
    // INT_MAX - 3 plus 10 would pass the limit by 7 and stops at INT_MAX; INT_MIN + 1 minus 5
    // stops at INT_MIN. The last row also shows that the setter accepts a negative balance, which
    // is refused only when it is read from the store.
    int balance, reward, expected;
  } cases[] = {{10, 5, 15}, {INT_MAX - 3, 10, INT_MAX}, {2, INT_MAX, INT_MAX}, {INT_MIN + 1, -5, INT_MIN}};
  for (const auto& c : cases) {
    user.setMagicStarNumber(c.balance);
    user.addMagicStarNumber(c.reward);
    EXPECT_EQ(c.expected, user.getMagicStarNumber()) << c.balance << " + " << c.reward;
  }
}

TEST_F(RecordsTest, SetCurrentGameWithTheSameGameDoesNothing) {
  GameUser user;
  GameData* a = new GameData(false, "");
  GameData* b = new GameData(false, "");
  user.setCurrentGame(a);
  // One reference belongs to the test, which made the object, and one to the user.
  EXPECT_EQ(2u, a->getReferenceCount());
  user.setCurrentGame(a);
  EXPECT_EQ(2u, a->getReferenceCount());
  user.setCurrentGame(b);
  // Taking b gives up the user's reference to a, so only the test's own is left.
  EXPECT_EQ(1u, a->getReferenceCount());
  EXPECT_EQ(2u, b->getReferenceCount());
  user.setCurrentGame(nullptr);
  EXPECT_EQ(1u, b->getReferenceCount());
  // The user holds neither game by now, so these calls drop the last references.
  a->release();
  b->release();
}

TEST_F(RecordsTest, VersionChangeForgetsTheFreeWallAlertOnly) {
  // The old state is put straight into the store before the record is made, as if an earlier
  // version of the game had left it.
  SettingsStore::shared().setStringForKey("ai100", "0.9");
  SettingsStore::shared().setBoolForKey("ai101", true);
  SettingsStore::shared().setBoolForKey("ai103", true);
  AppInfo info;
  // Without a host the current version is empty, which differs from the stored one.
  EXPECT_TRUE(info.updateVersion());
  EXPECT_EQ("", info.getVersion());
  EXPECT_FALSE(info.getDidShowFreeWallAlert());
  EXPECT_TRUE(info.getDidRate());
  // The first call took over the empty version, so nothing differs any more and the second reports
  // no change.
  EXPECT_FALSE(info.updateVersion());
}

}  // namespace
