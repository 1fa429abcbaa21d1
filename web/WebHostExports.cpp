// The page host's way back into the game: plain C functions the page calls (Module.ccall) between frames,
// each a thin caller of the C API (the answers are queued for the next frame, as for every host).
#include <emscripten.h>

#include <string>

#include "fizzlet/fizzlet.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void fizzlet_host_didReceiveAd(float height) {
  fizzlet_did_receive_ad(height);
}
EMSCRIPTEN_KEEPALIVE void fizzlet_host_didSubmitScore(double score) {
  fizzlet_did_submit_score(score);
}
EMSCRIPTEN_KEEPALIVE void fizzlet_host_didGetFreeMagicFish(int points) {
  fizzlet_did_get_free_magic_fish(points);
}
EMSCRIPTEN_KEEPALIVE int fizzlet_host_getCurrentLanguage() {
  return fizzlet_is_chinese();
}
EMSCRIPTEN_KEEPALIVE void fizzlet_host_didPurchaseProduct(const char* productId) {
  fizzlet_did_purchase_product(productId);
}
EMSCRIPTEN_KEEPALIVE void fizzlet_host_purchaseProductFailed(const char* productId) {
  fizzlet_purchase_product_failed(productId);
}

// The recording of a page opened with "?record", ended with the game's state (taking it ends it), for
// the page to save as a file; empty when nothing was recorded. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* fizzlet_page_take_recording() {
  static std::string text;
  fizzlet_record_stop();
  const size_t length = fizzlet_record_text(nullptr, 0);
  text.assign(length + 1, '\0');
  fizzlet_record_text(&text[0], text.size());
  text.resize(length);
  return text.c_str();
}

}  // extern "C"
