// What the host's answers do in the game. The host core queues each answer and runs it here on the main
// thread at the next frame; no host calls these directly.
#pragma once
#include <string>

namespace HostInward {
void didReceiveAd(float height);
void didSubmitScore(double score);
void didGetFreeMagicFish(int points);
bool isChinese();
void didPurchaseProduct(const std::string& productId);
void purchaseProductFailed(const std::string& productId);
}  // namespace HostInward
