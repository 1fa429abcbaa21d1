// What the host's answers do: each runs on the engine's main thread.
#include "HostExports.h"

#include <string>

#include "DataSource.h"
#include "GameUser.h"
#include "HostBridge.h"
#include "HostCallbacks.h"
#include "NotificationNames.h"
#include "core/Application.h"
#include "services/NotificationCenter.h"

// The height is stored before the flag, and both before the post, so observers always see both.
void HostInward::didReceiveAd(float height) {
  DataSource* data = DataSource::sharedDataSource();
  data->setAdHeight(height);
  data->setDidReceiveAd(true);
  engine::NotificationCenter::shared().postNotification(kNotificationDidReceiveAd, nullptr);
}

// Saved with the records' next save.
void HostInward::didSubmitScore(double score) {
  DataSource::sharedDataSource()->getGameUser()->setLeaderboardHighScore(score);
}

void HostInward::didGetFreeMagicFish(int points) {
  HostCallbacks::freeMagicFishEarned(points);
}

// The host's language is known before start-up too, so this answers at any time.
bool HostInward::isChinese() {
  return engine::Application::deviceLanguage() == engine::kLanguageChinese;
}

void HostInward::didPurchaseProduct(const std::string& productId) {
  HostCallbacks::purchaseSucceeded(productId);
  clearPurchaseInProgress();
}

void HostInward::purchaseProductFailed(const std::string& productId) {
  HostCallbacks::purchaseFailed(productId);
  clearPurchaseInProgress();
}
