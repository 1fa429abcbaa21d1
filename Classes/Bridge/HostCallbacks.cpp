// Handler slots for the host's answers; empty slots do nothing.
#include "HostCallbacks.h"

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
HostCallbacks::ProductIdsSource& ids() {
  static HostCallbacks::ProductIdsSource s;
  return s;
}
}  // namespace

void HostCallbacks::setPurchaseSucceededHandler(ProductHandler handler) { succeeded() = std::move(handler); }
void HostCallbacks::setPurchaseFailedHandler(ProductHandler handler) { failed() = std::move(handler); }
void HostCallbacks::setFreeMagicFishHandler(PointsHandler handler) { points() = std::move(handler); }
void HostCallbacks::setProductIdsSource(ProductIdsSource source) { ids() = std::move(source); }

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
  } else {
    engine::logWarning("HostCallbacks: offer-wall points reported with no reward handler installed");
  }
}

std::vector<std::string> HostCallbacks::productIds() { return ids() ? ids()() : std::vector<std::string>(); }
