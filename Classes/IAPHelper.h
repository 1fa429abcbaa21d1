// The product catalogue of the distribution channel, and the purchase request to the host's billing.
#pragma once
#include "base/RefObject.h"

namespace engine {
class RefArray;
}
class IAPProductCfg;

class IAPHelper : public engine::RefObject {
 public:
  static constexpr int kChannelGooglePlay = 0;
  static constexpr int kChannelMM = 4;

  // Made on first use with the channel the host reports then; never destroyed. Also installs the
  // host handlers (see registerHostCallbacks).
  static IAPHelper* sharedIAPHelper();
  // Points the bridge's catalogue query at this catalogue (IAPCallback takes the purchase answers).
  // Safe to call any number of times; the launch calls it before the splash asks for prices.
  static void registerHostCallbacks();
  // A new catalogue (autoreleased) for a channel: Google Play on 0, MM paycodes on 4, else empty.
  static engine::RefArray* productCfgsForChannel(int channel);

  ~IAPHelper() override;

  // In catalogue order.
  engine::RefArray* getAllProductCfgs() const { return productCfgs_; }
  // The first product whose id equals the text exactly; null for null or no match.
  IAPProductCfg* getProductCfg(const char* productId) const;
  // Hands the id to the bridge's purchase gate; a null id is reported to the bridge as failed at once.
  void purchaseProduct(const char* productId);

 private:
  IAPHelper();
  engine::RefArray* productCfgs_ = nullptr;
};
