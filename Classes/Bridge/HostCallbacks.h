// Where the host's asynchronous answers and the catalogue query go: the store and reward code
// install their handlers at start, so the bridge needs no knowledge of them.
#pragma once
#include <functional>
#include <string>
#include <vector>

class HostCallbacks {
 public:
  using ProductHandler = std::function<void(const std::string& productId)>;
  using PointsHandler = std::function<void(int points)>;
  using ProductIdsSource = std::function<std::vector<std::string>()>;

  // A purchase the host reports as done or failed (the purchase flag is cleared by the bridge).
  static void setPurchaseSucceededHandler(ProductHandler handler);
  static void setPurchaseFailedHandler(ProductHandler handler);
  // Points earned on the host's offer wall. Points reported while no handler is installed (before
  // start-up) are kept and handed, each report once, to the next handler installed.
  static void setFreeMagicFishHandler(PointsHandler handler);
  // The catalogue's product ids in catalogue order, for the localized price request.
  static void setProductIdsSource(ProductIdsSource source);

  static void purchaseSucceeded(const std::string& productId);
  static void purchaseFailed(const std::string& productId);
  static void freeMagicFishEarned(int points);
  static std::vector<std::string> productIds();
};
