// The C API's entry points (include/fizzlet/fizzlet.h): each is one call of the host core, or a question
// answered at once.
#include <cstring>
#include <string>

#include "GameConfig.h"
#include "HostCore.h"
#include "HostExports.h"
#include "core/Application.h"
#include "fizzlet/fizzlet.h"

namespace {

HostCore& core() {
  return HostCore::shared();
}

std::string text(const char* s) {
  return s ? s : "";
}

size_t copyOut(const std::string& value, char* buffer, size_t size) {
  if (buffer && size > value.size()) std::memcpy(buffer, value.c_str(), value.size() + 1);
  return value.size();
}

}  // namespace

extern "C" {

int fizzlet_start(const fizzlet_start_info* info) {
  return core().start(info);
}
void fizzlet_stop(void) {
  core().stop();
}
int fizzlet_has_ended(void) {
  return core().hasEnded() ? 1 : 0;
}

int fizzlet_surface_created(int width, int height) {
  return core().surfaceCreated(width, height);
}
int fizzlet_surface_changed(int width, int height) {
  return core().surfaceChanged(width, height);
}
void fizzlet_surface_lost(void) {
  core().surfaceLost();
}

int fizzlet_frame(void) {
  return core().frame();
}
int fizzlet_frame_step(float seconds) {
  return core().frameStep(seconds);
}
int fizzlet_next_frame_delay(void) {
  return core().nextFrameDelay();
}

void fizzlet_touch(int phase, int id, float x, float y) {
  core().touches(phase, 1, &id, &x, &y);
}
void fizzlet_touches(int phase, int count, const int* ids, const float* xs, const float* ys) {
  core().touches(phase, count, ids, xs, ys);
}
int fizzlet_key(int key_code) {
  return core().key(key_code);
}
void fizzlet_back(void) {
  core().key(FIZZLET_KEY_BACK);
}

void fizzlet_pause(void) {
  core().pause();
}
void fizzlet_resume(void) {
  core().resume();
}

int fizzlet_record_start(const char* path) {
  return core().recordStart(path);
}
int fizzlet_record_stop(void) {
  return core().recordStop();
}
size_t fizzlet_record_text(char* buffer, size_t size) {
  return core().recordText(buffer, size);
}
int fizzlet_record_save(const char* path) {
  return core().recordSave(path);
}

void fizzlet_did_receive_ad(float height) {
  core().answer("fizzlet_did_receive_ad", [height] { HostInward::didReceiveAd(height); });
}
void fizzlet_did_submit_score(double score) {
  core().answer("fizzlet_did_submit_score", [score] { HostInward::didSubmitScore(score); });
}
void fizzlet_did_get_free_magic_fish(int points) {
  core().answer("fizzlet_did_get_free_magic_fish", [points] { HostInward::didGetFreeMagicFish(points); });
}
void fizzlet_did_purchase_product(const char* product_id) {
  core().answer("fizzlet_did_purchase_product", [id = text(product_id)] { HostInward::didPurchaseProduct(id); });
}
void fizzlet_purchase_product_failed(const char* product_id) {
  core().answer("fizzlet_purchase_product_failed", [id = text(product_id)] { HostInward::purchaseProductFailed(id); });
}
void fizzlet_did_update_all_localized_price(void) {}
void fizzlet_update_all_localized_price_failed(void) {}

int fizzlet_is_chinese(void) {
  return HostInward::isChinese() ? 1 : 0;
}
int fizzlet_locale_is_chinese(const char* locale) {
  return engine::Application::languageFromLocale(text(locale)) == engine::kLanguageChinese ? 1 : 0;
}
int fizzlet_is_consumable_product(const char* /*product_id*/) {
  return 1;
}
// The billing credentials leave the library only here, and are never logged.
size_t fizzlet_mm_app_key(char* buffer, size_t size) {
  return copyOut(GameConfig::shared().getMMAppKey(), buffer, size);
}
size_t fizzlet_mm_app_secret(char* buffer, size_t size) {
  return copyOut(GameConfig::shared().getMMAppSecret(), buffer, size);
}
const char* fizzlet_version(void) {
  return FIZZ_VERSION;
}

}  // extern "C"
