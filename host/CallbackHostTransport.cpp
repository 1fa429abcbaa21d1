// Each typed call becomes one entry of the host's table; a null entry is a missing call.
#include "CallbackHostTransport.h"

namespace {

using Outcome = HostTransport::Outcome;

Outcome outcomeOf(int status) {
  if (status == FIZZLET_HOST_DONE) return Outcome::Done;
  return status == FIZZLET_HOST_MISSING ? Outcome::Missing : Outcome::Failed;
}

// The host's text answer copied at once: its buffer is only valid until the next call.
Outcome withText(Outcome outcome, const char* answer, std::string* text) {
  if (outcome == Outcome::Done && text) *text = answer ? answer : "";
  return outcome;
}

std::vector<const char*> pointers(const std::vector<std::string>& texts) {
  std::vector<const char*> out;
  out.reserve(texts.size());
  for (const std::string& t : texts) out.push_back(t.c_str());
  return out;
}

}  // namespace

// Calls entry `name` of the table with the user pointer and the arguments; a null entry is missing.
#define FIZZ_HOST_CALL(name, ...) (table_.name ? outcomeOf(table_.name(table_.user, ##__VA_ARGS__)) : Outcome::Missing)

Outcome CallbackHostTransport::setupThirdSdk() {
  return FIZZ_HOST_CALL(setup_third_sdk);
}
Outcome CallbackHostTransport::showInterstitialAd(bool* shown) {
  int answer = 0;
  const Outcome outcome = FIZZ_HOST_CALL(show_interstitial_ad, &answer);
  if (shown) *shown = answer != 0;
  return outcome;
}
Outcome CallbackHostTransport::openRateUrl() {
  return FIZZ_HOST_CALL(open_rate_url);
}
Outcome CallbackHostTransport::mailSupport() {
  return FIZZ_HOST_CALL(mail_support);
}
Outcome CallbackHostTransport::gameExit() {
  return FIZZ_HOST_CALL(game_exit);
}
Outcome CallbackHostTransport::showFreeFishWall() {
  return FIZZ_HOST_CALL(show_free_fish_wall);
}
Outcome CallbackHostTransport::getChannel(int* channel) {
  int answer = 0;
  const Outcome outcome = FIZZ_HOST_CALL(get_channel, &answer);
  if (channel) *channel = answer;
  return outcome;
}
Outcome CallbackHostTransport::getAppVersion(std::string* text) {
  const char* answer = nullptr;
  const Outcome outcome = FIZZ_HOST_CALL(get_app_version, &answer);
  return withText(outcome, answer, text);
}
Outcome CallbackHostTransport::showAlert(const std::string& title, const std::string& message,
                                         const std::string& button) {
  return FIZZ_HOST_CALL(show_alert, title.c_str(), message.c_str(), button.c_str());
}
Outcome CallbackHostTransport::purchaseProduct(const std::string& productId) {
  return FIZZ_HOST_CALL(purchase_product, productId.c_str());
}
Outcome CallbackHostTransport::requestLocalizedPrice(const std::vector<std::string>& productIds) {
  const std::vector<const char*> ids = pointers(productIds);
  return FIZZ_HOST_CALL(request_localized_price, ids.data(), static_cast<int>(ids.size()));
}
Outcome CallbackHostTransport::openUrl(const std::string& url) {
  return FIZZ_HOST_CALL(open_url, url.c_str());
}
Outcome CallbackHostTransport::openAppStore(const std::string& appId) {
  return FIZZ_HOST_CALL(open_app_store, appId.c_str());
}
Outcome CallbackHostTransport::isInstalledApp(const std::string& appId, bool* installed) {
  int answer = 0;
  const Outcome outcome = FIZZ_HOST_CALL(is_installed_app, appId.c_str(), &answer);
  if (installed) *installed = answer != 0;
  return outcome;
}
Outcome CallbackHostTransport::getAdKitFolder(std::string* text) {
  const char* answer = nullptr;
  const Outcome outcome = FIZZ_HOST_CALL(get_ad_kit_folder, &answer);
  return withText(outcome, answer, text);
}
Outcome CallbackHostTransport::showMoreGames() {
  return FIZZ_HOST_CALL(show_more_games);
}
Outcome CallbackHostTransport::pageView(const std::string& page, bool begin) {
  return FIZZ_HOST_CALL(page_view, page.c_str(), begin ? 1 : 0);
}
Outcome CallbackHostTransport::event(const std::string& eventId, const char* label, bool hasCount, int count) {
  return FIZZ_HOST_CALL(event, eventId.c_str(), label, hasCount ? 1 : 0, count);
}
Outcome CallbackHostTransport::eventAttributes(const std::string& eventId, const std::vector<std::string>& keys,
                                               const std::vector<std::string>& values) {
  const std::vector<const char*> k = pointers(keys), v = pointers(values);
  const int count = static_cast<int>(k.size() < v.size() ? k.size() : v.size());
  return FIZZ_HOST_CALL(event_attributes, eventId.c_str(), k.data(), v.data(), count);
}
Outcome CallbackHostTransport::timedEvent(const std::string& eventId, const char* label, bool begin) {
  return FIZZ_HOST_CALL(timed_event, eventId.c_str(), label, begin ? 1 : 0);
}
Outcome CallbackHostTransport::eventDuration(const std::string& eventId, const char* label, int milliseconds) {
  return FIZZ_HOST_CALL(event_duration, eventId.c_str(), label, milliseconds);
}
Outcome CallbackHostTransport::updateOnlineConfig() {
  return FIZZ_HOST_CALL(update_online_config);
}
Outcome CallbackHostTransport::getConfigParam(const std::string& key, std::string* text) {
  const char* answer = nullptr;
  const Outcome outcome = FIZZ_HOST_CALL(get_config_param, key.c_str(), &answer);
  return withText(outcome, answer, text);
}

#undef FIZZ_HOST_CALL
