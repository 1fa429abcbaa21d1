// The shell and the kit: going to the background stores the kit's state, coming back pays an install.
#include <gtest/gtest.h>

#include "DataSource.h"
#include "GameApp.h"
#include "GameUser.h"
#include "ZVAdKitHelper.h"
#include "ZVAdUnit.h"
#include "base/AutoreleasePool.h"
#include "base/RefDictionary.h"
#include "core/Director.h"
#include "resources/FileUtils.h"
#include "services/SettingsStore.h"
#include "support/KitTestSupport.h"

using namespace engine;
using namespace zorviks;

namespace {

// Follows one click on an advertised app through the shell. Going to the background writes the
// kit's data file, and coming back pays the unit's points into the user's fish once the host
// reports the app as installed. Storage paths and the host are set before the shared user and kit
// are used here.
TEST(ShellReward, BackgroundSavesTheKitAndForegroundPaysTheInstallOnce) {
  std::string root = freshFolder("adkit-shell");
  FileUtils::shared().setWritablePath(root + "/");
  SettingsStore::shared().setFilePath(root + "/Settings.xml");
  SettingsStore::shared().reload();
  RecordingKitHost host;
  host.install();
  GameUser* user = DataSource::sharedDataSource()->getGameUser();
  int fish = user->getMagicStarNumber();

  GameApp app;

  ZVAdUnit* unit = ZVAdUnit::create();
  unit->setAppID(RefString::create("shell.game"));
  unit->setPoints(6);
  ZVAdKitHelper::sharedAdKitHelper()->clickedToInstallAdUnit(kZVAdTypeFeature, unit);
  app.applicationDidEnterBackground();
  ASSERT_TRUE(FileUtils::shared().isFileExist(ZVAdKitHelper::dataFilePath()));
  // A newly created helper, unlike the shared one, can know of the click only from the saved file.
  EXPECT_NE(nullptr, ZVAdKitHelper::create()->getClickedUnits()->objectForKey("shell.game"));

  // The first return finds the app not installed and pays nothing; of the two after the install
  // only one pays, and one alert appears.
  app.applicationWillEnterForeground();
  EXPECT_EQ(fish, user->getMagicStarNumber());
  host.installed.insert("shell.game");
  app.applicationWillEnterForeground();
  app.applicationWillEnterForeground();
  EXPECT_EQ(fish + 6, user->getMagicStarNumber());
  EXPECT_EQ(1u, host.alerts.size());
  EXPECT_TRUE(ZVAdKitHelper::create()->isGetReward(unit));
  Director::shared().reset();
  AutoreleasePool::current().drain();
}

}  // namespace
