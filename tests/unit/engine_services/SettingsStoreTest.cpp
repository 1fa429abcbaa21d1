// The settings store: typed values, survival across a restart and a crash, damaged files kept aside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <random>

#include "services/SettingsStore.h"
#include "unit/engine_resources/TestSupport.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::writeBytes;

namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { store().setFilePath(path()); }
  void TearDown() override {
    store().setFilePath("");
    AutoreleasePool::current().drain();
  }
  static SettingsStore& store() { return SettingsStore::shared(); }
  std::string path() const { return dir_.file("Settings.xml"); }
  TempFolder dir_;
};

}  // namespace

TEST_F(SettingsStoreTest, ValuesSurviveAFlushAndRestart) {
  SettingsStore& s = store();
  EXPECT_FALSE(s.getBoolForKey("sound", false));
  EXPECT_TRUE(s.getBoolForKey("sound", true));
  EXPECT_EQ(s.getIntegerForKey("best", 7), 7);
  EXPECT_EQ(s.getStringForKey("name", "none"), "none");
  s.setBoolForKey("sound", true);
  s.setIntegerForKey("best", -2147483647 - 1);
  s.setFloatForKey("volume", 0.3f);
  s.setDoubleForKey("ratio", 1.0 / 3.0);
  s.setStringForKey("name", "<Ann & \"Bo\">\n猫");
  s.setStringForKey("empty", "");
  s.setIntegerForKey("best", 1250);  // replaced, not added
  // Not flushed: a restart forgets.
  s.reload();
  EXPECT_FALSE(s.hasKey("sound"));
  s.setBoolForKey("sound", true);
  s.setIntegerForKey("best", 1250);
  s.setFloatForKey("volume", 0.3f);
  s.setDoubleForKey("ratio", 1.0 / 3.0);
  s.setStringForKey("name", "<Ann & \"Bo\">\n猫");
  s.setStringForKey("empty", "");
  ASSERT_TRUE(s.flush());
  s.reload();
  EXPECT_TRUE(s.getBoolForKey("sound"));
  EXPECT_EQ(s.getIntegerForKey("best"), 1250);
  EXPECT_EQ(s.getFloatForKey("volume"), 0.3f);
  EXPECT_EQ(s.getDoubleForKey("ratio"), 1.0 / 3.0);
  EXPECT_EQ(s.getStringForKey("name"), "<Ann & \"Bo\">\n猫");
  EXPECT_TRUE(s.hasKey("empty"));
  EXPECT_EQ(s.getStringForKey("empty", "default"), "");
  s.removeKey("best");
  ASSERT_TRUE(s.flush());
  s.reload();
  EXPECT_EQ(s.getIntegerForKey("best", -1), -1);
}

TEST_F(SettingsStoreTest, ValuesConvertBetweenKinds) {
  SettingsStore& s = store();
  s.setStringForKey("text", "42abc");
  s.setIntegerForKey("int", 3);
  s.setDoubleForKey("huge", 1e300);
  s.setBoolForKey("flag", true);
  EXPECT_EQ(s.getIntegerForKey("text"), 42);
  EXPECT_TRUE(s.getBoolForKey("int"));
  EXPECT_EQ(s.getDoubleForKey("int"), 3.0);
  EXPECT_EQ(s.getStringForKey("int"), "3");
  EXPECT_EQ(s.getIntegerForKey("huge"), 2147483647);
  EXPECT_EQ(s.getIntegerForKey("flag"), 1);
  EXPECT_EQ(s.getStringForKey("flag"), "true");
}

TEST_F(SettingsStoreTest, UnwritableTextIsRefusedAndOtherValuesStillFlush) {
  SettingsStore& s = store();
  s.setStringForKey("good", "kept");
  LogCapture logs;
  s.setStringForKey("bad", std::string("a\0b", 3));
  s.setIntegerForKey(std::string("\x02key"), 1);
  EXPECT_EQ(logs.lines().size(), 2u);
  EXPECT_FALSE(s.hasKey("bad"));
  ASSERT_TRUE(s.flush());
  s.reload();
  EXPECT_EQ(s.getStringForKey("good"), "kept");
}

TEST_F(SettingsStoreTest, ReadTextThatCannotBeWrittenIsDroppedAndTheRestStillFlushes) {
  // Character references name control characters that no written file may carry.
  const char* cases[] = {"<key>bad</key><string>a&#24;b</string>", "<key>b&#1;d</key><integer>3</integer>",
                         "<key>bad</key><array><string>&#2;</string></array>"};
  for (const char* bad : cases) {
    SCOPED_TRACE(bad);
    writeBytes(path(), std::string("<plist version=\"1.0\"><dict><key>best</key><integer>12</integer>") + bad +
                           "<key>name</key><string>cat &amp; &#13;</string></dict></plist>");
    LogCapture logs;
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("best"), 12);
    EXPECT_EQ(store().getStringForKey("name"), "cat & \r");
    EXPECT_FALSE(store().hasKey("bad"));
    EXPECT_FALSE(logs.lines().empty());
    store().setIntegerForKey("best", 13);
    ASSERT_TRUE(store().flush());
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("best"), 13);
    EXPECT_EQ(store().getStringForKey("name"), "cat & \r");
  }
}

TEST_F(SettingsStoreTest, DamagedFileGivesDefaultsAndIsKeptAside) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"not xml", "garbage \x01\x02 {"},
      {"empty", ""},
      {"wrong root", "<plist><array/></plist>"},
      {"truncated", "<?xml version=\"1.0\"?><plist><dict><key>best</key><integer>12"},
      {"value without key", "<plist><dict><integer>12</integer></dict></plist>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(path(), c.bytes);
    LogCapture logs;
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("best", 5), 5);
    EXPECT_FALSE(logs.lines().empty());
    EXPECT_EQ(readBytes(path() + ".bad"), c.bytes);
    // The next flush writes a good file and leaves the damaged one alone.
    store().setIntegerForKey("best", 9);
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(readBytes(path() + ".bad"), c.bytes);
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("best"), 9);
  }
}

TEST_F(SettingsStoreTest, DefaultFileIsInTheWritableFolder) {
  store().setFilePath("");
  EXPECT_EQ(store().getFilePath().substr(store().getFilePath().size() - 13), "/Settings.xml");
}

// A child flushes new states in a tight loop and is killed at random moments. Every time, the file
// must read back as one complete state: the one before the kill or a later one, never a mixture.
TEST_F(SettingsStoreTest, SurvivesBeingKilledWhileFlushing) {
  const std::string padding(4000, 'x');  // big enough that a torn write would show
  auto writeState = [&](int n) {
    store().setIntegerForKey("n", n);
    store().setStringForKey("check", "state-" + std::to_string(n));
    for (int k = 0; k < 8; ++k) store().setStringForKey("pad" + std::to_string(k), padding + std::to_string(n));
  };
  writeState(0);
  ASSERT_TRUE(store().flush());
  std::mt19937 random(20261222u);
  int lastSeen = 0;
  for (int round = 0; round < 200; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      store().reload();
      int n = store().getIntegerForKey("n");
      writeState(++n);
      store().flush();
      // One state is on disk; from here on the kill may land anywhere, mid-write included.
      if (write(ready[1], "x", 1) != 1) _exit(1);
      for (;;) {
        writeState(++n);
        store().flush();
      }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "round " << round;
    close(ready[0]);
    usleep(random() % 3000);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    store().reload();
    int n = store().getIntegerForKey("n", -1);
    ASSERT_GT(n, lastSeen) << "round " << round;
    ASSERT_EQ(store().getStringForKey("check"), "state-" + std::to_string(n)) << "round " << round;
    for (int k = 0; k < 8; ++k) {
      ASSERT_EQ(store().getStringForKey("pad" + std::to_string(k)), padding + std::to_string(n)) << "round " << round;
    }
    lastSeen = n;
  }
  EXPECT_NE(access((path() + ".bad").c_str(), F_OK), 0);
  // Temporary files of killed flushes are cleared when the store loads.
  EXPECT_EQ(std::system(("test $(ls -A '" + dir_.path() + "' | wc -l) -eq 1").c_str()), 0);
}
