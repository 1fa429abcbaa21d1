// The host's purchase outcomes: the reward, the save, the analytics event and the refresh notice.
#pragma once

class IAPCallback {
 public:
  // Grants the product's fish and saves at once; an unknown or null id grants, sends and posts nothing.
  static void didPurchaseProduct(const char* productId);
  // A failed or cancelled purchase shows nothing in the game.
  static void didPurchaseFailed(const char* productId);
  // Points the bridge's purchase answers here. Safe to call any number of times; the launch calls it
  // so that answers arriving before the first store visit are not lost.
  static void registerHostCallbacks();
};
