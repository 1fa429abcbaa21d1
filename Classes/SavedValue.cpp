// Reading the enciphered values of the player record and the saved game by their rules, with damage repaired.
#include "SavedValue.h"

#include <cerrno>
#include <cstdlib>
#include <functional>

#include "GameConfig.h"
#include "RC4Encrypt.h"
#include "base/RefString.h"
#include "services/SettingsStore.h"

using engine::SettingsStore;

namespace {

using Rule = std::function<bool(const std::string& plain)>;

// The deciphered text of a stored value that is Base64 as the game writes it (groups of four, "=" only
// as padding at the end); false for anything else.
bool decipher(const std::string& stored, std::string* plain) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const size_t body = stored.find_last_not_of('=') + 1;
  if (stored.empty() || stored.size() % 4 != 0 || stored.size() - body > 2 ||
      stored.find_first_not_of(kAlphabet) < body)
    return false;
  engine::RefString* text = RC4Encrypt::decrypt(stored.c_str(), GameConfig::shared().getSavedValueKey().c_str());
  if (!text) return false;
  *plain = text->getString();
  return true;
}

bool readByRule(const std::string& key, const Rule& sound, std::string* plain) {
  SettingsStore& store = SettingsStore::shared();
  const std::string stored = store.getStringForKey(key, "");
  // Without the key nothing can be read, and nothing is damaged.
  if (stored.empty() || GameConfig::shared().getSavedValueKey().empty()) return false;
  std::string text;
  if (decipher(stored, &text) && sound(text)) {
    *plain = text;
    return true;
  }
  std::string copied;
  if (store.getCopyStringForKey(key, &copied) && decipher(copied, &text) && sound(text)) {
    store.setStringForKey(key, copied);
    store.reportDamagedValue(key, true);
    *plain = text;
    return true;
  }
  store.reportDamagedValue(key, false);
  return false;
}

// An optional minus sign and digits, nothing else, within [min, max].
bool wholeNumber(const std::string& text, long long min, long long max, long long* out) {
  size_t digits = text.size() > 0 && text[0] == '-' ? 1 : 0;
  if (digits == text.size() || text.find_first_not_of("0123456789", digits) != std::string::npos) return false;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || v < min || v > max) return false;
  *out = v;
  return true;
}

bool decimalNumber(const std::string& text, double min, double* out) {
  if (text.empty() || text.find_first_not_of("-0123456789.") != std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (errno == ERANGE || end != text.c_str() + text.size() || !(v >= min)) return false;
  *out = v;
  return true;
}

}  // namespace

bool SavedValue::readWhole(const std::string& key, long long min, long long max, long long* value) {
  long long v = 0;
  std::string plain;
  if (!readByRule(
          key, [&](const std::string& t) { return wholeNumber(t, min, max, &v); }, &plain))
    return false;
  wholeNumber(plain, min, max, value);
  return true;
}

bool SavedValue::readDecimal(const std::string& key, double min, double* value) {
  double v = 0;
  std::string plain;
  if (!readByRule(
          key, [&](const std::string& t) { return decimalNumber(t, min, &v); }, &plain))
    return false;
  decimalNumber(plain, min, value);
  return true;
}

bool SavedValue::readText(const std::string& key, std::string* plain) {
  return readByRule(
      key, [](const std::string&) { return true; }, plain);
}
