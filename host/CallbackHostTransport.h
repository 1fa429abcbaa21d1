// The game's outward calls carried to the host's callback table (fizzlet_host_callbacks).
#pragma once
#include "HostTransport.h"
#include "fizzlet/fizzlet.h"

class CallbackHostTransport : public HostTransport {
 public:
  explicit CallbackHostTransport(const fizzlet_host_callbacks& table) : table_(table) {}

  Outcome setupThirdSdk() override;
  Outcome showInterstitialAd(bool* shown) override;
  Outcome openRateUrl() override;
  Outcome mailSupport() override;
  Outcome gameExit() override;
  Outcome showFreeFishWall() override;
  Outcome getChannel(int* channel) override;
  Outcome getAppVersion(std::string* text) override;
  Outcome showAlert(const std::string& title, const std::string& message, const std::string& button) override;
  Outcome purchaseProduct(const std::string& productId) override;
  Outcome requestLocalizedPrice(const std::vector<std::string>& productIds) override;
  Outcome openUrl(const std::string& url) override;
  Outcome openAppStore(const std::string& appId) override;
  Outcome isInstalledApp(const std::string& appId, bool* installed) override;
  Outcome getAdKitFolder(std::string* text) override;
  Outcome showMoreGames() override;
  Outcome pageView(const std::string& page, bool begin) override;
  Outcome event(const std::string& eventId, const char* label, bool hasCount, int count) override;
  Outcome eventAttributes(const std::string& eventId, const std::vector<std::string>& keys,
                          const std::vector<std::string>& values) override;
  Outcome timedEvent(const std::string& eventId, const char* label, bool begin) override;
  Outcome eventDuration(const std::string& eventId, const char* label, int milliseconds) override;
  Outcome updateOnlineConfig() override;
  Outcome getConfigParam(const std::string& key, std::string* text) override;

 private:
  fizzlet_host_callbacks table_;
};
