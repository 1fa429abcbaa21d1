// A buy button of the store prompt: a sprite menu item that knows the product it sells.
#pragma once
#include "nodes/MenuItemSprite.h"

class IAPProductCfg;

class StoreMenuItem : public engine::MenuItemSprite {
 public:
  // No disabled picture.
  static StoreMenuItem* create(engine::Node* normal, engine::Node* selected, Callback callback);
  ~StoreMenuItem() override;

  // Retained; the same one again changes nothing.
  void setProductCfg(IAPProductCfg* cfg);
  IAPProductCfg* getProductCfg() const { return productCfg_; }

 private:
  IAPProductCfg* productCfg_ = nullptr;
};
