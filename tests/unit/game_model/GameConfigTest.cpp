// Reading the configuration file: the committed file, malformed entries, and logs without values.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GameConfig.h"
#include "base/Log.h"

namespace {

std::string committedFile() { return std::string(FIZZ_SOURCE_DIR) + "/config/fizzlet.cfg"; }

TEST(GameConfig, CommittedFileHoldsEveryKeyAndNothingIsBuiltIn) {
  GameConfig builtIn;
  GameConfig fromFile;
  ASSERT_TRUE(fromFile.loadFromFile(committedFile()));
  EXPECT_EQ(fromFile.getSavedValueKey().size(), 19u);
  EXPECT_EQ(fromFile.getAdKitDataKey().size(), 18u);
  EXPECT_EQ(fromFile.getMMAppKey().size(), 12u);
  EXPECT_EQ(fromFile.getMMAppSecret().size(), 16u);
  EXPECT_EQ(fromFile.getMMPaycodes().size(), 5u);
  EXPECT_NE(fromFile.getTextureKey()[0] | fromFile.getTextureKey()[1] | fromFile.getTextureKey()[2] |
                fromFile.getTextureKey()[3],
            0u);
  EXPECT_EQ(fromFile.getFeaturedGamesServer(), "");
  EXPECT_EQ(fromFile.getDesktopChannel(), 0);
  // The keys live only in the file.
  EXPECT_EQ(builtIn.getSavedValueKey(), "");
  EXPECT_EQ(builtIn.getAdKitDataKey(), "");
  EXPECT_EQ(builtIn.getMMAppKey(), "");
  EXPECT_EQ(builtIn.getMMAppSecret(), "");
  EXPECT_TRUE(builtIn.getMMPaycodes().empty());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(builtIn.getTextureKey()[i], 0u);
  // The build copies the file beside the content, where shared() reads it.
  GameConfig copied;
  EXPECT_TRUE(copied.loadFromFile("Resources/Config/fizzlet.cfg"));
}

TEST(GameConfig, ReadsValidEntries) {
  GameConfig config;
  ASSERT_TRUE(config.loadFromText(
      "# comment\n\n kSavedValueKey = abcdefghijklmnopqrs \r\nkTextureKey = 1, 0x2, 0xFFFFFFFF, 4\n"
      "featuredGamesServer = http://games.example.org:8080\ndesktopChannel = 2\ntexturesEnciphered = false\n"
      "kMMPaycodes = 11111111111111,22222222222222,33333333333333,44444444444444,55555555555555"));
  EXPECT_EQ(config.getSavedValueKey(), "abcdefghijklmnopqrs");
  EXPECT_EQ(config.getTextureKey()[2], 0xFFFFFFFFu);
  EXPECT_EQ(config.getFeaturedGamesServer(), "http://games.example.org:8080");
  EXPECT_EQ(config.getDesktopChannel(), 2);
  EXPECT_FALSE(config.getTexturesEnciphered());
  EXPECT_EQ(config.getMMPaycodes()[4], "55555555555555");
}

TEST(GameConfig, MalformedEntriesAreIgnoredAndLogNoValues) {
  const char* bad[] = {
      "kSavedValueKey = short",
      "kSavedValueKey = abcdefghij klmnopqr",
      "kAdKitDataKey = abcdefghijklmnopqrstuvwxyz",
      "kTextureKey = 1, 2, 3",
      "kTextureKey = 1, 2, 3, 0x100000000",
      "kTextureKey = 1, 2, 3, -4",
      "kTextureKey = 0, 0, 0, 0",
      "kMMAppKey = 12345678901a",
      "kMMAppSecret = 85a075afe293079a",
      "kMMPaycodes = 1, 2, 3, 4, 5",
      "featuredGamesServer = file:///etc/passwd",
      "featuredGamesServer = http://a b",
      "desktopChannel = -1",
      "texturesEnciphered = maybe",
      "no equals sign here",
      "unknownKey = zebra",
  };
  GameConfig builtIn;
  std::vector<std::string> lines;
  engine::LogSink previous = engine::setLogSink([&](engine::LogLevel, const std::string& l) { lines.push_back(l); });
  for (const char* line : bad) {
    GameConfig config;
    lines.clear();
    EXPECT_FALSE(config.loadFromText(line)) << line;
    EXPECT_EQ(config.getSavedValueKey(), builtIn.getSavedValueKey()) << line;
    EXPECT_EQ(config.getAdKitDataKey(), builtIn.getAdKitDataKey()) << line;
    EXPECT_EQ(config.getTextureKey()[3], builtIn.getTextureKey()[3]) << line;
    EXPECT_EQ(config.getMMAppSecret(), builtIn.getMMAppSecret()) << line;
    EXPECT_EQ(config.getFeaturedGamesServer(), "") << line;
    EXPECT_EQ(config.getDesktopChannel(), 0) << line;
    EXPECT_TRUE(config.getTexturesEnciphered()) << line;
    ASSERT_EQ(lines.size(), 1u) << line;
    std::string text = line;
    std::string value = text.find('=') == std::string::npos ? text : text.substr(text.find('=') + 2);
    EXPECT_EQ(lines[0].find(value), std::string::npos) << lines[0];
  }
  // One bad line does not spoil the good ones around it.
  GameConfig mixed;
  EXPECT_FALSE(mixed.loadFromText("desktopChannel = 3\nkMMAppKey = x\nkAdKitDataKey = ABCDEFGHIJKLMNOPQR\n"));
  EXPECT_EQ(mixed.getDesktopChannel(), 3);
  EXPECT_EQ(mixed.getAdKitDataKey(), "ABCDEFGHIJKLMNOPQR");
  EXPECT_EQ(mixed.getMMAppKey(), builtIn.getMMAppKey());
  // A missing file leaves every key empty, and says so in one line.
  lines.clear();
  GameConfig missing;
  EXPECT_FALSE(missing.loadFromFile(testing::TempDir() + "no_such_dir/fizzlet.cfg"));
  EXPECT_EQ(missing.getSavedValueKey(), "");
  ASSERT_EQ(lines.size(), 1u);
  engine::setLogSink(previous);
}

TEST(GameConfig, SharedInstanceFollowsThePathOverride) {
  std::string path = testing::TempDir() + "spine_config_override.cfg";
  std::ofstream(path) << "desktopChannel = 7\n";
  GameConfig::setPathOverride(path);
  EXPECT_EQ(GameConfig::configPath(), path);
  EXPECT_TRUE(GameConfig::shared().reload());
  EXPECT_EQ(GameConfig::shared().getDesktopChannel(), 7);
  GameConfig::setPathOverride("");
  GameConfig::shared().reload();
  EXPECT_EQ(GameConfig::shared().getDesktopChannel(), 0);
  std::remove(path.c_str());
}

}  // namespace
