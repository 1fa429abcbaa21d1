// The host's world: the host's language wins and the process locale counts only where the host allows it;
// given folders reach the file layer; start-up names every choice, defaults included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Application.h"
#include "core/HostEnvironment.h"
#include "resources/FileUtils.h"
#include "services/AudioEngine.h"
#include "services/RecordingAudioEngine.h"

using namespace engine;

namespace {

// The host environment, file layer and log sink are shared by the whole process, so each test's
// settings are undone in TearDown. Log lines are collected in lines_ for the tests to search.
class HostEnvironmentTest : public testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = FileUtils::shared().getResourceRoot();
    // The sink captures this fixture, so TearDown must put the previous one back before the
    // fixture is destroyed.
    previous_ = setLogSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    setLogSink(previous_);
    HostEnvironment::shared().setLanguage("");
    HostEnvironment::shared().setUseProcessLocale(false);
    // Drops the pointer to a test's own audio device, which is already gone when TearDown runs.
    HostEnvironment::shared().setAudioEngine(nullptr, "");
    FileUtils::shared().setResourceRoot(savedRoot_);
    FileUtils::shared().setWritablePath("");
    unsetenv("LC_ALL");
  }
  // Matches any part of a line, so tests need not know what else the line holds.
  bool logged(const std::string& part) const {
    for (const std::string& l : lines_)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> lines_;
  LogSink previous_;
  std::string savedRoot_;
};

TEST_F(HostEnvironmentTest, TheHostsLanguageWinsAndTheProcessLocaleCountsOnlyWhereAllowed) {
  struct Case {
    const char* hostLocale;
    const char* processLocale;
    bool useProcessLocale;
    LanguageType expected;
  };
  // An empty host locale means that the host named none. Only then does the process locale matter,
  // and only with the flag set: the same zh_CN.UTF-8 gives English without it and Chinese with it.
  const Case cases[] = {
      {"zh", "en_US.UTF-8", false, kLanguageChinese},    // the host's word
      {"zh_CN", "en_US.UTF-8", true, kLanguageChinese},  // wins over the desktop's locale too
      {"en_GB", "zh_CN.UTF-8", true, kLanguageEnglish},
      {"ZH-Hans", "", false, kLanguageChinese},
      {"", "zh_CN.UTF-8", false, kLanguageEnglish},  // a device: the environment says nothing
      {"", "zh_CN.UTF-8", true, kLanguageChinese},   // a desktop without a language of its own
      {"", "", true, kLanguageEnglish},
  };
  for (const Case& c : cases) {
    // The last argument overwrites the value that the row before left behind.
    setenv("LC_ALL", c.processLocale, 1);
    HostEnvironment::shared().setUseProcessLocale(c.useProcessLocale);
    HostEnvironment::shared().setLanguage(c.hostLocale);
    EXPECT_EQ(c.expected, Application::deviceLanguage()) << c.hostLocale << " / " << c.processLocale;
  }
}

TEST_F(HostEnvironmentTest, TheChineseFormsNeedAnApplicationAndTheHostsChinese) {
  HostEnvironment::shared().setLanguage("zh_CN");
  EXPECT_FALSE(Application::isChinese()) << "no application yet: English";
  {
    // The scope ends the application with the test. It must not exist before this point, as the
    // check above needs the answer without one. A later change of language shows at once in the
    // same application.
    Application app;
    EXPECT_TRUE(Application::isChinese());
    HostEnvironment::shared().setLanguage("en");
    EXPECT_FALSE(Application::isChinese());
  }
}

TEST_F(HostEnvironmentTest, GivenFoldersReachTheFileLayerAndStartUpNamesThem) {
  const std::string content = testing::TempDir() + "host-env-content";
  const std::string writable = testing::TempDir() + "host-env-data/nested";
  FileUtils::shared().createDirectory(content);
  RecordingAudioEngine device;
  HostEnvironment& host = HostEnvironment::shared();
  host.setContentFolder(content);
  host.setWritableFolder(writable);
  host.setLanguage("zh_TW");
  host.setAudioEngine(&device, "test device");
  // The content folder and the audio device take effect as soon as they are set; the writable
  // folder is checked only after settle(), and comes back with a closing slash.
  EXPECT_EQ(content, FileUtils::shared().getResourceRoot());
  EXPECT_EQ(&device, &AudioEngine::shared());

  host.settle();
  EXPECT_EQ(writable + "/", FileUtils::shared().getWritablePath());
  EXPECT_TRUE(logged("content folder " + content));
  // A default would be logged with the same beginning, so the check above would pass for it too;
  // this one proves that the folder counts as given by the host.
  EXPECT_FALSE(logged("content folder " + content + " (default"));
  EXPECT_TRUE(logged("writable folder " + writable + "/"));
  EXPECT_FALSE(logged("writable folder " + writable + "/ (default"));
  EXPECT_TRUE(logged("language Chinese (the host's \"zh_TW\")"));
  EXPECT_TRUE(logged("sound device: test device"));
}

TEST_F(HostEnvironmentTest, WhatTheHostLeavesOutGetsALoggedDefault) {
  // A Chinese process locale is set on purpose: the flag that allows it is off, so the language
  // must still come out as English.
  setenv("LC_ALL", "zh_CN.UTF-8", 1);
  HostEnvironment& host = HostEnvironment::shared();
  host.setContentFolder("");
  host.setWritableFolder(testing::TempDir() + "host-env-default-data");
  host.setLanguage("");
  host.settle();
  EXPECT_EQ(HostEnvironment::defaultContentFolder(), FileUtils::shared().getResourceRoot());
  EXPECT_TRUE(logged("content folder " + HostEnvironment::defaultContentFolder() + " (default"));
  EXPECT_TRUE(logged("language English (default: the host named none)"));
  EXPECT_TRUE(logged("sound device: silent recording device (default"));
  EXPECT_TRUE(logged("log lines go to stderr (default)"));
  // A content folder that is not there is said at start-up, not discovered picture by picture.
  lines_.clear();
  // The log was emptied first, so the line found below must come from this second settle().
  host.setContentFolder(testing::TempDir() + "no-such-content-folder");
  host.settle();
  EXPECT_TRUE(logged("does not exist"));
}

}  // namespace
