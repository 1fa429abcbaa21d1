// The kit controller: display rates, the choice of the featured game, clicks and rewards, saved state.
#include <gtest/gtest.h>

#include <fstream>

#include "DataSource.h"
#include "GameConfig.h"
#include "GameUser.h"
#include "ZVAdAlertBase.h"
#include "ZVAdDate.h"
#include "ZVAdKitHelper.h"
#include "ZVAdRequestManager.h"
#include "ZVAdUnit.h"
#include "ZVKeyedArchiver.h"
#include "ZVNumber.h"
#include "base/RefArray.h"
#include "base/RefDictionary.h"
#include "nodes/MenuItem.h"
#include "nodes/Node.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "services/SettingsStore.h"
#include "support/FileTestSupport.h"
#include "support/KitTestSupport.h"
#include "support/LocalHttpServer.h"

using namespace engine;
using namespace zorviks;

namespace {

// Records what the controller asks it to show instead of animating it.
class RecordingAlert : public ZVAdAlertBase {
 public:
  static RecordingAlert* create() { return createAutoreleased<RecordingAlert>(); }
  Sprite* getBGSprite() override { return Sprite::create(); }
  Size getIconSize() override { return Size(10, 10); }
  Point getIconPosition() override { return Point(); }
  MenuItem* getInstallMenuItem() override { return MenuItem::create(); }
  MenuItem* getCloseMenuItem() override { return MenuItem::create(); }
  Node* getDescriptionNode() override { return Node::create(); }
  // Notes the app id in place of any animation. The controller must have set the unit on the alert
  // before this call, because the id is read from it here.
  void showInNode(Node*) override { shown.push_back(getUnit()->getAppID()->getString()); }
  std::vector<std::string> shown;
};

// The price is half the points, so the default of 6 points goes with a price of 3. The name
// becomes "Name " plus the id, which is the text the event checks look for, as in "Name
// game_Click".
ZVAdUnit* unit(const std::string& id, float points = 6) {
  ZVAdUnit* u = ZVAdUnit::create();
  u->setAppID(RefString::create(id));
  u->setAppNameEn(RefString::create("Name " + id));
  u->setPoints(points);
  u->setPrice(points / 2);
  return u;
}

// Keeps the order of the arguments, which the rotation tests depend on.
RefArray* units(std::initializer_list<ZVAdUnit*> list) {
  RefArray* a = RefArray::create();
  for (ZVAdUnit* u : list) a->addObject(u);
  return a;
}

// Joins the app ids with commas in list order, and an empty list gives "". The cast is unchecked,
// so the list may hold nothing but units.
std::string ids(RefArray* list) {
  std::string s;
  for (RefObject* o : *list) s += (s.empty() ? "" : ",") + static_cast<ZVAdUnit*>(o)->getAppID()->getString();
  return s;
}

class AdKitHelper : public testing::Test {
 protected:
  // The paths come first, since a helper reads its saved state from the writable folder as soon as
  // it is created. The settings are reloaded after their path moves, so values of an earlier test
  // do not carry over. The empty server address keeps these tests off the network until one sets
  // its own.
  void SetUp() override {
    folder = freshFolder("adkit-helper") + "/";
    FileUtils::shared().setWritablePath(folder);
    SettingsStore::shared().setFilePath(folder + "Settings.xml");
    SettingsStore::shared().reload();
    // The starting balance behind the later totals: 10 + 7 = 17, then 17 + 4 = 21.
    DataSource::sharedDataSource()->getGameUser()->setMagicStarNumber(10);
    host.rate = "1";
    host.install();
    // The clock reads the member at each call, so a test moves the kit's time just by assigning to
    // now.
    ZVAdDate::setClock([this] { return now; });
    useFeaturedGamesServer("");
  }
  void TearDown() override {
    // The clock function holds a pointer to this fixture, so it has to be taken out before the
    // fixture is destroyed.
    ZVAdDate::setClock(nullptr);
    useFeaturedGamesServer("");
  }
  // Hands the list over through the same callback a finished download uses. That also stamps the
  // list's date with the current clock, which the saved-state test reads back.
  ZVAdKitHelper* helperWith(RefArray* list) {
    ZVAdKitHelper* h = ZVAdKitHelper::create();
    h->didLoadFeatureList(list);
    return h;
  }
  // The app id shown, or "" when nothing was.
  std::string show(ZVAdKitHelper* h, bool onRequest = false) {
    // A new alert for each call, so the record holds nothing from earlier calls and its first
    // entry is the game of this one.
    RecordingAlert* alert = RecordingAlert::create();
    bool shown = h->showFeatureAlert(alert, Node::create(), onRequest);
    // The return value and the alert must agree: true exactly when a game was handed to the alert.
    EXPECT_EQ(shown, !alert->shown.empty());
    return shown ? alert->shown[0] : "";
  }

  std::string folder;
  RecordingKitHost host;
  int now = 1700000000;
};

// The whole text has to be 1, 2 or 3. A leading space, a word or a number outside that range gives
// rate 0, and rate 0 shows nothing even on request.
TEST_F(AdKitHelper, DisplayRateComesFromTheOnlineValue) {
  struct Case {
    std::string text;
    int rate;
  } cases[] = {{"", 0}, {"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 0}, {" 2", 0}, {"two", 0}};
  for (const Case& c : cases) {
    host.rate = c.text;
    ZVAdKitHelper* h = helperWith(units({unit("a")}));
    EXPECT_EQ(c.rate, h->getFeatureAlertDisplayRate()) << c.text;
    if (c.rate == 0) {
      EXPECT_EQ("", show(h));
      EXPECT_EQ("", show(h, true));
    }
  }
}

// Each limit is the last second at which an alert is still held back: 3599 is one short of an hour
// for rate 2, and 86399 one short of a day for rate 3.
TEST_F(AdKitHelper, TimedRatesWaitAfterTheLastAlertUnlessAsked) {
  struct Case {
    const char* rate;
    int limit;
  } cases[] = {{"2", 3599}, {"3", 86399}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    host.rate = c.rate;
    ZVAdKitHelper* h = helperWith(units({unit("a"), unit("b"), unit("c")}));
    // The clock runs on from one case to the next, so the times are taken relative to this start.
    int start = now;
    EXPECT_EQ("a", show(h));
    now = start + c.limit;
    EXPECT_EQ("", show(h));
    // A request ignores the wait but still starts a new one, and it moves the rotation on to b.
    EXPECT_EQ("b", show(h, true));
    // A full hour or day after a, but just one second after b. Nothing may show, because the wait
    // counts from the latest alert, whichever way it was asked for.
    now += 1;
    EXPECT_EQ("", show(h));
    // One full period after b. For rate 2, b was shown at start + 3599 and this is start + 7199,
    // so 3600 seconds have passed and c is due.
    now = start + c.limit + c.limit + 1;
    EXPECT_EQ("c", show(h));
  }
  // Rate 1 has no wait: two alerts in the same second both show, and a list with one game comes
  // round to it again.
  host.rate = "1";
  ZVAdKitHelper* h = helperWith(units({unit("a")}));
  EXPECT_EQ("a", show(h));
  EXPECT_EQ("a", show(h));
}

// A game worth no points is skipped on request, since the player is asking for fish, but it stays
// in the list. The next unasked alert wraps past the end and shows it.
TEST_F(AdKitHelper, OnRequestPassesOverGamesWithoutPoints) {
  ZVAdKitHelper* h = helperWith(units({unit("zero", 0), unit("paid", 7)}));
  EXPECT_EQ("paid", show(h, true));
  EXPECT_EQ("zero,paid", ids(h->getFeatureUnitList()));
  EXPECT_EQ("zero", show(h));
}

TEST_F(AdKitHelper, InstalledOwnAndRewardedGamesAreDroppedWhileWalking) {
  host.installed = {"first"};
  ZVAdKitHelper* h = helperWith(units({unit("first"), unit("second"), unit("third")}));
  EXPECT_EQ("second", show(h));
  // The installed game met on the way is removed from the list itself, not just skipped.
  EXPECT_EQ("second,third", ids(h->getFeatureUnitList()));
  // The index is 2 while two games are left, so the next walk starts again at the front. That is
  // why second appears twice running, leaving index 1, before third gets its turn.
  EXPECT_EQ(2, h->getFeatureGameIndex());
  EXPECT_EQ("second", show(h));
  EXPECT_EQ(1, h->getFeatureGameIndex());
  EXPECT_EQ("third", show(h));

  // Both entries have to go: one is the app's own id, the other is still marked as installed from
  // above. A walk that drops everything must end, show nothing and leave the index at 0.
  h = helperWith(units({unit("com.zorvikstudio.fizzlet"), unit("first")}));
  EXPECT_EQ("", show(h));
  EXPECT_EQ(0u, h->getFeatureUnitList()->count());
  EXPECT_EQ(0, h->getFeatureGameIndex());
  // Finding a game installed pays nothing by itself. No message appears, because neither game had
  // been clicked.
  EXPECT_EQ(std::vector<std::string>{}, host.alerts);
}

TEST_F(AdKitHelper, AnInstallIsPaidOnceAndNeverShownAgain) {
  ZVAdKitHelper* h = helperWith(units({unit("game", 7), unit("other", 0)}));
  EXPECT_EQ("game", show(h));
  EXPECT_EQ("ZVAdKitFeatured:Name game_Display", host.events.back());
  // The click is what makes a later install payable. It is remembered until check() finds the game
  // installed.
  h->clickedToInstallAdUnit(kZVAdTypeFeature, static_cast<ZVAdUnit*>(h->getFeatureUnitList()->objectAtIndex(0)));
  EXPECT_EQ("ZVAdKitFeatured:Name game_Click", host.events.back());
  // The game is not installed yet, so this check must leave the click waiting and pay nothing.
  h->check();
  EXPECT_EQ(1u, h->getClickedUnits()->count());
  // Pressed but not installed yet: it comes round again.
  EXPECT_EQ("other", show(h));
  EXPECT_EQ("game", show(h));
  host.installed.insert("game");
  // The first check pays and removes the click. The second finds no click left, so the balance
  // rises once, from 10 to 17, and a single message is recorded.
  h->check();
  h->check();
  EXPECT_EQ(17, DataSource::sharedDataSource()->getGameUser()->getMagicStarNumber());
  EXPECT_EQ(std::vector<std::string>{"Congratulations|You got 7 free Magic Fish.|OK"}, host.alerts);
  EXPECT_EQ("ZVAdKitFeatured:Name game_Install", host.events.back());
  EXPECT_EQ(0u, h->getClickedUnits()->count());
  // This is a new unit with the default 6 points, so the match is made on the app id and not on
  // the object or its points.
  EXPECT_TRUE(h->isGetReward(unit("game")));
  // The reward was saved with the kit's state.
  EXPECT_TRUE(FileUtils::shared().isFileExist(ZVAdKitHelper::dataFilePath()));
  // The game is uninstalled again, so from here on it is the reward record alone that keeps it out
  // of the list.
  host.installed.clear();
  EXPECT_EQ("other", show(h));
  EXPECT_EQ("other", show(h));
  EXPECT_EQ("other", ids(h->getFeatureUnitList()));
  // Clicking and installing a rewarded game once more must not pay a second time: the balance
  // stays at 17.
  h->clickedToInstallAdUnit(kZVAdTypeFeature, unit("game", 7));
  host.installed.insert("game");
  h->check();
  EXPECT_EQ(17, DataSource::sharedDataSource()->getGameUser()->getMagicStarNumber());
  // Games from the wall are paid in the same way, but their events carry the wall's prefix. The ad
  // type given with the click decides it, and it is still known at the install.
  h->clickedToInstallAdUnit(kZVAdTypePointWall, unit("wall", 4));
  EXPECT_EQ("ZVAdKitPointWall:Name wall_Click", host.events.back());
  host.installed.insert("wall");
  h->check();
  EXPECT_EQ("ZVAdKitPointWall:Name wall_Install", host.events.back());
  EXPECT_EQ(21, DataSource::sharedDataSource()->getGameUser()->getMagicStarNumber());
}

TEST_F(AdKitHelper, SavedStateComesBackAfterARestart) {
  ZVAdKitHelper* h = helperWith(units({unit("a"), unit("b"), unit("c")}));
  h->getWallUnitList()->addObject(unit("wall"));
  // Separates the two saved dates: the list was loaded 50 seconds before the alert is shown, so a
  // mix-up between them would be noticed.
  now += 50;
  show(h);
  // A unit of its own, with values that differ from b in the list, so the check below shows that
  // the clicked unit's own fields were stored.
  ZVAdUnit* clicked = unit("b", 9);
  clicked->setAppUrl(RefString::create("http://store/b"));
  clicked->setIconVersion(4);
  h->clickedToInstallAdUnit(kZVAdTypePointWall, clicked);
  h->getRewardedUnitIDs()->addObject(RefString::create("old"));
  h->save();

  // A second helper stands in for the restart. It shares no objects with h, so what it holds came
  // from the file.
  ZVAdKitHelper* r = ZVAdKitHelper::create();
  EXPECT_EQ("a,b,c", ids(r->getFeatureUnitList()));
  EXPECT_EQ("wall", ids(r->getWallUnitList()));
  // One alert was shown before saving, so the rotation goes on with the second game.
  EXPECT_EQ(1, r->getFeatureGameIndex());
  ASSERT_NE(nullptr, r->getUpdateFeatureListDate());
  EXPECT_EQ(now - 50, r->getUpdateFeatureListDate()->getSeconds());
  ASSERT_NE(nullptr, r->getShowFeatureAlertDate());
  EXPECT_EQ(now, r->getShowFeatureAlertDate()->getSeconds());
  ASSERT_EQ(1u, r->getRewardedUnitIDs()->count());
  EXPECT_TRUE(r->isGetReward(unit("old")));
  // Clicked units are stored under their app id. The checked cast also shows that the entry comes
  // back as a unit and not as a plain dictionary.
  auto* b = dynamic_cast<ZVAdUnit*>(r->getClickedUnits()->objectForKey("b"));
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(kZVAdTypePointWall, b->getAdType());
  EXPECT_FLOAT_EQ(9, b->getPoints());
  EXPECT_EQ(4, b->getIconVersion());
  EXPECT_EQ("http://store/b", b->getAppUrl()->getString());
  EXPECT_EQ("Name b", b->getAppNameEn()->getString());
}

TEST_F(AdKitHelper, DamagedForeignOrWronglyKeyedFilesGiveTheEmptyState) {
  // Valid content with one game in it. If the file written with another key were accepted, the
  // list would have one entry instead of none.
  RefDictionary* data = RefDictionary::create();
  data->setObject(units({unit("a")}), "featureUnitList");
  std::string path = ZVAdKitHelper::dataFilePath();
  struct Case {
    const char* name;
    std::function<void()> write;
  } cases[] = {
      {"garbage", [&] { std::ofstream(path) << "\x01\x02not a file"; }},
      {"other key",
       [&] {
         ZVKeyedArchiver::archiveDictionarytoFile(data, RefString::create("another-key-123456"),
                                                  RefString::create(path));
       }},
      {"foreign property list",
       [&] {
         // Well-formed XML that is not an archive of the kit, so being readable as a property list
         // is not enough.
         std::ofstream(path) << "<?xml version=\"1.0\"?><plist><dict><key>x</key><string>y</string></dict></plist>";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each writer replaces the same state file, and the helper created next has to start empty
    // instead of failing.
    c.write();
    ZVAdKitHelper* h = ZVAdKitHelper::create();
    EXPECT_EQ(0u, h->getFeatureUnitList()->count());
    EXPECT_EQ(0u, h->getClickedUnits()->count());
    EXPECT_EQ(nullptr, h->getUpdateFeatureListDate());
    EXPECT_EQ(0, h->getFeatureGameIndex());
  }
}

TEST_F(AdKitHelper, TheListIsFetchedOnceADayAndAFutureDateCountsAsFresh) {
  LocalHttpServer server;
  const char* path = "/FeaturedGames/Featured-Android.txt";
  server.set(path, "{\"FeaturedGames\":[{\"AppID\":\"new\",\"Price\":\"2\"}]}");
  useFeaturedGamesServer(server.base());

  ZVAdKitHelper* h = ZVAdKitHelper::create();
  // Keeps the helper alive while the pumping below runs; the release at the end of the test
  // balances it.
  h->retain();
  EXPECT_EQ("", show(h));  // an empty list asks for the download
  ASSERT_TRUE(pumpUntil([&] { return h->getFeatureUnitList()->count() == 1; }));
  EXPECT_EQ(1, server.hits(path));
  int fetched = now;
  EXPECT_EQ(fetched, h->getUpdateFeatureListDate()->getSeconds());

  // A download that finishes while the list is not empty replaces it and starts it over.
  show(h);
  // The clock has not moved since the download, so the list's date is still the fetched second and
  // the day is counted from there.
  h->didLoadFeatureList(units({unit("x"), unit("y")}));
  EXPECT_EQ(0, h->getFeatureGameIndex());
  EXPECT_EQ("x,y", ids(h->getFeatureUnitList()));

  // The first time lies before the download, as after the clock was turned back, and the second is
  // one second short of a day. Both count as fresh.
  for (int at : {fetched - 5000, fetched + 86399}) {
    now = at;
    h->prepareFeatureGames();
    // Leaves time for a wrongly started request to reach the server, otherwise the hit count below
    // would prove nothing.
    pumpFor(100);
  }
  EXPECT_EQ(1, server.hits(path));
  // The list is stale from exactly 86400 seconds on.
  now = fetched + 86400;
  h->prepareFeatureGames();
  // Waits for the end of loading as well as the hit, since the server can count a request before
  // its answer has been handled.
  ASSERT_TRUE(pumpUntil([&] { return server.hits(path) == 2 && !h->getRequestManager()->isLoading(); }));
  EXPECT_EQ("new", ids(h->getFeatureUnitList()));

  // A failed download keeps the list.
  server.set(path, "broken");
  now += 86400;
  h->prepareFeatureGames();
  ASSERT_TRUE(pumpUntil([&] { return server.hits(path) == 3 && !h->getRequestManager()->isLoading(); }));
  EXPECT_EQ("new", ids(h->getFeatureUnitList()));
  h->release();
}

}  // namespace

TEST_F(AdKitHelper, LeftoversOfKilledWritesAreGoneAtTheNextStartAndTheStateIsKept) {
  host.folder = folder + "icons";
  // The folder must exist first, because the file streams below do not create directories.
  ASSERT_TRUE(FileUtils::shared().createDirectory(host.folder));
  ZVAdKitHelper* h = helperWith(units({unit("a")}));
  h->save();
  const std::string data = ZVAdKitHelper::dataFilePath();
  // Names a killed write leaves behind: the full target name, then ".tmp-" and six letters or
  // digits, beside the state file and in the icon folder.
  const std::vector<std::string> leftovers = {data + ".tmp-Ab12Cd", host.folder + "/a_1.png.tmp-x9Y8z7",
                                              host.folder + "/b_3.png.tmp-000000"};
  // Near misses that must survive: a finished icon, a stranger's file with one character after the
  // dash, and one with five instead of six.
  const std::vector<std::string> kept = {host.folder + "/a_1.png", folder + "notes.tmp-1",
                                         host.folder + "/x.tmp-12345"};
  for (const std::string& f : leftovers) std::ofstream(f) << "half";
  for (const std::string& f : kept) std::ofstream(f) << "mine";

  // Creating the helper does the cleaning, and it must still read the real state file next to the
  // leftovers.
  ZVAdKitHelper* restarted = ZVAdKitHelper::create();
  EXPECT_EQ("a", ids(restarted->getFeatureUnitList()));
  for (const std::string& f : leftovers) EXPECT_NE(access(f.c_str(), F_OK), 0) << f;
  for (const std::string& f : kept) EXPECT_EQ(access(f.c_str(), F_OK), 0) << f;
}

TEST_F(AdKitHelper, AFailureAtAnyStepOfSavingTheStateOrAnIconLeavesTheOldFileWhole) {
  // The same key and path the helper uses, so a new helper can read what the test writes directly.
  RefString* key = RefString::create(GameConfig::shared().getAdKitDataKey());
  RefString* path = RefString::create(ZVAdKitHelper::dataFilePath());
  int index = 1;
  auto archive = [&](int value) {
    RefDictionary* data = RefDictionary::create();
    data->setObject(units({unit("a")}), "featureUnitList");
    data->setObject(ZVNumber::create(value), "featureGameIndex");
    return ZVKeyedArchiver::archiveDictionarytoFile(data, key, path);
  };
  ASSERT_TRUE(archive(index));
  // Each try writes the next number and a failed one takes it back, so index always equals what
  // the file should hold. Starting from 1, a failed write of 2 must leave 1 readable; a write that
  // succeeds keeps its number for the check after the loop.
  testing_support::failEveryStepOf([&] { return archive(++index); },
                                   [&](bool saved) {
                                     EXPECT_FALSE(saved) << "a failed write is reported";
                                     --index;
                                     ZVAdKitHelper* r = ZVAdKitHelper::create();
                                     EXPECT_EQ(index, r->getFeatureGameIndex()) << "the old state reads back";
                                     EXPECT_EQ("a", ids(r->getFeatureUnitList()));
                                   });
  EXPECT_EQ(index, ZVAdKitHelper::create()->getFeatureGameIndex());

  // A cached icon: the picture that was there stays readable.
  host.folder = folder + "icons";
  ASSERT_TRUE(FileUtils::shared().createDirectory(host.folder));
  // The path is built from the host's folder, so it is asked for after the folder is set.
  const std::string icon = unit("a")->getIconFile()->getString();
  // All 64 bytes of the 4 by 4 picture have the same value. Colour equal to alpha is valid
  // premultiplied data, and one byte is enough to tell the pictures apart.
  auto picture = [](uint8_t shade) {
    return Image::createWithPremultipliedRGBA(4, 4, std::vector<uint8_t>(4 * 4 * 4, shade));
  };
  uint8_t shade = 10;
  ASSERT_TRUE(picture(shade)->saveToPNG(icon));
  // The same counting as for the state: a failed save steps the shade back, so it names the
  // picture that should still be on disk.
  testing_support::failEveryStepOf([&] { return picture(++shade)->saveToPNG(icon); },
                                   [&](bool saved) {
                                     EXPECT_FALSE(saved);
                                     --shade;
                                     Image* old = Image::createWithFile(icon);
                                     ASSERT_NE(nullptr, old);
                                     EXPECT_EQ(shade, old->getPixels()[0]);
                                   });
  EXPECT_EQ(shade, Image::createWithFile(icon)->getPixels()[0]);
}
