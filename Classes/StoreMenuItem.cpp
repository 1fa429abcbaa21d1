// Buy buttons that carry their product.
#include "StoreMenuItem.h"

#include "IAPProductCfg.h"

// Makes buy buttons that hold a counted reference to their product, taken in setProductCfg and
// given back in the destructor.
StoreMenuItem* StoreMenuItem::create(engine::Node* normal, engine::Node* selected, Callback callback) {
  return engine::createInitialised<StoreMenuItem>(&StoreMenuItem::initWithNormalSprite, normal, selected, nullptr,
                                                  std::move(callback));
}

StoreMenuItem::~StoreMenuItem() {
  engine::releaseAndClear(productCfg_);
}

void StoreMenuItem::setProductCfg(IAPProductCfg* cfg) {
  // Skips needless reference changes when the product stays the same.
  if (cfg == productCfg_) return;
  engine::assignRetained(productCfg_, cfg);
}
