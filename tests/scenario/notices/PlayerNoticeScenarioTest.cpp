// The player is told in the game itself: saved values restored from the last good copy, reset to the
// defaults, and a failed save, each once, over the main menu or the game, booted as a host boots it.
// Each test needs a process of its own (CTest runs them so): the settings are read once per start.
#include <gtest/gtest.h>
#include <jni.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>

#include "AppInfo.h"
#include "AppSetting.h"
#include "DataSource.h"
#include "GameConfig.h"
#include "GameData.h"
#include "GameLayer.h"
#include "GameUser.h"
#include "MainMenuLayer.h"
#include "PlayerNotice.h"
#include "RC4Encrypt.h"
#include "StarLayer.h"
#include "ZVAlertLayer.h"
#include "base/AutoreleasePool.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/KeypadDispatcher.h"
#include "nodes/Label.h"
#include "nodes/Menu.h"
#include "nodes/MenuItemSprite.h"
#include "nodes/Scene.h"
#include "resources/FileUtils.h"
#include "resources/PropertyList.h"
#include "services/AudioEngine.h"
#include "services/RecordingAudioEngine.h"
#include "services/SettingsStore.h"
#include "support/FileTestSupport.h"
#include "support/FixedStep.h"
#include "support/LibraryStart.h"

using namespace engine;
using Notice = SettingsStore::Notice;

namespace {

bool g_booted = false;

class PlayerNoticeScenario : public ::testing::Test, public FixedStep {
 protected:
  void SetUp() override {
    if (g_booted) GTEST_SKIP() << "needs a process of its own";
    struct stat info;
    if (stat("Resources", &info) == 0) FileUtils::shared().setResourceRoot("Resources");
    FileUtils::shared().setWritablePath(folder_.path());
    store().setFilePath(file());
    AudioEngine::setShared(&audio_);
  }
  // Ends the game as the harness does, so what the last frame left in the pool is not taken for a leak.
  void TearDown() override {
    FileUtils::shared().failStep(0);
    Director::shared().reset();
    AutoreleasePool::current().drain();
    AudioEngine::setShared(nullptr);
  }

  static SettingsStore& store() { return SettingsStore::shared(); }
  std::string file() const { return folder_.file("Settings.xml"); }

  // Saved values from an earlier run: the sound switched off, and visits to the menu so far.
  void earlierRun(int menuVisits = 0) {
    store().setBoolForKey("as100", false);
    store().setBoolForKey("ai105", false);
    store().setIntegerForKey("ai102", menuVisits);
    ASSERT_TRUE(store().flush());
    store().setFilePath(file());  // forgotten, as by a new process
  }

  void boot(LanguageType language) {
    Application::setCurrentLanguage(language);
    test_support::startLibraryAsSetUp(480, 800);
    g_booted = true;
  }

  static bool runUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }

  static Layer* runningLayer() {
    Scene* scene = Director::shared().getRunningScene();
    return scene && scene->getChildrenCount() == 1 ? dynamic_cast<Layer*>(scene->getChildren()[0]) : nullptr;
  }
  // The dialog over the running scene's layer, if one is open.
  static ZVAlertLayer* openDialog() {
    Layer* layer = runningLayer();
    if (!layer) return nullptr;
    for (Node* child : layer->getChildren())
      if (auto* alert = dynamic_cast<ZVAlertLayer*>(child)) return alert;
    return nullptr;
  }
  static std::string dialogText() {
    ZVAlertLayer* alert = openDialog();
    return alert ? alert->getMessageLabel()->getString() : std::string("<none>");
  }
  // A notice asks nothing: its one button is OK.
  static bool isNotice(ZVAlertLayer* alert) {
    return alert && !alert->getCancelItem() && alert->getMenu()->getChildrenCount() == 1;
  }
  // Presses the dialog's done button once it has faded in, and lets it fade out.
  static void pressDone() {
    ZVAlertLayer* alert = openDialog();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(runUntil([&] { return !alert->getIsShow(); }, 1));
    alert->buttonAction(alert->getDoneItem());
    ASSERT_TRUE(runUntil([] { return openDialog() == nullptr; }, 1));
  }
  static bool mainMenuRuns() { return dynamic_cast<MainMenuLayer*>(runningLayer()) != nullptr; }

  testing_support::TempFolder folder_;
  RecordingAudioEngine audio_;
};

TEST_F(PlayerNoticeScenario, ADamagedFileIsToldOnceOverTheMainMenuAndTheCopysValuesAreBack) {
  earlierRun();
  testing_support::writeBytes(file(), "<plist><dict><key>as100</key>");
  boot(kLanguageEnglish);
  ASSERT_TRUE(runUntil([] { return openDialog() != nullptr; }, 6)) << "no notice";
  EXPECT_TRUE(mainMenuRuns());
  EXPECT_EQ(dialogText(), PlayerNotice::textFor(Notice::kRestoredFromCopy, false));
  EXPECT_TRUE(isNotice(openDialog()));
  EXPECT_FALSE(DataSource::sharedDataSource()->getAppSetting()->getIsSoundOn()) << "the copy's value";
  EXPECT_EQ(access((file() + ".bad-1").c_str(), F_OK), 0);
  pressDone();
  frames(4 * 60);
  EXPECT_EQ(openDialog(), nullptr) << "told once";
}

TEST_F(PlayerNoticeScenario, AFolderInTheCopysPlaceIsSetAsideAndToldOverTheMainMenu) {
  earlierRun();
  ASSERT_EQ(unlink(store().getCopyPath().c_str()), 0);
  ASSERT_EQ(mkdir(store().getCopyPath().c_str(), 0755), 0);
  boot(kLanguageEnglish);
  ASSERT_TRUE(runUntil([] { return openDialog() != nullptr; }, 6)) << "no notice";
  EXPECT_TRUE(mainMenuRuns());
  EXPECT_EQ(dialogText(), PlayerNotice::textFor(Notice::kCopySetAside, false));
  EXPECT_FALSE(DataSource::sharedDataSource()->getAppSetting()->getIsSoundOn()) << "the file's own value";
  EXPECT_EQ(testing_support::readBytes(store().getCopyPath()), testing_support::readBytes(file()));
  pressDone();
}

TEST_F(PlayerNoticeScenario, AFileThatMayNotBeReadIsToldInChineseAndNeverSavedOver) {
  earlierRun();
  const std::string before = testing_support::readBytes(file());
  FileUtils::shared().failReadsOf(file(), EACCES);
  boot(kLanguageChinese);
  ASSERT_TRUE(runUntil([] { return openDialog() != nullptr; }, 6)) << "no notice";
  EXPECT_EQ(dialogText(), PlayerNotice::textFor(Notice::kUnreadable, true));
  EXPECT_FALSE(DataSource::sharedDataSource()->getAppSetting()->getIsSoundOn()) << "played from the copy";
  pressDone();
  DataSource::sharedDataSource()->getAppSetting()->setIsSoundOn(true);
  DataSource::sharedDataSource()->getAppSetting()->save(true);
  frames(4 * 60);
  EXPECT_EQ(openDialog(), nullptr) << "no second notice for the refused save";
  FileUtils::shared().failReadsOf("");
  EXPECT_EQ(testing_support::readBytes(file()), before);
}

TEST_F(PlayerNoticeScenario, ADamagedBalanceComesBackFromTheCopyAndIsTold) {
  const std::string fish = RC4Encrypt::encrypt("43", GameConfig::shared().getSavedValueKey().c_str())->getString();
  store().setStringForKey("fiz101", fish);
  earlierRun();
  std::string bytes = testing_support::readBytes(file());
  bytes.replace(bytes.find(fish), fish.size(), "not*base64");
  testing_support::writeBytes(file(), bytes);
  boot(kLanguageEnglish);
  ASSERT_TRUE(runUntil([] { return openDialog() != nullptr; }, 6)) << "no notice";
  EXPECT_EQ(dialogText(), PlayerNotice::textFor(Notice::kValueRestored, false));
  EXPECT_EQ(DataSource::sharedDataSource()->getGameUser()->getMagicStarNumber(), 43);
  pressDone();
  frames(4 * 60);
  EXPECT_EQ(openDialog(), nullptr) << "told once";
}

// The sixth visit asks for a rating; the file read on that very visit was damaged: the player hears
// about the restored values first, and is asked for the rating once that notice is closed.
TEST_F(PlayerNoticeScenario, OnTheRatingPromptsVisitTheRestoreNoticeComesFirst) {
  earlierRun(5);
  testing_support::writeBytes(file(), "<plist><dict><key>as100</key>");
  boot(kLanguageEnglish);
  ASSERT_TRUE(runUntil([] { return openDialog() != nullptr; }, 6)) << "no dialog";
  EXPECT_EQ(dialogText(), PlayerNotice::textFor(Notice::kRestoredFromCopy, false));
  EXPECT_EQ(openDialog()->getTag(), MainMenuLayer::kTagDefaultAlert);
  ZVAlertLayer* notice = openDialog();
  ASSERT_TRUE(runUntil([&] { return !notice->getIsShow(); }, 1));
  frames(60);
  EXPECT_EQ(openDialog(), notice) << "the prompt waits while the notice is open";
  notice->buttonAction(notice->getDoneItem());
  ASSERT_TRUE(runUntil([] { return openDialog() && openDialog()->getTag() == MainMenuLayer::kTagRatingPrompt; }, 2))
      << "no rating prompt after the notice";
  EXPECT_EQ(runningLayer()->getChildByTag(MainMenuLayer::kTagDefaultAlert), nullptr) << "the notice has gone";
  EXPECT_FALSE(isNotice(openDialog())) << "the rating prompt is a question";
  EXPECT_EQ(DataSource::sharedDataSource()->getAppInfo()->getOpenNumber(), 6u);
}

TEST_F(PlayerNoticeScenario, BothFilesDamagedAreToldInChineseAndTheGameStartsFromTheDefaults) {
  earlierRun();
  testing_support::writeBytes(file(), "garbage");
  testing_support::writeBytes(store().getCopyPath(), "");
  boot(kLanguageChinese);
  ASSERT_TRUE(runUntil([] { return openDialog() != nullptr; }, 6)) << "no notice";
  EXPECT_EQ(dialogText(), PlayerNotice::textFor(Notice::kResetToDefaults, true));
  EXPECT_TRUE(isNotice(openDialog()));
  EXPECT_TRUE(DataSource::sharedDataSource()->getAppSetting()->getIsSoundOn());
  EXPECT_EQ(DataSource::sharedDataSource()->getGameUser()->getMagicStarNumber(), 10);
  // The back key closes it as any dialog of the menu.
  ASSERT_TRUE(runUntil([] { return !openDialog()->getIsShow(); }, 1));
  Director::shared().getKeypadDispatcher()->queueBackKey();
  ASSERT_TRUE(runUntil([] { return openDialog() == nullptr; }, 1));
  EXPECT_TRUE(mainMenuRuns());
}

TEST_F(PlayerNoticeScenario, AFailedSaveIsToldOnceDuringTheGameAndTheNextGoodSaveKeepsEverything) {
  earlierRun();
  boot(kLanguageEnglish);
  ASSERT_TRUE(runUntil(mainMenuRuns, 3));
  frames(3 * 60);
  EXPECT_EQ(openDialog(), nullptr) << "nothing to tell";
  GameUser* user = DataSource::sharedDataSource()->getGameUser();
  auto* game = new GameData();
  user->setCurrentGame(game);
  game->release();
  Director::shared().replaceScene(GameLayer::scene());
  auto layer = [] { return dynamic_cast<GameLayer*>(runningLayer()); };
  ASSERT_TRUE(runUntil([&] { return layer() && layer()->getStarLayer() && !layer()->getStarLayer()->getIsLock(); }, 8));

  // The folder turns read-only: every save fails, as after a purchase.
  FileUtils::shared().failStep(1, FileStep::kOpen, EACCES, true);
  user->setMagicStarNumber(25);
  DataSource::saveDataSource();
  DataSource::saveDataSource();
  ASSERT_TRUE(runUntil([] { return openDialog() != nullptr; }, 1)) << "no notice";
  EXPECT_EQ(dialogText(), PlayerNotice::textFor(Notice::kSaveFailed, false, SettingsStore::SaveFailure::kNotAllowed))
      << "a folder that may not be written is named as the cause";
  EXPECT_EQ(layer()->getAlertLayer(), openDialog()) << "the game holds it as its dialog";
  EXPECT_TRUE(isNotice(openDialog()));
  pressDone();
  EXPECT_EQ(layer()->getAlertLayer(), nullptr);
  DataSource::saveDataSource();
  frames(2 * 60);
  EXPECT_EQ(openDialog(), nullptr) << "once per run";
  // The earlier file is untouched, and the next save that can write keeps what was played.
  RefDictionary* before = PropertyList::dictionaryWithContentsOfFile(file());
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->objectForKey("GameUser_CurrentGame"), nullptr);
  FileUtils::shared().failStep(0);
  DataSource::saveDataSource();
  store().reload();
  EXPECT_TRUE(store().getBoolForKey("GameUser_CurrentGame"));
  EXPECT_FALSE(store().getBoolForKey("as100", true));
}

// What the store saw goes into the words: a full disk, a folder that is gone, any other error; each in
// the player's language. (One cause per process: a failed save is told once a run.)
struct SaveFailureCase {
  int error;
  SettingsStore::SaveFailure cause;
  bool chinese;
};

class SaveFailureNotice : public PlayerNoticeScenario, public ::testing::WithParamInterface<SaveFailureCase> {};

TEST_P(SaveFailureNotice, NamesTheCauseTheStoreSaw) {
  const SaveFailureCase c = GetParam();
  earlierRun();
  boot(c.chinese ? kLanguageChinese : kLanguageEnglish);
  ASSERT_TRUE(runUntil(mainMenuRuns, 3));
  FileUtils::shared().failStep(1, FileStep::kOpen, c.error, true);
  DataSource::saveDataSource();
  ASSERT_TRUE(runUntil([] { return openDialog() != nullptr; }, 6)) << "no notice";
  EXPECT_EQ(dialogText(), PlayerNotice::textFor(Notice::kSaveFailed, c.chinese, c.cause));
  EXPECT_TRUE(isNotice(openDialog()));
}

std::string caseName(const ::testing::TestParamInfo<SaveFailureCase>& info) {
  const char* const causes[] = {"None", "NoSpace", "NotAllowed", "FolderGone", "Other"};
  return std::string(causes[static_cast<int>(info.param.cause)]) + (info.param.chinese ? "_Chinese" : "_English");
}

INSTANTIATE_TEST_SUITE_P(Causes, SaveFailureNotice,
                         ::testing::Values(SaveFailureCase{ENOSPC, SettingsStore::SaveFailure::kNoSpace, false},
                                           SaveFailureCase{ENOENT, SettingsStore::SaveFailure::kFolderGone, true},
                                           SaveFailureCase{EIO, SettingsStore::SaveFailure::kOther, false}),
                         caseName);

// Each cause has words of its own in both languages.
TEST(SaveFailureTexts, EveryCauseHasItsOwnTextInBothLanguages) {
  using F = SettingsStore::SaveFailure;
  for (bool chinese : {false, true}) {
    std::vector<std::string> texts;
    for (F cause : {F::kNoSpace, F::kNotAllowed, F::kFolderGone, F::kOther}) {
      const std::string text = PlayerNotice::textFor(Notice::kSaveFailed, chinese, cause);
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(std::count(texts.begin(), texts.end(), text), 0) << text;
      texts.push_back(text);
    }
    EXPECT_EQ(PlayerNotice::textFor(Notice::kSaveFailed, chinese, F::kNone),
              PlayerNotice::textFor(Notice::kSaveFailed, chinese, F::kOther))
        << "a cause no longer known gets the general words";
  }
}

}  // namespace
