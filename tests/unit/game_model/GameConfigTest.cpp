// The configuration compiled in: every key there with its shape, before anything has started, and the
// run-time changes that are allowed (non-secret settings) undone by restoring the built-in values.
#include <gtest/gtest.h>

#include <string>

#include "GameConfig.h"

namespace {

// Checks the built-in configuration by the length and alphabet of its values, so that no key has
// to be written out in a test. A second test changes and clears a configuration object and expects
// restoreBuiltIn() to bring everything back. The helper also refuses empty text, which would
// otherwise pass as having no wrong character.
bool allOf(const std::string& s, const char* allowed) {
  return !s.empty() && s.find_first_not_of(allowed) == std::string::npos;
}

TEST(GameConfig, CompiledInValuesHaveTheirShapes) {
  const GameConfig& config = GameConfig::shared();
  EXPECT_EQ(config.getSavedValueKey().size(), 19u);
  EXPECT_EQ(config.getAdKitDataKey().size(), 18u);
  EXPECT_EQ(config.getMMAppKey().size(), 12u);
  EXPECT_TRUE(allOf(config.getMMAppKey(), "0123456789"));
  EXPECT_EQ(config.getMMAppSecret().size(), 16u);
  EXPECT_TRUE(allOf(config.getMMAppSecret(), "0123456789ABCDEF"));
  ASSERT_EQ(config.getMMPaycodes().size(), 5u);
  for (const std::string& code : config.getMMPaycodes()) EXPECT_EQ(code.size(), 14u);
  EXPECT_NE(
      config.getTextureKey()[0] | config.getTextureKey()[1] | config.getTextureKey()[2] | config.getTextureKey()[3],
      0u);
  // Whatever a maintainer configured (the README's sample featured games set a server): its rules.
  const std::string server = config.getFeaturedGamesServer();
  EXPECT_TRUE(server.empty() || server.rfind("http://", 0) == 0 || server.rfind("https://", 0) == 0) << server;
  EXPECT_EQ(server.find(' '), std::string::npos);
  EXPECT_GE(config.getDesktopChannel(), 0);
  EXPECT_LE(config.getDesktopChannel(), 1000000);
}

TEST(GameConfig, RunTimeChangesAreUndoneByRestoringTheBuiltInValues) {
  GameConfig config;
  const std::string key = config.getSavedValueKey();
  const std::string server = config.getFeaturedGamesServer();
  const int channel = config.getDesktopChannel();
  config.setFeaturedGamesServer(server == "http://127.0.0.1:8000" ? "http://127.0.0.1:8001" : "http://127.0.0.1:8000");
  config.setDesktopChannel(channel + 4);
  config.clearKeys();
  EXPECT_EQ(config.getDesktopChannel(), channel + 4);
  EXPECT_EQ(config.getSavedValueKey(), "");
  EXPECT_TRUE(config.getMMPaycodes().empty());
  EXPECT_EQ(config.getTextureKey()[0], 0u);
  config.restoreBuiltIn();
  EXPECT_EQ(config.getSavedValueKey(), key);
  EXPECT_EQ(config.getFeaturedGamesServer(), server);
  EXPECT_EQ(config.getDesktopChannel(), channel);
}

}  // namespace
