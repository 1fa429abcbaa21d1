// Install rewards: sums of truncated points, the save, the notification and the alert in both languages.
#include <gtest/gtest.h>

#include "DataSource.h"
#include "GameUser.h"
#include "HostCallbacks.h"
#include "NotificationNames.h"
#include "ZVAdKitHelper.h"
#include "ZVNumber.h"
#include "ZVPointWallHandler.h"
#include "ZVPointWallUnit.h"
#include "base/RefArray.h"
#include "core/Application.h"
#include "services/NotificationCenter.h"
#include "services/SettingsStore.h"
#include "support/KitTestSupport.h"

using namespace engine;
using namespace zorviks;

namespace {

// Checks that install rewards change the user's fish balance, post one notification and show one
// alert, and that a reward of nothing does none of these. The fixture gives the shared user 10
// fish in a fresh settings file, records alerts in a host double and counts posts through an
// observer. The tests then call the handler directly or report through the host callbacks, which
// hold early reports until a handler is registered. Settings, user, language and callback handler
// are shared by the process, so each test starts from a reset balance and undoes what it
// registered.
class Observer : public RefObject {};

class PointWall : public testing::Test {
 protected:
  void SetUp() override {
    std::string folder = freshFolder("adkit-pointwall");
    SettingsStore::shared().setFilePath(folder + "/Settings.xml");
    SettingsStore::shared().reload();
    // The shared user can carry a balance over from an earlier test, so it is put back to 10 here;
    // the totals below count from that.
    user()->setMagicStarNumber(10);
    user()->save(true);
    host.install();
    NotificationCenter::shared().addObserver(
        &observer,
        [this](RefObject* object) {
          ++posts;
          posted = object;
        },
        kNotificationDidGetMagicFish);
  }
  void TearDown() override {
    // The registered lambda captures this fixture, so it must go before the fixture does, or a
    // later post would write into a destroyed object.
    NotificationCenter::shared().removeAllObservers(&observer);
    Application::clearCurrentLanguage();
  }
  static GameUser* user() { return DataSource::sharedDataSource()->getGameUser(); }
  static RefArray* units(std::initializer_list<float> points) {
    RefArray* a = RefArray::create();
    for (float p : points) {
      ZVPointWallUnit* u = ZVPointWallUnit::create();
      u->setPoints(p);
      a->addObject(u);
    }
    return a;
  }

  RecordingKitHost host;
  Observer observer;
  int posts = 0;
  RefObject* posted = nullptr;
};

TEST_F(PointWall, UnitsPayTheSumOfTheirWholePoints) {
  struct Case {
    std::initializer_list<float> points;
    int paid;
  } cases[] = {{{7.0f, 20.0f}, 27},
               {{0.5f, 0.5f}, 0},
               {{1.9f, 2.9f}, 3},
               {{0.0f}, 0},
               {{-5.0f, 3.0f}, 0},
               {{3e30f, 2.0f}, 2},
               {{}, 0}};
  // Each point is truncated before adding: 1.9 and 2.9 pay 1 + 2 = 3, not 4, and two halves pay 0.
  // A negative point lowers the sum, so -5 and 3 give -2 and pay nothing. 3e30 does not fit an int
  // and adds nothing, which leaves 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paid);
    host.alerts.clear();
    posts = 0;
    // The balance grows from row to row, so each row is measured against its own start.
    int before = user()->getMagicStarNumber();
    RefArray* list = units(c.points);
    // An entry of another type must be passed over without changing the sum.
    list->addObject(RefString::create("not a unit"));
    ZVPointWallHandler::didRecievePoint(list, kZVAdPlatformAdKit);
    EXPECT_EQ(before + c.paid, user()->getMagicStarNumber());
    EXPECT_EQ(c.paid > 0 ? 1 : 0, posts);
    if (c.paid > 0) {
      // The notification carries the very list that was passed in, hence the pointer comparison.
      EXPECT_EQ(list, posted);
      ASSERT_EQ(1u, host.alerts.size());
      EXPECT_EQ("Congratulations|You got " + std::to_string(c.paid) + " free Magic Fish.|OK", host.alerts[0]);
    } else {
      EXPECT_TRUE(host.alerts.empty());
    }
  }
  ZVPointWallHandler::didRecievePoint(nullptr, kZVAdPlatformAdKit);
  EXPECT_EQ(10 + 27 + 3 + 2, user()->getMagicStarNumber());
}

TEST_F(PointWall, PointsFromTheWallAreSavedAndAnnounced) {
  for (int nothing : {0, -3}) {
    ZVPointWallHandler::didRecievePoints(nothing, kZVAdPlatformFreeFishWall);
    EXPECT_EQ(10, user()->getMagicStarNumber());
  }
  EXPECT_EQ(0, posts);
  EXPECT_TRUE(host.alerts.empty());

  ZVPointWallHandler::didRecievePoints(5, kZVAdPlatformFreeFishWall);
  EXPECT_EQ(15, user()->getMagicStarNumber());
  ASSERT_EQ(1, posts);
  // This entry point posts the amount as a boxed int, while the unit list above is posted as
  // itself.
  auto* number = dynamic_cast<ZVNumber*>(posted);
  ASSERT_NE(nullptr, number);
  EXPECT_EQ(ZVNumber::kInt, number->valueType());
  EXPECT_EQ(5, number->intValue());
  // Saved: the record read again from the store file holds 15.
  SettingsStore::shared().reload();
  GameUser restarted;
  EXPECT_EQ(15, restarted.getMagicStarNumber());
}

TEST_F(PointWall, ChineseTexts) {
  Application app;
  Application::setCurrentLanguage(kLanguageChinese);
  ZVPointWallHandler::didRecievePoints(8, kZVAdPlatformFreeFishWall);
  ZVPointWallHandler::didRecievePoint(units({7.0f, 20.0f}), kZVAdPlatformAdKit);
  ASSERT_EQ(2u, host.alerts.size());
  EXPECT_EQ("恭喜|您免费获得了 8 魔法鱼.|确定", host.alerts[0]);
  EXPECT_EQ("恭喜|您免费获得了 27 魔法鱼.|确定", host.alerts[1]);
}

}  // namespace

namespace {

TEST_F(PointWall, TheHostsFreeFishWallPaysThroughTheHandler) {
  ZVPointWallHandler::registerHostCallbacks();
  HostCallbacks::freeMagicFishEarned(4);
  HostCallbacks::freeMagicFishEarned(0);
  EXPECT_EQ(14, user()->getMagicStarNumber());
  EXPECT_EQ(1, posts);
  // The handler is static, so it is removed here to keep it from paying reports made by a later
  // test.
  HostCallbacks::setFreeMagicFishHandler(nullptr);
}

// The host may report at any moment, also before the game has started: each report is paid exactly once.
TEST_F(PointWall, PointsReportedBeforeLaunchArePaidOnceAtLaunch) {
  HostCallbacks::setFreeMagicFishHandler(nullptr);
  HostCallbacks::freeMagicFishEarned(5);
  // A negative report must leave no trace: the launch below pays 5 + 2 = 7 in two posts, not
  // three.
  HostCallbacks::freeMagicFishEarned(-3);
  HostCallbacks::freeMagicFishEarned(2);
  EXPECT_EQ(10, user()->getMagicStarNumber());
  EXPECT_EQ(0, posts);

  ZVPointWallHandler::registerHostCallbacks();
  EXPECT_EQ(17, user()->getMagicStarNumber());
  EXPECT_EQ(2, posts);
  ASSERT_EQ(2u, host.alerts.size());
  EXPECT_EQ("Congratulations|You got 5 free Magic Fish.|OK", host.alerts[0]);
  // A second installation (another launch path) pays nothing again; later reports are paid at once.
  ZVPointWallHandler::registerHostCallbacks();
  HostCallbacks::freeMagicFishEarned(1);
  EXPECT_EQ(18, user()->getMagicStarNumber());
  EXPECT_EQ(3, posts);
  SettingsStore::shared().reload();
  EXPECT_EQ(18, GameUser().getMagicStarNumber());
  HostCallbacks::setFreeMagicFishHandler(nullptr);
}

}  // namespace
