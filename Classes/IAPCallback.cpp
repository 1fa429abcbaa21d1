// Handling of the host's purchase answers.
#include "IAPCallback.h"

#include "DataSource.h"
#include "GameUser.h"
#include "HostBridge.h"
#include "HostCallbacks.h"
#include "IAPHelper.h"
#include "IAPProductCfg.h"
#include "NotificationNames.h"
#include "ZVUmengHelper.h"
#include "base/Log.h"
#include "base/RefString.h"
#include "services/NotificationCenter.h"

// Turns a successful purchase answer into fish on the player record, then tells analytics and the
// rest of the game. The catalogue entry decides the reward, so the host supplies nothing but the
// id. The save comes before the event and the notice, so both follow a stored balance.
void IAPCallback::didPurchaseProduct(const char* productId) {
  IAPProductCfg* cfg = IAPHelper::sharedIAPHelper()->getProductCfg(productId);
  if (!cfg) {
    engine::logWarning("IAPCallback: success reported for a product outside the catalogue; nothing granted");
    return;
  }
  DataSource::sharedDataSource()->getGameUser()->addMagicStarNumber(cfg->getReward());
  DataSource::saveDataSource();

  // A reward of 50 at "$1" gives "MagicFish50_$1"; without a price the text ends at the
  // underscore.
  engine::RefString* label = engine::RefString::createWithFormat("MagicFish%d_%s", cfg->getReward(),
                                                                 cfg->getPrice() ? cfg->getPrice()->getCString() : "");
  const int channel = getChannel();
  const char* eventId = channel == IAPHelper::kChannelGooglePlay ? "GooglePlayIAP"
                        : channel == IAPHelper::kChannelMM       ? "MMIAP"
                                                                 : nullptr;
  // Other channels send no event, but the fish are already granted.
  if (eventId) zorviks::ZVUmengHelper::event(eventId, label->getCString());

  engine::NotificationCenter::shared().postNotification(kNotificationIAPPurchaseSuccess);
}

void IAPCallback::didPurchaseFailed(const char*) {}

void IAPCallback::registerHostCallbacks() {
  // The pointer from c_str() is valid only during the call, so the callee must not keep it.
  HostCallbacks::setPurchaseSucceededHandler([](const std::string& id) { didPurchaseProduct(id.c_str()); });
  HostCallbacks::setPurchaseFailedHandler([](const std::string& id) { didPurchaseFailed(id.c_str()); });
}
