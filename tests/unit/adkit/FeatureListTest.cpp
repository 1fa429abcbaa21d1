// Reading the featured-games list into units, and downloading it from the configured server.
#include <gtest/gtest.h>

#include "GameConfig.h"
#include "ZVAdRequestManager.h"
#include "ZVAdRequestManagerDelegate.h"
#include "ZVAdUnit.h"
#include "base/RefArray.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "support/KitTestSupport.h"
#include "support/LocalHttpServer.h"

using namespace engine;
using namespace zorviks;

namespace {

// Checks how ZVAdRequestManager turns the text of a featured-games list into ZVAdUnits, and how it
// fetches that text and reports to its delegate. The parsing tests build JSON with entry and list,
// pass it to unitsFromList and compare the units' ids or members. The download tests serve the
// same kind of text from a local server at this path, point the configuration at it, and pump
// until a RecordingDelegate has an answer.
const char* const kListPath = "/FeaturedGames/Featured-Android.txt";

// Joins the app ids with commas in array order, so one string checks content and order together;
// an empty array gives "". The cast is unchecked, so the array must hold ZVAdUnits.
std::string ids(RefArray* units) {
  std::string s;
  for (RefObject* o : *units) {
    auto* u = static_cast<ZVAdUnit*>(o);
    s += (s.empty() ? "" : ",") + u->getAppID()->getString();
  }
  return s;
}

// The extra text goes in raw after the id, so it must bring its own leading comma, and nothing is
// escaped.
std::string entry(const std::string& id, const std::string& extra = "") {
  return "{\"AppID\":\"" + id + "\"" + extra + "}";
}

// Entries are inserted as raw JSON, which lets a test put in elements that are not objects, such
// as 3 or null.
std::string list(const std::vector<std::string>& entries) {
  std::string s = "{\"FeaturedGames\":[";
  for (size_t i = 0; i < entries.size(); ++i) s += (i ? "," : "") + entries[i];
  return s + "]}";
}

// In the second case b and d move ahead of a, while f, marked front as well but sixth in the list,
// stays behind e. Installed games and the game's own id are dropped, even when marked front.
TEST(FeatureList, KeepsOtherGamesNotInstalledWithFrontEntriesFirst) {
  RecordingKitHost host;
  host.installed = {"inst"};
  host.install();
  const std::string front = ",\"AppType\":\"1\"";
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"own and installed only", list({entry("com.zorvikstudio.fizzlet"), entry("inst")}), ""},
      {"front list in list order",
       list({entry("a"), entry("b", front), entry("c"), entry("d", front), entry("e"), entry("f", front)}),
       "b,d,a,c,e,f"},
      {"skipped elements still count", list({"3", "\"x\"", "null", "[]", "{}", entry("late", front)}), "late"},
      {"front entry that is dropped", list({entry("inst", front), entry("a"), entry("b", front)}), "b,a"},
      {"no app id or a number for it", list({"{\"Name\":\"n\"}", "{\"AppID\":7}", entry("a")}), "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    RefArray* units = ZVAdRequestManager::unitsFromList(c.text.data(), c.text.size(), &error);
    // A list whose entries are all dropped still gives an array, only an empty one; null is kept
    // for text that fails to parse. The assertion also protects ids, which dereferences the
    // pointer.
    ASSERT_NE(nullptr, units);
    EXPECT_EQ(c.expected, ids(units));
  }
}

TEST(FeatureList, OnlyTheFirstEntriesOfALongListAreRead) {
  RecordingKitHost host;
  host.install();
  std::vector<std::string> entries;
  // Ids count from 0 and go 50 past the limit, so the last id kept shows where reading stopped.
  for (size_t i = 0; i < ZVAdRequestManager::kMaxListEntries + 50; ++i)
    entries.push_back(entry("g" + std::to_string(i)));
  std::string text = list(entries);
  RefArray* units = ZVAdRequestManager::unitsFromList(text.data(), text.size(), nullptr);
  ASSERT_NE(nullptr, units);
  ASSERT_EQ(ZVAdRequestManager::kMaxListEntries, units->count());
  // The literal g199 ties this test to a limit of 200 entries and must change along with
  // kMaxListEntries.
  EXPECT_EQ("g199", static_cast<ZVAdUnit*>(units->lastObject())->getAppID()->getString());
}

TEST(FeatureList, PricesGiveCappedRewardsAndOnlyTextsCount) {
  RecordingKitHost host;
  host.install();
  // Points are twice the price once it is capped at 10: "3.5" gives 7, while "25" and "inf" give
  // 10 and 20. Negative and nan prices become 0, bare JSON numbers are ignored, and an oversized
  // icon version stops at the largest int.
  struct Case {
    std::string members;
    float price, points;
    int iconVersion, appType;
  } cases[] = {
      {",\"Price\":\"3.5\"", 3.5f, 7, 0, 0},
      {",\"Price\":\"25\"", 10, 20, 0, 0},
      {",\"Price\":3,\"IconVersion\":2,\"AppType\":1", 0, 0, 0, 0},
      {",\"Price\":\"-4\"", 0, 0, 0, 0},
      {",\"Price\":\"nan\"", 0, 0, 0, 0},
      {",\"Price\":\"inf\",\"IconVersion\":\"99999999999\"", 10, 20, 2147483647, 0},
      {",\"IconVersion\":\"3\",\"AppType\":\"2\"", 0, 0, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    std::string text = list({entry("a", c.members)});
    RefArray* units = ZVAdRequestManager::unitsFromList(text.data(), text.size(), nullptr);
    ASSERT_NE(nullptr, units);
    ASSERT_EQ(1u, units->count());
    auto* u = static_cast<ZVAdUnit*>(units->objectAtIndex(0));
    EXPECT_FLOAT_EQ(c.price, u->getPrice());
    EXPECT_FLOAT_EQ(c.points, u->getPoints());
    EXPECT_EQ(c.iconVersion, u->getIconVersion());
    EXPECT_EQ(c.appType, u->getAppType());
    EXPECT_EQ(kZVAdTypeFeature, u->getAdType());
  }
}

// A name is laid out when the alert opens: one of 200,000 characters must be cut before that, whole
// characters only; texts read back from the stored kit file go through the same setters.
TEST(FeatureList, NamesAndDescriptionsAreCutToWholeCharacters) {
  RecordingKitHost host;
  host.install();
  const size_t max = ZVPointWallUnit::kMaxShownTextLength;
  std::string zh;
  // Each of these characters takes three bytes in UTF-8, so the limit, which counts characters,
  // falls at byte 3 * max in the expected text below.
  for (size_t i = 0; i < 100000; ++i) zh += "\xe4\xb8\x83";  // 七
  const std::string text = list({entry("a", ",\"Name\":\"" + std::string(200000, 'W') + "\",\"NameZh\":\"" + zh + "\""),
                                 entry("b", ",\"Name\":\"" + std::string(max, 'x') + "\"")});
  RefArray* units = ZVAdRequestManager::unitsFromList(text.data(), text.size(), nullptr);
  ASSERT_NE(nullptr, units);
  ASSERT_EQ(2u, units->count());
  auto* cut = static_cast<ZVAdUnit*>(units->objectAtIndex(0));
  EXPECT_EQ(std::string(max, 'W') + "...", cut->getAppNameEn()->getString());
  EXPECT_EQ(zh.substr(0, 3 * max) + "...", cut->getAppNameZh()->getString());
  EXPECT_EQ(std::string(max, 'x'), static_cast<ZVAdUnit*>(units->objectAtIndex(1))->getAppNameEn()->getString())
      << "a name of exactly the limit stays whole";

  ZVAdUnit* stored = ZVAdUnit::create();
  // The two-byte character comes right after the limit, so the result must hold neither of its
  // bytes, just the dots.
  stored->setAppDescriptionEn(RefString::create(std::string(max, 'a') + "\xc3\xa9tail"));
  EXPECT_EQ(std::string(max, 'a') + "...", stored->getAppDescriptionEn()->getString());
}

TEST(FeatureList, TextsThatAreNotTheListFailToParse) {
  // The last text is given its length because it starts with a NUL, which would otherwise end it
  // at once and repeat the empty case.
  for (std::string text :
       {std::string(""), std::string("not json"), std::string("[1,2]"), std::string("{\"Other\":[]}"),
        std::string("{\"FeaturedGames\":{}}"), std::string("{\"FeaturedGames\":["), std::string("\0{}", 3)}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_EQ(nullptr, ZVAdRequestManager::unitsFromList(text.data(), text.size(), &error));
    EXPECT_EQ("Parser Failed", error);
  }
}

// The id becomes part of a file name, so separators, a leading dot, blanks and non-ASCII letters
// give an empty path. 128 characters are accepted and 129 are not.
TEST(FeatureList, IconFileNamesOnlySafeAppIds) {
  RecordingKitHost host;
  host.folder = "/kit";
  host.install();
  struct Case {
    std::string id;
    int version;
    std::string expected;
  } cases[] = {
      {"A", 2, "/kit/A_2.png"},
      {"com.maker.game-2_b", 1, "/kit/com.maker.game-2_b_1.png"},
      {std::string(128, 'a'), 1, "/kit/" + std::string(128, 'a') + "_1.png"},
      {std::string(129, 'a'), 1, ""},
      {"", 1, ""},
      {"..", 1, ""},
      {".hidden", 1, ""},
      {"../etc/x", 1, ""},
      {"a/b", 1, ""},
      {"a\\b", 1, ""},
      {"a b", 1, ""},
      {std::string("a\nb"), 1, ""},
      {"名字", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ZVAdUnit* u = ZVAdUnit::create();
    u->setAppID(RefString::create(c.id));
    u->setIconVersion(c.version);
    EXPECT_EQ(c.expected, u->getIconFile()->getString());
  }
  // A unit that was never given an id must give an empty path too.
  ZVAdUnit* none = ZVAdUnit::create();
  EXPECT_EQ("", none->getIconFile()->getString());
  // The host stays installed, so changing its field is enough; without a folder even a good id has
  // no path.
  host.folder = "";
  ZVAdUnit* noFolder = ZVAdUnit::create();
  noFolder->setAppID(RefString::create("A"));
  EXPECT_EQ("", noFolder->getIconFile()->getString());
}

// Keeps answers as plain strings, so they can be read after the units are gone. Wall-list calls
// are ignored, and answers() counts successes and failures alike, so a wait on it ends either way.
struct RecordingDelegate : ZVAdRequestManagerDelegate {
  std::vector<std::string> failures;
  std::vector<std::string> lists;
  void didLoadFeatureListFailed(const char* error) override { failures.push_back(error); }
  void didLoadFeatureList(RefArray* units) override { lists.push_back(ids(units)); }
  void didLoadWallListFailed(const char*) override {}
  void didLoadWallList(RefArray*) override {}
  size_t answers() const { return failures.size() + lists.size(); }
};

class FeatureListDownload : public testing::Test {
 protected:
  void SetUp() override {
    host.install();
    useFeaturedGamesServer(server.base());
  }
  // The configured address outlives the fixture, so it is cleared before the server member is
  // destroyed.
  void TearDown() override { useFeaturedGamesServer(""); }

  RecordingDelegate load() {
    RecordingDelegate delegate;
    ZVAdRequestManager* manager = ZVAdRequestManager::create();
    manager->setDelegate(&delegate);
    manager->loadFeatureList();
    // On a timeout this records a failure and returns no answers; the caller's check for exactly
    // one answer then stops the test.
    EXPECT_TRUE(pumpUntil([&] { return delegate.answers() > 0; }));
    return delegate;
  }

  RecordingKitHost host;
  LocalHttpServer server;
};

TEST_F(FeatureListDownload, DeliversUnitsOrTheFailure) {
  LocalHttpServer::Route broken;
  broken.status = 500;
  // An empty body with status 200 counts as a parse failure, not a transfer failure. In the last
  // case the id alone has kMaxListBytes characters, so the JSON around it pushes the body over the
  // limit.
  struct Case {
    LocalHttpServer::Route route;
    std::string list;
    std::string failure;
  } cases[] = {
      {{200, list({entry("a"), entry("b")}), 0, 0}, "a,b", ""},
      {{200, "", 0, 0}, "", "Parser Failed"},
      {{200, "<html>", 0, 0}, "", "Parser Failed"},
      {broken, "", "HTTP 500"},
      {{200, list({entry(std::string(ZVAdRequestManager::kMaxListBytes, 'a'))}), 0, 0}, "", "body too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route.body);
    server.set(kListPath, c.route);
    RecordingDelegate d = load();
    ASSERT_EQ(1u, d.answers());
    if (c.failure.empty()) {
      ASSERT_EQ(1u, d.lists.size());
      EXPECT_EQ(c.list, d.lists[0]);
    } else {
      ASSERT_EQ(1u, d.failures.size());
      EXPECT_EQ(c.failure, d.failures[0]);
    }
  }
}

TEST_F(FeatureListDownload, ASecondLoadWhileOneIsUnderWayStartsNothing) {
  LocalHttpServer::Route slow;
  // The delay keeps the first transfer open while the second load is requested.
  slow.delayMs = 300;
  slow.body = list({entry("a")});
  server.set(kListPath, slow);
  RecordingDelegate delegate;
  ZVAdRequestManager* manager = ZVAdRequestManager::create();
  // The manager is still used after the event pumping, so the test holds its own reference until
  // the end.
  manager->retain();
  manager->setDelegate(&delegate);
  manager->loadFeatureList();
  EXPECT_TRUE(manager->isLoading());
  manager->loadFeatureList();
  ASSERT_TRUE(pumpUntil([&] { return delegate.answers() > 0; }));
  EXPECT_FALSE(manager->isLoading());
  // Give a wrongly started second transfer the time to arrive.
  pumpFor(500);
  // Counted at the server, so a second request shows up even if its answer never reached the
  // delegate.
  EXPECT_EQ(1, server.hits(kListPath));
  EXPECT_EQ(1u, delegate.answers());
  manager->release();
}

TEST(FeatureListUrl, FollowsTheConfiguredServer) {
  // The address ends in a slash, yet the joined URL must have just one there.
  useFeaturedGamesServer("http://games.example:8080/");
  EXPECT_EQ("http://games.example:8080/FeaturedGames/Featured-Android.txt",
            ZVAdRequestManager::create()->getFeatureListUrl()->getString());
  useFeaturedGamesServer("");
  EXPECT_EQ("", ZVAdRequestManager::create()->getFeatureListUrl()->getString());
  RecordingDelegate delegate;
  ZVAdRequestManager* manager = ZVAdRequestManager::create();
  manager->setDelegate(&delegate);
  manager->loadFeatureList();
  // Nothing is pumped here: with no server the load must fail within the call itself, with one
  // empty message.
  EXPECT_FALSE(manager->isLoading());
  EXPECT_EQ(std::vector<std::string>{""}, delegate.failures);
}

}  // namespace
