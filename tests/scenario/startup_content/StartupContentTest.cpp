// Content that the first scenes need, checked: which problems are named, and what a host sees at launch.
#include <gtest/gtest.h>
#include <jni.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ContentProblemLayer.h"
#include "SplashLayer.h"
#include "StartupContent.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/HostEnvironment.h"
#include "nodes/Label.h"
#include "nodes/Scene.h"
#include "resources/FileUtils.h"
#include "services/AudioEngine.h"
#include "services/RecordingAudioEngine.h"
#include "services/SettingsStore.h"
#include "support/LibraryStart.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The first scenes' files (one byte each, enough for the check) under a fresh folder.
std::string fakeContent(const std::string& name) {
  // Per process: test runs of other checkouts share the temporary folder.
  const std::string root = testing::TempDir() + name + "_" + std::to_string(getpid());
  fs::remove_all(root);
  for (const std::string& file : StartupContent::requiredFiles("480800")) {
    fs::create_directories(fs::path(root + "/" + file).parent_path());
    std::ofstream(root + "/" + file) << "x";
  }
  return root;
}

}  // namespace

TEST(StartupContent, NamesTheFolderAndWhatIsWrong) {
  struct Case {
    const char* what;
    std::function<void(const std::string& root)> damage;
    std::vector<std::string> expected;  // texts the message must hold; none: no message
  };
  const std::vector<Case> cases = {
      {"complete", [](const std::string&) {}, {}},
      {"one missing",
       [](const std::string& r) { fs::remove(r + "/480800/Splash/Splash.jpg"); },
       {"480800/Splash/Splash.jpg (missing)"}},
      {"an empty sheet",
       [](const std::string& r) { std::ofstream(r + "/480800/MainMenu/MainMenu.plist", std::ios::trunc); },
       {"480800/MainMenu/MainMenu.plist (empty)"}},
      {"a folder for a file",
       [](const std::string& r) {
         fs::remove(r + "/Fonts/wqy-microhei.ttc");
         fs::create_directory(r + "/Fonts/wqy-microhei.ttc");
       },
       {"Fonts/wqy-microhei.ttc (not a file)"}},
      {"the game scene's sheet",
       [](const std::string& r) { fs::remove(r + "/480800/Game/Game.plist"); },
       {"480800/Game/Game.plist (missing)"}},
      {"a whole profile gone",
       [](const std::string& r) { fs::remove_all(r + "/480800"); },
       {"480800/Splash/Splash.jpg (missing)", "and 13 more"}},
  };
  for (const Case& c : cases) {
    const std::string root = fakeContent("startup_content_case");
    c.damage(root);
    const std::string message = StartupContent::check(root, "480800");
    if (c.expected.empty()) {
      EXPECT_EQ(message, "") << c.what;
      continue;
    }
    EXPECT_NE(message.find(root), std::string::npos) << c.what << ": the folder is named in " << message;
    for (const std::string& text : c.expected)
      EXPECT_NE(message.find(text), std::string::npos) << c.what << ": " << message;
  }
  EXPECT_NE(StartupContent::check(testing::TempDir() + "no_such_folder", "480800").find("does not exist"),
            std::string::npos);
}

// A host that started the library on a wrong content folder: one logged line and the message on screen,
// instead of a black splash and a log full of misses.
TEST(StartupContent, LaunchOnIncompleteContentShowsTheProblem) {
  const std::string root = fakeContent("startup_content_launch");
  fs::remove(root + "/480800/MainMenu/MainMenu.pvr.ccz");
  // Given as a host gives them, so that start-up takes these and no defaults.
  HostEnvironment::shared().setContentFolder(root);
  const std::string data = testing::TempDir() + "startup_content_data_" + std::to_string(getpid()) + "/";
  fs::create_directories(data);
  HostEnvironment::shared().setWritableFolder(data);
  SettingsStore::shared().setFilePath(data + "Settings.xml");
  RecordingAudioEngine audio;
  AudioEngine::setShared(&audio);
  std::vector<std::string> errors;
  LogSink previous = setLogSink([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  test_support::startLibraryAsSetUp(480, 800);
  for (int i = 0; i < 60; ++i) Director::shared().mainLoop(1.0f / 60.0f);
  setLogSink(previous);

  Scene* scene = Director::shared().getRunningScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  ContentProblemLayer* layer = dynamic_cast<ContentProblemLayer*>(scene->getChildren()[0]);
  ASSERT_NE(layer, nullptr) << "no splash on incomplete content";
  std::string shown;
  for (Node* child : layer->getChildren())
    if (auto* label = dynamic_cast<Label*>(child)) shown = label->getString();
  EXPECT_NE(shown.find("480800/MainMenu/MainMenu.pvr.ccz (missing)"), std::string::npos) << shown;
  ASSERT_EQ(errors.size(), 1u) << "one line, not one per missing picture: " << testing::PrintToString(errors);
  EXPECT_NE(errors[0].find(root), std::string::npos) << errors[0];
  AudioEngine::setShared(nullptr);
}
