// The catalogue per channel and the purchase request.
#include "IAPHelper.h"

#include <string>
#include <vector>

#include "GameConfig.h"
#include "HostBridge.h"
#include "HostCallbacks.h"
#include "IAPProductCfg.h"
#include "base/Log.h"
#include "base/RefArray.h"
#include "base/RefString.h"

using engine::RefArray;
using engine::RefString;

namespace {

// Builds the catalogue for the host's channel by pairing ids with price and reward rows by
// position, then answers lookups from it. The shared helper is made on first use and also installs
// the source through which the host asks for the product ids. Purchase requests leave through
// purchaseProduct, while their outcomes come back through the handlers that IAPCallback installs.
struct Product {
  const char* price;
  int reward;
};

const char* const kGooglePlayIds[] = {
    "com.zorvikstudio.fizzlet.magicfish6",   "com.zorvikstudio.fizzlet.magicfish35",
    "com.zorvikstudio.fizzlet.magicfish80",  "com.zorvikstudio.fizzlet.magicfish180",
    "com.zorvikstudio.fizzlet.magicfish600",
};
// Row i belongs to entry i of kGooglePlayIds, so both tables must keep the same order and length.
const Product kGooglePlay[] = {{"$0.99", 6}, {"$4.99", 35}, {"$9.99", 80}, {"$19.99", 180}, {"$49.99", 600}};
const Product kMM[] = {{"¥1.99", 6}, {"¥3.99", 15}, {"¥9.99", 50}, {"¥19.99", 120}, {"¥29.99", 200}};

void addProduct(RefArray* array, const std::string& id, const Product& product) {
  IAPProductCfg* cfg = IAPProductCfg::create();
  cfg->setProductID(id.c_str());
  cfg->setPrice(product.price);
  cfg->setReward(product.reward);
  array->addObject(cfg);
}

}  // namespace

RefArray* IAPHelper::productCfgsForChannel(int channel) {
  RefArray* array = RefArray::createWithCapacity(5);
  if (channel == kChannelGooglePlay) {
    for (int i = 0; i < 5; ++i) addProduct(array, kGooglePlayIds[i], kGooglePlay[i]);
  } else if (channel == kChannelMM) {
    const std::vector<std::string>& paycodes = GameConfig::shared().getMMPaycodes();
    // A paycode missing from the configuration would sell nothing the billing knows: leave it out.
    if (paycodes.size() < 5) engine::logWarning("IAPHelper: %zu of 5 MM paycodes configured", paycodes.size());
    // An empty paycode is skipped without shifting the rest: with the second one blank, the third
    // still gets the ¥9.99 row with 50 fish.
    for (size_t i = 0; i < 5 && i < paycodes.size(); ++i)
      if (!paycodes[i].empty()) addProduct(array, paycodes[i], kMM[i]);
  }
  return array;
}

IAPHelper::IAPHelper() {
  productCfgs_ = productCfgsForChannel(getChannel());
  // The array comes autoreleased; this reference keeps it alive until the destructor gives it
  // back.
  productCfgs_->retain();
}

IAPHelper::~IAPHelper() {
  engine::releaseAndClear(productCfgs_);
}

IAPHelper* IAPHelper::sharedIAPHelper() {
  static IAPHelper* shared = [] {
    // The installed source calls sharedIAPHelper itself, so it must not run until this initialiser
    // has finished.
    registerHostCallbacks();
    return new IAPHelper();
  }();
  return shared;
}

void IAPHelper::registerHostCallbacks() {
  HostCallbacks::setProductIdsSource([] {
    std::vector<std::string> ids;
    for (engine::RefObject* object : *sharedIAPHelper()->getAllProductCfgs()) {
      auto* cfg = static_cast<IAPProductCfg*>(object);
      // A product without an id gives an empty string, so the list keeps the catalogue's
      // positions.
      ids.push_back(cfg->getProductID() ? cfg->getProductID()->getString() : std::string());
    }
    return ids;
  });
}

IAPProductCfg* IAPHelper::getProductCfg(const char* productId) const {
  if (!productId) return nullptr;
  for (engine::RefObject* object : *productCfgs_) {
    auto* cfg = static_cast<IAPProductCfg*>(object);
    if (cfg->getProductID() && cfg->getProductID()->getString() == productId) return cfg;
  }
  return nullptr;
}

void IAPHelper::purchaseProduct(const char* productId) {
  if (!productId) {
    HostCallbacks::purchaseFailed(std::string());
    return;
  }
  jniPurchaseProduct(productId);
}
