// The desktop player's command line: good options set what they say, bad ones are errors, not crashes.
#include <gtest/gtest.h>

#include "PlayerOptions.h"

using fizzlet_desktop::parsePlayerOptions;

// Passes argument lists, without a program name, straight to parsePlayerOptions and checks the
// value it returns: ok() tells acceptance from refusal, and error holds the message. The tests go
// from the defaults through accepted values to refused input and the exact wording of some
// refusals. Each call starts from a fresh list and the tests share no state, so they can run in
// any order.
TEST(PlayerOptions, DefaultsAreAPlainWindowAt480x800) {
  const auto o = parsePlayerOptions({});
  EXPECT_TRUE(o.ok());
  EXPECT_EQ(o.width, 480);
  EXPECT_EQ(o.height, 800);
  EXPECT_EQ(o.frames, 0);
  EXPECT_FALSE(o.offscreen);
  EXPECT_TRUE(o.language.empty());
  EXPECT_FALSE(o.noHost);
  EXPECT_EQ(o.channel, -1) << "the channel comes from the configuration";
}

TEST(PlayerOptions, GoodOptionsSetTheirValues) {
  // Both spellings are mixed on purpose: "--size", "540x960" is two arguments, "--lang=zh" is one.
  const auto o = parsePlayerOptions({"--size", "540x960", "--lang=zh", "--data-dir", "/tmp/d", "--frames", "30",
                                     "--screenshot", "out.png", "--fps", "--resources", "/r", "--first-frame-line",
                                     "--no-host", "--channel", "4"});
  ASSERT_TRUE(o.ok()) << o.error;
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
  EXPECT_EQ(o.language, "zh");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_TRUE(o.showFps);
  EXPECT_EQ(o.resourceDir, "/r");
  EXPECT_TRUE(o.announceFirstFrame);
  EXPECT_TRUE(o.noHost);
  EXPECT_EQ(o.channel, 4);
  // No --offscreen is given here; the flag follows from --frames 30.
  EXPECT_TRUE(o.offscreen) << "a fixed number of frames runs offscreen";

  const auto desk = parsePlayerOptions({"--version", "--quiet", "--fullscreen", "--record", "s.rec"});
  ASSERT_TRUE(desk.ok()) << desk.error;
  EXPECT_TRUE(desk.version);
  // A higher level logs less: --quiet gives 3, --verbose gives 0.
  EXPECT_EQ(desk.logLevel, 3);
  EXPECT_TRUE(desk.fullscreen);
  EXPECT_EQ(desk.recordFile, "s.rec");
  EXPECT_EQ(parsePlayerOptions({"--verbose"}).logLevel, 0);
  EXPECT_EQ(parsePlayerOptions({"--replay=r.rec"}).replayFile, "r.rec");
}

TEST(PlayerOptions, BadInputIsAnErrorMessage) {
  // Some of these are well formed and still refused: 4x4 as a size, -1 as a channel although it is
  // the default, --screenshot without --frames, and --record together with --replay.
  const std::vector<std::vector<std::string>> cases = {
      {"--size"},
      {"--size", "480"},
      {"--size", "x800"},
      {"--size", "480x"},
      {"--size", "-480x800"},
      {"--size", "99999999999x800"},
      {"--size", "4x4"},
      {"--lang", "fr"},
      {"--frames", "0"},
      {"--frames", "ten"},
      {"--channel", "-1"},
      {"--channel", "100"},
      {"--screenshot", "a.png"},
      {"--data-dir="},
      {"--bogus"},
      {"--record"},
      {"--replay="},
      {"--record", "a.rec", "--replay", "b.rec"},
  };
  for (const auto& args : cases) {
    const auto o = parsePlayerOptions(args);
    EXPECT_FALSE(o.ok()) << "accepted: " << ::testing::PrintToString(args);
  }
}

TEST(PlayerOptions, AnEmptyNameOrFolderIsRefusedByItsOption) {
  // The --screenshot case brings --frames 1 along, because a screenshot without it is refused
  // anyway and the empty name would not be what is tested.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--record="}, "--record wants a file name"},
      {{"--replay", ""}, "--replay wants a file name"},
      {{"--data-dir", ""}, "--data-dir wants a folder"},
      {{"--resources="}, "--resources wants a folder"},
      {{"--frames", "1", "--screenshot="}, "--screenshot wants a file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(parsePlayerOptions(c.args).error, c.error);
  }
}
