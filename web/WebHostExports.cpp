// The page host's way back into the game: the same inward calls as the Java host's exports, as plain C
// functions the page calls (Module.ccall) between frames, on the one thread there is.
#include <emscripten.h>

#include "HostExports.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void fizzlet_host_didReceiveAd(float height) {
  HostInward::didReceiveAd(height);
}
EMSCRIPTEN_KEEPALIVE void fizzlet_host_didSubmitScore(double score) {
  HostInward::didSubmitScore(score);
}
EMSCRIPTEN_KEEPALIVE void fizzlet_host_didGetFreeMagicFish(int points) {
  HostInward::didGetFreeMagicFish(points);
}
EMSCRIPTEN_KEEPALIVE int fizzlet_host_getCurrentLanguage() {
  return HostInward::isChinese() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void fizzlet_host_didPurchaseProduct(const char* productId) {
  HostInward::didPurchaseProduct(productId ? productId : "");
}
EMSCRIPTEN_KEEPALIVE void fizzlet_host_purchaseProductFailed(const char* productId) {
  HostInward::purchaseProductFailed(productId ? productId : "");
}

}  // extern "C"
