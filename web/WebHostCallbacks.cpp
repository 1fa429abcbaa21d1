// Each host callback as one call of the page host's JavaScript method: texts, then lists of texts, then a
// number, as its arguments; a flag, a number or a text as its answer.
#include "WebHostCallbacks.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "CallbackTables.h"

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
    // The heap is indexed in 32-bit words, so the byte address p is divided by four: with p =
    // 1024, entry 2 is read from word 258, which is byte 1032.
    for (var i = 0; i < n; i++) out.push(UTF8ToString(HEAP32[(p >> 2) + i]));
    return out;
  };
  var args = read(texts, textCount);
  if (lists >= 1) args.push(read(list1, listCount));
  if (lists >= 2) args.push(read(list2, listCount));
  if (hasNumber) args.push(number);
  var answer;
  try {
    // Passing host as the receiver keeps `this` working inside the page's method, and apply
    // spreads args into separate arguments while each list stays one array.
    answer = host[method].apply(host, args);
  } catch (e) {
    // An exception ends here as status 2 and doesn't unwind into the C++ caller; none of the
    // answer pointers has been written by then.
    console.warn('fizzlet: the host method ' + method + ' failed: ' + e);
    return 2;
  }
  if (returns === 1) HEAP32[flag >> 2] = answer ? 1 : 0;
  else if (returns === 2) HEAP32[answerNumber >> 2] = (answer | 0);
  else if (returns === 3) {
    // Only null and undefined become the empty text; a 0 or false answer arrives as "0" or
    // "false".
    var s = (answer === null || answer === undefined) ? "" : String(answer);
    // The length is in UTF-8 bytes without the terminator, hence the extra one: "é" is 2 bytes and
    // needs 3.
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
  // Has to be set before run, since it decides which one of the three answers the JavaScript side
  // writes.
  Returns returns = kNothing;
  // Room for three texts, which showAlert uses up; text() doesn't check the count. The pointers
  // are borrowed and must stay valid until run returns.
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
    // A null text still takes its place as "", so the arguments after it don't shift.
    texts[textCount++] = t ? t : "";
    return *this;
  }
  // The first call fills list1 and the second list2. Both share listCount, and the later count
  // wins, so two lists must have the same length.
  Call& list(const char* const* items, int count) {
    (lists == 0 ? list1 : list2) = items;
    listCount = count > 0 ? count : 0;
    ++lists;
    return *this;
  }
  Call& withNumber(int n) {
    // Kept apart from the value so that a number of 0 is still passed.
    hasNumber = true;
    number = n;
    return *this;
  }
  int run(int* flag = nullptr, int* answerNumber = nullptr, std::string* answer = nullptr) {
    // These zeros are what the caller gets when the method is missing or throws, because the
    // outputs below are set whatever the status.
    int f = 0, n = 0;
    char* t = nullptr;
    const int status = fizz_host_call(method, returns, texts, textCount, list1, list2, listCount, lists,
                                      hasNumber ? 1 : 0, number, &f, &n, &t);
    if (flag) *flag = f;
    if (answerNumber) *answerNumber = n;
    if (answer) *answer = t ? t : "";
    // The answer has been copied by now; freeing null, when no text came back, does nothing.
    std::free(t);
    return status;
  }
};

// The text answer, kept until the library's next call of the table.
std::string gAnswer;

// Takes the call by value so that callers can hand over a temporary. The pointer given out is into
// gAnswer, so the next text answer from any callback replaces it.
int textAnswer(Call call, const char** out) {
  call.returns = kText;
  const int status = call.run(nullptr, nullptr, &gAnswer);
  if (out) *out = gAnswer.c_str();
  return status;
}

// An analytics call: the id, the label when there is one, the number when there is one.
Call analytics(const char* method, const char* id, const char* label) {
  Call c(method);
  c.text(id);
  // A null label is left out rather than sent as "", so a following number moves up: event gets
  // (id, 3) instead of (id, label, 3).
  if (label) c.text(label);
  return c;
}

// The table's calls, by the names hostCallbackTable fills it from.
struct WebHostCalls {
  static int setupThirdSdk(void*) { return Call("setupThirdSDKStatic").run(); }
  static int showInterstitialAd(void*, int* shown) {
    Call c("showInterstitialAdStatic");
    c.returns = kFlag;
    return c.run(shown);
  }
  static int openRateUrl(void*) { return Call("openRateUrl").run(); }
  static int mailSupport(void*) { return Call("mailSupport").run(); }
  static int gameExit(void*) { return Call("gameExit").run(); }
  static int showFreeFishWall(void*) { return Call("showFreeFishWallStatic").run(); }
  static int getChannel(void*, int* channel) {
    Call c("getChannel");
    // The answer goes through `| 0`, so 3.7 gives 3 and undefined gives 0.
    c.returns = kNumber;
    return c.run(nullptr, channel);
  }
  static int getAppVersion(void*, const char** text) { return textAnswer(Call("getAppVersion"), text); }
  static int showAlert(void*, const char* title, const char* message, const char* button) {
    return Call("showAlertStatic").text(title).text(message).text(button).run();
  }
  static int purchaseProduct(void*, const char* id) { return Call("purchaseProductStatic").text(id).run(); }
  static int requestLocalizedPrice(void*, const char* const* ids, int count) {
    return Call("requestLocalizedPrice").list(ids, count).run();
  }
  static int openUrl(void*, const char* url) { return Call("openUrl").text(url).run(); }
  static int openAppStore(void*, const char* appId) { return Call("openAppStore").text(appId).run(); }
  static int isInstalledApp(void*, const char* appId, int* installed) {
    Call c("isInstalledApp");
    // text() returns a reference to c itself, so this sets the flag on c and not on a copy.
    c.text(appId).returns = kFlag;
    return c.run(installed);
  }
  static int getAdKitFolder(void*, const char** text) { return textAnswer(Call("getZVAdKitFolderPath"), text); }
  static int showMoreGames(void*) { return Call("showMoreGamesPage").run(); }
  static int pageView(void*, const char* page, int begin) {
    return analytics(begin ? "beginLogPageView" : "endLogPageView", page, nullptr).run();
  }
  static int event(void*, const char* id, const char* label, int hasCount, int count) {
    Call c = analytics("event", id, label);
    if (hasCount) c.withNumber(count);
    return c.run();
  }
  static int eventAttributes(void*, const char* id, const char* const* keys, const char* const* values, int count) {
    // Shares the page's "event" method with the callback above; here the id is followed by two
    // arrays, keys and values, paired by index.
    return Call("event").text(id).list(keys, count).list(values, count).run();
  }
  static int timedEvent(void*, const char* id, const char* label, int begin) {
    return analytics(begin ? "beginEvent" : "endEvent", id, label).run();
  }
  static int eventDuration(void*, const char* id, const char* label, int milliseconds) {
    return analytics("eventDuration", id, label).withNumber(milliseconds).run();
  }
  static int updateOnlineConfig(void*) { return Call("updateOnlineConfig").run(); }
  static int getConfigParam(void*, const char* key, const char** text) {
    return textAnswer(Call("getConfigParams").text(key), text);
  }
};

}  // namespace

const fizzlet_host_callbacks* webHostCallbacks() {
  // Built on the first call and kept until the program ends, so the pointer stays valid and the
  // caller must not free it.
  static const fizzlet_host_callbacks table = hostCallbackTable<WebHostCalls>();
  return &table;
}
