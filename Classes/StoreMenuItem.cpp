// Buy buttons that carry their product.
#include "StoreMenuItem.h"

#include "IAPProductCfg.h"

// Makes menu items that each hold a reference to one product, taken in the setter and given up in
// the destructor, so the product outlives the list it came from.
StoreMenuItem* StoreMenuItem::create(engine::Node* normal, engine::Node* selected, Callback callback) {
  auto* item = new StoreMenuItem();
  if (!item->initWithNormalSprite(normal, selected, nullptr, std::move(callback))) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

StoreMenuItem::~StoreMenuItem() {
  engine::releaseAndClear(productCfg_);
}

void StoreMenuItem::setProductCfg(IAPProductCfg* cfg) {
  if (cfg == productCfg_) return;
  engine::assignRetained(productCfg_, cfg);
}
