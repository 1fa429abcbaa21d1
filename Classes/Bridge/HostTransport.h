// The one seam between the game and its host: every outward call, typed. A host core installs the
// transport that carries them to its host (the C API's callback table); until then every call is missing.
#pragma once
#include <string>
#include <vector>

class HostTransport {
 public:
  // Missing: the host has no such call (the caller's default applies); Failed: it failed while running
  // (the host's side logs it); Done: the answer, if any, is filled in.
  enum class Outcome { Missing, Failed, Done };

  virtual ~HostTransport() = default;

  // The transport in use (kept by whoever installs it, for the process's life); null: none, all missing.
  static HostTransport& shared();
  static void setShared(HostTransport* transport);

  virtual Outcome setupThirdSdk() { return Outcome::Missing; }
  virtual Outcome showInterstitialAd(bool* /*shown*/) { return Outcome::Missing; }
  virtual Outcome openRateUrl() { return Outcome::Missing; }
  virtual Outcome mailSupport() { return Outcome::Missing; }
  virtual Outcome gameExit() { return Outcome::Missing; }
  virtual Outcome showFreeFishWall() { return Outcome::Missing; }
  virtual Outcome getChannel(int* /*channel*/) { return Outcome::Missing; }
  virtual Outcome getAppVersion(std::string* /*text*/) { return Outcome::Missing; }
  virtual Outcome showAlert(const std::string& /*title*/, const std::string& /*message*/,
                            const std::string& /*button*/) {
    return Outcome::Missing;
  }
  virtual Outcome purchaseProduct(const std::string& /*productId*/) { return Outcome::Missing; }
  virtual Outcome requestLocalizedPrice(const std::vector<std::string>& /*productIds*/) { return Outcome::Missing; }
  virtual Outcome openUrl(const std::string& /*url*/) { return Outcome::Missing; }
  virtual Outcome openAppStore(const std::string& /*appId*/) { return Outcome::Missing; }
  virtual Outcome isInstalledApp(const std::string& /*appId*/, bool* /*installed*/) { return Outcome::Missing; }
  virtual Outcome getAdKitFolder(std::string* /*text*/) { return Outcome::Missing; }
  virtual Outcome showMoreGames() { return Outcome::Missing; }

  // Analytics: a null label is none.
  virtual Outcome pageView(const std::string& /*page*/, bool /*begin*/) { return Outcome::Missing; }
  virtual Outcome event(const std::string& /*eventId*/, const char* /*label*/, bool /*hasCount*/, int /*count*/) {
    return Outcome::Missing;
  }
  virtual Outcome eventAttributes(const std::string& /*eventId*/, const std::vector<std::string>& /*keys*/,
                                  const std::vector<std::string>& /*values*/) {
    return Outcome::Missing;
  }
  virtual Outcome timedEvent(const std::string& /*eventId*/, const char* /*label*/, bool /*begin*/) {
    return Outcome::Missing;
  }
  virtual Outcome eventDuration(const std::string& /*eventId*/, const char* /*label*/, int /*milliseconds*/) {
    return Outcome::Missing;
  }
  virtual Outcome updateOnlineConfig() { return Outcome::Missing; }
  virtual Outcome getConfigParam(const std::string& /*key*/, std::string* /*text*/) { return Outcome::Missing; }
};
