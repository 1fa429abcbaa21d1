// The cross-promotion kit's outward calls (installed-app query, kit folder, links, alerts, analytics),
// replaceable as a whole so that the kit can run against a recording host.
#pragma once
#include <functional>
#include <string>

namespace engine {
class RefString;
}

namespace zorviks {

class ZVAdKitHost {
 public:
  struct Services {
    std::function<bool(const char* appId)> isInstalledApp;
    std::function<std::string()> kitFolderPath;
    std::function<void(const char* url)> openUrl;
    std::function<void(const char* appId)> openAppStore;
    std::function<void(const char* title, const char* message, const char* button)> showAlert;
    std::function<void(const char* eventId, const char* label)> event;
    // The online configuration value's text; null when the host cannot answer.
    std::function<engine::RefString*(const char* key)> configParams;
  };

  // The host bridge and the analytics facade unless replaced.
  static Services bridgeServices();
  static void setServices(const Services& services);
  static void resetToBridge();

  static bool isInstalledApp(const char* appId);
  static std::string kitFolderPath();
  static void openUrl(const char* url);
  static void openAppStore(const char* appId);
  static void showAlert(const char* title, const char* message, const char* button);
  static void event(const char* eventId, const char* label);
  static engine::RefString* configParams(const char* key);

 private:
  static Services& current();
};

}  // namespace zorviks
