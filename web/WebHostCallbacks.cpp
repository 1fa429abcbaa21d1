// Each host callback as one call of the page host's JavaScript method: texts, then lists of texts, then a
// number, as its arguments; a flag, a number or a text as its answer.
#include "WebHostCallbacks.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace {

// What a call returns.
enum Returns { kNothing = 0, kFlag = 1, kNumber = 2, kText = 3 };

// Returns FIZZLET_HOST_MISSING, _FAILED or _DONE. A text answer is written to *text (malloc'd, freed by
// the caller).
// clang-format off
EM_JS(int, fizz_host_call, (const char* methodPtr, int returns, const char* const* texts, int textCount,
                            const char* const* list1, const char* const* list2, int listCount, int lists,
                            int hasNumber, int number, int* flag, int* answerNumber, char** text), {
  var host = (typeof window !== 'undefined') ? window.fizzletHost : null;
  var method = UTF8ToString(methodPtr);
  if (!host || typeof host[method] !== 'function') return 1;
  var read = function(p, n) {
    var out = [];
    for (var i = 0; i < n; i++) out.push(UTF8ToString(HEAP32[(p >> 2) + i]));
    return out;
  };
  var args = read(texts, textCount);
  if (lists >= 1) args.push(read(list1, listCount));
  if (lists >= 2) args.push(read(list2, listCount));
  if (hasNumber) args.push(number);
  var answer;
  try {
    answer = host[method].apply(host, args);
  } catch (e) {
    console.warn('fizzlet: the host method ' + method + ' failed: ' + e);
    return 2;
  }
  if (returns === 1) HEAP32[flag >> 2] = answer ? 1 : 0;
  else if (returns === 2) HEAP32[answerNumber >> 2] = (answer | 0);
  else if (returns === 3) {
    var s = (answer === null || answer === undefined) ? "" : String(answer);
    var size = lengthBytesUTF8(s) + 1;
    var p = _malloc(size);
    stringToUTF8(s, p, size);
    HEAP32[text >> 2] = p;
  }
  return 0;
});
// clang-format on

struct Call {
  const char* method;
  Returns returns = kNothing;
  const char* texts[3] = {nullptr, nullptr, nullptr};
  int textCount = 0;
  const char* const* list1 = nullptr;
  const char* const* list2 = nullptr;
  int listCount = 0;
  int lists = 0;
  bool hasNumber = false;
  int number = 0;

  explicit Call(const char* name) : method(name) {}
  Call& text(const char* t) {
    texts[textCount++] = t ? t : "";
    return *this;
  }
  Call& list(const char* const* items, int count) {
    (lists == 0 ? list1 : list2) = items;
    listCount = count > 0 ? count : 0;
    ++lists;
    return *this;
  }
  Call& withNumber(int n) {
    hasNumber = true;
    number = n;
    return *this;
  }
  int run(int* flag = nullptr, int* answerNumber = nullptr, std::string* answer = nullptr) {
    int f = 0, n = 0;
    char* t = nullptr;
    const int status = fizz_host_call(method, returns, texts, textCount, list1, list2, listCount, lists,
                                      hasNumber ? 1 : 0, number, &f, &n, &t);
    if (flag) *flag = f;
    if (answerNumber) *answerNumber = n;
    if (answer) *answer = t ? t : "";
    std::free(t);
    return status;
  }
};

// The text answer, kept until the library's next call of the table.
std::string gAnswer;

int textAnswer(Call call, const char** out) {
  call.returns = kText;
  const int status = call.run(nullptr, nullptr, &gAnswer);
  if (out) *out = gAnswer.c_str();
  return status;
}

int setupThirdSdk(void*) {
  return Call("setupThirdSDKStatic").run();
}
int showInterstitialAd(void*, int* shown) {
  Call c("showInterstitialAdStatic");
  c.returns = kFlag;
  return c.run(shown);
}
int openRateUrl(void*) {
  return Call("openRateUrl").run();
}
int mailSupport(void*) {
  return Call("mailSupport").run();
}
int gameExit(void*) {
  return Call("gameExit").run();
}
int showFreeFishWall(void*) {
  return Call("showFreeFishWallStatic").run();
}
int getChannel(void*, int* channel) {
  Call c("getChannel");
  c.returns = kNumber;
  return c.run(nullptr, channel);
}
int getAppVersion(void*, const char** text) {
  return textAnswer(Call("getAppVersion"), text);
}
int showAlert(void*, const char* title, const char* message, const char* button) {
  return Call("showAlertStatic").text(title).text(message).text(button).run();
}
int purchaseProduct(void*, const char* id) {
  return Call("purchaseProductStatic").text(id).run();
}
int requestLocalizedPrice(void*, const char* const* ids, int count) {
  return Call("requestLocalizedPrice").list(ids, count).run();
}
int openUrl(void*, const char* url) {
  return Call("openUrl").text(url).run();
}
int openAppStore(void*, const char* appId) {
  return Call("openAppStore").text(appId).run();
}
int isInstalledApp(void*, const char* appId, int* installed) {
  Call c("isInstalledApp");
  c.text(appId).returns = kFlag;
  return c.run(installed);
}
int getAdKitFolder(void*, const char** text) {
  return textAnswer(Call("getZVAdKitFolderPath"), text);
}
int showMoreGames(void*) {
  return Call("showMoreGamesPage").run();
}

// An analytics call: the id, the label when there is one, the number when there is one.
Call analytics(const char* method, const char* id, const char* label) {
  Call c(method);
  c.text(id);
  if (label) c.text(label);
  return c;
}
int pageView(void*, const char* page, int begin) {
  return analytics(begin ? "beginLogPageView" : "endLogPageView", page, nullptr).run();
}
int event(void*, const char* id, const char* label, int hasCount, int count) {
  Call c = analytics("event", id, label);
  if (hasCount) c.withNumber(count);
  return c.run();
}
int eventAttributes(void*, const char* id, const char* const* keys, const char* const* values, int count) {
  return Call("event").text(id).list(keys, count).list(values, count).run();
}
int timedEvent(void*, const char* id, const char* label, int begin) {
  return analytics(begin ? "beginEvent" : "endEvent", id, label).run();
}
int eventDuration(void*, const char* id, const char* label, int milliseconds) {
  return analytics("eventDuration", id, label).withNumber(milliseconds).run();
}
int updateOnlineConfig(void*) {
  return Call("updateOnlineConfig").run();
}
int getConfigParam(void*, const char* key, const char** text) {
  return textAnswer(Call("getConfigParams").text(key), text);
}

}  // namespace

const fizzlet_host_callbacks* webHostCallbacks() {
  static const fizzlet_host_callbacks table = [] {
    fizzlet_host_callbacks t{};
    t.setup_third_sdk = setupThirdSdk;
    t.show_interstitial_ad = showInterstitialAd;
    t.open_rate_url = openRateUrl;
    t.mail_support = mailSupport;
    t.game_exit = gameExit;
    t.show_free_fish_wall = showFreeFishWall;
    t.get_channel = getChannel;
    t.get_app_version = getAppVersion;
    t.show_alert = showAlert;
    t.purchase_product = purchaseProduct;
    t.request_localized_price = requestLocalizedPrice;
    t.open_url = openUrl;
    t.open_app_store = openAppStore;
    t.is_installed_app = isInstalledApp;
    t.get_ad_kit_folder = getAdKitFolder;
    t.show_more_games = showMoreGames;
    t.page_view = pageView;
    t.event = event;
    t.event_attributes = eventAttributes;
    t.timed_event = timedEvent;
    t.event_duration = eventDuration;
    t.update_online_config = updateOnlineConfig;
    t.get_config_param = getConfigParam;
    return t;
  }();
  return &table;
}
