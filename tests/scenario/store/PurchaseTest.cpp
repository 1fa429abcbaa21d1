// The catalogue per channel and the handling of the host's purchase answers, without a host (channel 0).
#include <string>
#include <vector>

#include "GameConfig.h"
#include "HostCallbacks.h"
#include "IAPCallback.h"
#include "IAPHelper.h"
#include "IAPProductCfg.h"
#include "NotificationNames.h"
#include "StoreMenuItem.h"
#include "base/RefArray.h"
#include "nodes/Sprite.h"
#include "services/NotificationCenter.h"
#include "support/StoreFixture.h"

using namespace engine;

namespace store_test {
namespace {

// Checks the store's product lists, the reference counts behind product fields, id lookup and the
// crediting of purchase reports. Products are flattened into plain rows by listed(), so whole
// lists compare by value and in order. Reports enter through IAPCallback, directly or by way of
// HostCallbacks once registered. Their effect is read in up to three places: the user's star
// number, the count of success notifications the fixture observes, and a record reloaded from the
// settings.
struct Expected {
  std::string id;
  std::string price;
  int reward;
};

// The casts are unchecked and id and price are dereferenced, so the array must be non-null and
// hold only products with both set. A channel without products therefore has to yield an empty
// array, not null.
std::vector<Expected> listed(RefArray* products) {
  std::vector<Expected> out;
  for (RefObject* o : *products) {
    auto* cfg = static_cast<IAPProductCfg*>(o);
    out.push_back({cfg->getProductID()->getString(), cfg->getPrice()->getString(), cfg->getReward()});
  }
  return out;
}

// Comparing two vectors of rows needs this, and it is found through the namespace of Expected, so
// keep the two together.
bool operator==(const Expected& a, const Expected& b) {
  return a.id == b.id && a.price == b.price && a.reward == b.reward;
}

class PurchaseTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // The lambda captures this fixture, so the registration must not outlive the test.
    NotificationCenter::shared().addObserver(
        &observer_, [this](RefObject*) { ++notices; }, kNotificationIAPPurchaseSuccess);
  }
  void TearDown() override {
    // The notification center is shared between tests; a registration left here would call into a
    // destroyed fixture on the next success.
    NotificationCenter::shared().removeAllObservers(&observer_);
    StoreFixture::TearDown();
  }
  int notices = 0;

 private:
  // Serves only as the key under which the observer is added and removed.
  RefObject observer_;
};

TEST_F(PurchaseTest, CataloguePerChannel) {
  const std::vector<std::string>& paycodes = GameConfig::shared().getMMPaycodes();
  // Fatal on purpose: the rows below index entries 0 to 4, which would read out of bounds in a
  // shorter list.
  ASSERT_EQ(5u, paycodes.size());
  const std::vector<Expected> googlePlay = {
      {"com.zorvikstudio.fizzlet.magicfish6", "$0.99", 6},
      {"com.zorvikstudio.fizzlet.magicfish35", "$4.99", 35},
      {"com.zorvikstudio.fizzlet.magicfish80", "$9.99", 80},
      {"com.zorvikstudio.fizzlet.magicfish180", "$19.99", 180},
      {"com.zorvikstudio.fizzlet.magicfish600", "$49.99", 600},
  };
  const std::vector<Expected> mm = {
      {paycodes[0], "¥1.99", 6},    {paycodes[1], "¥3.99", 15},   {paycodes[2], "¥9.99", 50},
      {paycodes[3], "¥19.99", 120}, {paycodes[4], "¥29.99", 200},
  };
  struct Case {
    int channel;
    std::vector<Expected> products;
  };
  // Channels 1, 6 and -1 stand for those without a catalogue and must give an empty list, with no
  // fallback to another channel's products.
  const Case cases[] = {{0, googlePlay}, {4, mm}, {1, {}}, {6, {}}, {-1, {}}};
  for (const Case& c : cases) EXPECT_EQ(c.products, listed(IAPHelper::productCfgsForChannel(c.channel))) << c.channel;
  // Without a host the channel is 0: the shared catalogue is Google Play's.
  EXPECT_EQ(googlePlay, listed(IAPHelper::sharedIAPHelper()->getAllProductCfgs()));
}

TEST_F(PurchaseTest, ProductsAndBuyButtonsHoldTheirValues) {
  IAPProductCfg* cfg = IAPProductCfg::create();
  EXPECT_EQ(nullptr, cfg->getProductID());
  EXPECT_EQ(nullptr, cfg->getPrice());
  EXPECT_EQ(0, cfg->getReward());
  // The cast selects the text overload. Null text becomes an empty string object, unlike the null
  // pointer of a fresh product.
  cfg->setProductID(static_cast<const char*>(nullptr));
  cfg->setPrice(static_cast<const char*>(nullptr));
  ASSERT_NE(nullptr, cfg->getProductID());
  EXPECT_EQ("", cfg->getProductID()->getString());
  EXPECT_EQ("", cfg->getPrice()->getString());
  RefString* price = RefString::create("$1");
  // Counts are compared with this starting value, so the test does not depend on how many
  // references creation itself leaves.
  const unsigned held = price->getReferenceCount();
  cfg->setPrice(price);
  // Setting the same object again must neither leak a reference nor drop the one held: the count
  // stays at held + 1.
  cfg->setPrice(price);
  EXPECT_EQ(held + 1, price->getReferenceCount());
  // A null object, unlike null text, clears the field and gives its reference back.
  cfg->setPrice(static_cast<RefString*>(nullptr));
  EXPECT_EQ(nullptr, cfg->getPrice());
  EXPECT_EQ(held, price->getReferenceCount());

  StoreMenuItem* item = StoreMenuItem::create(Sprite::create(), Sprite::create(), nullptr);
  ASSERT_NE(nullptr, item);
  const unsigned before = cfg->getReferenceCount();
  item->setProductCfg(cfg);
  item->setProductCfg(cfg);
  EXPECT_EQ(before + 1, cfg->getReferenceCount());
  EXPECT_EQ(cfg, item->getProductCfg());
  // Clearing the button's product must return the count to its value before the first set.
  item->setProductCfg(nullptr);
  EXPECT_EQ(before, cfg->getReferenceCount());
}

TEST_F(PurchaseTest, LookupIsExact) {
  IAPHelper* helper = IAPHelper::sharedIAPHelper();
  ASSERT_NE(nullptr, helper->getProductCfg("com.zorvikstudio.fizzlet.magicfish35"));
  EXPECT_EQ(35, helper->getProductCfg("com.zorvikstudio.fizzlet.magicfish35")->getReward());
  // Covers a shortened id, one with an extra character, a different case, empty text and null. The
  // message replaces null because it cannot be streamed as text.
  for (const char* id : {"com.zorvikstudio.fizzlet.magicfish", "com.zorvikstudio.fizzlet.magicfish35x",
                         "COM.ZORVIKSTUDIO.FIZZLET.MAGICFISH35", "", static_cast<const char*>(nullptr)})
    EXPECT_EQ(nullptr, helper->getProductCfg(id)) << (id ? id : "(null)");
}

TEST_F(PurchaseTest, SuccessReportsGrantOnlyCatalogueProducts) {
  // A local copy, since the case table keeps its c_str() pointer until the loop ends.
  const std::string mmPaycode = GameConfig::shared().getMMPaycodes().at(1);
  struct Case {
    const char* name;
    std::vector<const char*> reports;
    int gained;
    int notices;
  };
  const Case cases[] = {
      {"35 fish", {"com.zorvikstudio.fizzlet.magicfish35"}, 35, 1},
      {"same product twice", {"com.zorvikstudio.fizzlet.magicfish35", "com.zorvikstudio.fizzlet.magicfish35"}, 70, 2},
      {"two products", {"com.zorvikstudio.fizzlet.magicfish6", "com.zorvikstudio.fizzlet.magicfish600"}, 606, 2},
      {"other channel's paycode", {mmPaycode.c_str()}, 0, 0},
      {"prefix of an id", {"com.zorvikstudio.fizzlet.magicfish"}, 0, 0},
      {"empty id", {""}, 0, 0},
      {"null id", {nullptr}, 0, 0},
  };
  for (const Case& c : cases) {
    user()->setMagicStarNumber(10);
    // Saving the reset value puts 10 on disk too, so a case that grants nothing is not compared
    // with the previous case's stored total.
    DataSource::saveDataSource();
    notices = 0;
    // Repeated reports are not merged: 35 twice takes 10 to 80 and posts two notifications.
    for (const char* id : c.reports) IAPCallback::didPurchaseProduct(id);
    EXPECT_EQ(10 + c.gained, user()->getMagicStarNumber()) << c.name;
    EXPECT_EQ(c.notices, notices) << c.name;
    // What reached the settings file: a record read back from disk.
    SettingsStore::shared().reload();
    // Built after the reload, so it shows whether the grant was saved and not just held in memory.
    GameUser stored;
    EXPECT_EQ(10 + c.gained, stored.getMagicStarNumber()) << c.name;
  }
}

TEST_F(PurchaseTest, FailureGrantsNothing) {
  IAPCallback::didPurchaseFailed("com.zorvikstudio.fizzlet.magicfish35");
  IAPCallback::didPurchaseFailed(nullptr);
  IAPHelper::sharedIAPHelper()->purchaseProduct(nullptr);
  // Relies on the fixture starting the user at 10.
  EXPECT_EQ(10, user()->getMagicStarNumber());
  EXPECT_EQ(0, notices);
}

TEST_F(PurchaseTest, BridgeAnswersReachTheCallbackOnceRegistered) {
  IAPCallback::registerHostCallbacks();
  HostCallbacks::purchaseSucceeded("com.zorvikstudio.fizzlet.magicfish80");
  HostCallbacks::purchaseFailed("com.zorvikstudio.fizzlet.magicfish6");
  // 10 + 80 = 90; had the failed purchase counted as well, the total would be 96.
  EXPECT_EQ(90, user()->getMagicStarNumber());
  EXPECT_EQ(1, notices);
  const std::vector<std::string> ids = HostCallbacks::productIds();
  // Must stop the test on a wrong size, because front() and back() are undefined on an empty
  // vector.
  ASSERT_EQ(5u, ids.size());
  EXPECT_EQ("com.zorvikstudio.fizzlet.magicfish6", ids.front());
  EXPECT_EQ("com.zorvikstudio.fizzlet.magicfish600", ids.back());
}

}  // namespace
}  // namespace store_test
