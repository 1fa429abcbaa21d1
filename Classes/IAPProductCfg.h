// One product of the catalogue: the id the billing service knows, the shown price and the fish it grants.
#pragma once
#include "base/RefObject.h"

namespace engine {
class RefString;
}

class IAPProductCfg : public engine::RefObject {
 public:
  // Null id, null price, reward 0.
  static IAPProductCfg* create();
  ~IAPProductCfg() override;
  bool init() { return true; }

  // Retained; null allowed.
  void setProductID(engine::RefString* productId);
  // A new text; null becomes "".
  void setProductID(const char* productId);
  engine::RefString* getProductID() const { return productID_; }
  void setPrice(engine::RefString* price);
  void setPrice(const char* price);
  engine::RefString* getPrice() const { return price_; }
  void setReward(int reward) { reward_ = reward; }
  int getReward() const { return reward_; }

 private:
  engine::RefString* productID_ = nullptr;
  engine::RefString* price_ = nullptr;
  int reward_ = 0;
};
