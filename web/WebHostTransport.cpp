// Calls into the page's host: texts in, a flag, a number or a text out; a missing method is the same
// miss as on a JVM, a throwing one is logged by the page and gives the default.
#include "WebHostTransport.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>

// Returns 0 missing, 1 threw, 2 done. A text answer is written to *text (malloc'd, freed by the caller).
// clang-format off
EM_JS(int, fizz_host_call, (const char* methodPtr, const char* signature, const char** args, int count,
                            int* flag, int* number, char** text), {
  var host = (typeof window !== 'undefined') ? window.fizzletHost : null;
  var method = UTF8ToString(methodPtr);
  if (!host || typeof host[method] !== 'function') return 0;
  var list = [];
  for (var i = 0; i < count; i++) list.push(UTF8ToString(HEAP32[(args >> 2) + i]));
  var sig = UTF8ToString(signature);
  var answer;
  try {
    answer = sig.startsWith('([') ? host[method](list) : host[method].apply(host, list);
  } catch (e) {
    console.warn('fizzlet: the host method ' + method + ' failed: ' + e);
    return 1;
  }
  var returns = sig.charAt(sig.indexOf(')') + 1);
  if (returns === 'Z') HEAP32[flag >> 2] = answer ? 1 : 0;
  else if (returns === 'I') HEAP32[number >> 2] = (answer | 0);
  else if (returns === 'L') {
    var s = (answer === null || answer === undefined) ? "" : String(answer);
    var size = lengthBytesUTF8(s) + 1;
    var p = _malloc(size);
    stringToUTF8(s, p, size);
    HEAP32[text >> 2] = p;
  }
  return 2;
});
// clang-format on

HostTransport::Outcome WebHostTransport::call(const char* method, const char* signature,
                                              const std::vector<std::string>& args, Result* result) {
  std::vector<const char*> texts;
  for (const std::string& a : args) texts.push_back(a.c_str());
  int flag = 0, number = 0;
  char* text = nullptr;
  const int outcome =
      fizz_host_call(method, signature, texts.data(), static_cast<int>(texts.size()), &flag, &number, &text);
  if (outcome == 0) return Outcome::Missing;
  if (outcome == 1) return Outcome::Threw;
  if (result) {
    result->flag = flag != 0;
    result->number = number;
    result->text = text ? text : "";
  }
  std::free(text);
  return Outcome::Done;
}
