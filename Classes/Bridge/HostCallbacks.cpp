// Handler slots for the host's answers; empty slots do nothing.
#include "HostCallbacks.h"

#include <vector>

#include "base/Log.h"

namespace {
HostCallbacks::ProductHandler& succeeded() {
  static HostCallbacks::ProductHandler h;
  return h;
}
HostCallbacks::ProductHandler& failed() {
  static HostCallbacks::ProductHandler h;
  return h;
}
HostCallbacks::PointsHandler& points() {
  static HostCallbacks::PointsHandler h;
  return h;
}
// Reports that came before a handler: a player's earned fish must never be dropped.
std::vector<int>& pendingPoints() {
  static std::vector<int> reports;
  return reports;
}
HostCallbacks::ProductIdsSource& ids() {
  static HostCallbacks::ProductIdsSource s;
  return s;
}
}  // namespace

void HostCallbacks::setPurchaseSucceededHandler(ProductHandler handler) {
  succeeded() = std::move(handler);
}
void HostCallbacks::setPurchaseFailedHandler(ProductHandler handler) {
  failed() = std::move(handler);
}
void HostCallbacks::setFreeMagicFishHandler(PointsHandler handler) {
  points() = std::move(handler);
  if (!points()) return;
  // Taken out before paying, so a report made while paying is neither lost nor paid twice.
  std::vector<int> reports;
  reports.swap(pendingPoints());
  for (int earned : reports) points()(earned);
}
void HostCallbacks::setProductIdsSource(ProductIdsSource source) {
  ids() = std::move(source);
}

void HostCallbacks::purchaseSucceeded(const std::string& productId) {
  if (succeeded()) {
    succeeded()(productId);
  } else {
    engine::logWarning("HostCallbacks: purchase reported with no store handler installed");
  }
}

void HostCallbacks::purchaseFailed(const std::string& productId) {
  if (failed()) failed()(productId);
}

void HostCallbacks::freeMagicFishEarned(int earned) {
  if (points()) {
    points()(earned);
  } else if (earned > 0) {
    pendingPoints().push_back(earned);
    engine::logInfo("HostCallbacks: offer-wall points reported before start-up; paid once the game has started");
  }
}

std::vector<std::string> HostCallbacks::productIds() {
  return ids() ? ids()() : std::vector<std::string>();
}
