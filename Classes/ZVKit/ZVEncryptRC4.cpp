// The kit's value cipher: the engine's RC4 core under the kit's names, and the encipher/decipher pair
// over Base64 stored text.
#include "ZVEncryptRC4.h"

#include <cstring>
#include <string>
#include <vector>

#include "ZVBase64Encode.h"
#include "base/Log.h"
#include "base/Rc4.h"
#include "base/RefString.h"

using engine::RefString;

namespace zorviks {

// Enciphers text with RC4 and writes the bytes as Base64 so that they fit a zero-terminated
// string; decrypt runs the steps backwards. Both directions share ZVEncryptRC4RC4, since RC4
// applied twice with the same key restores its input. Text and key count only up to their first
// zero byte.
void ZVEncryptRC4Swap(unsigned char* a, unsigned char* b) {
  if (!a || !b) return;
  unsigned char t = *a;
  *a = *b;
  *b = t;
}

bool ZVEncryptRC4RC4(unsigned char* data, int length, unsigned char* key, int keyLength, unsigned char* out,
                     int* outLength) {
  // Cleared first so that each refusal below reports 0; the signs are tested before the casts,
  // where -1 would become a huge size.
  if (outLength) *outLength = 0;
  if (length < 0 || keyLength <= 0 ||
      !engine::rc4(data, static_cast<size_t>(length), key, static_cast<size_t>(keyLength), out)) {
    return false;
  }
  if (outLength) *outLength = length;
  return true;
}

namespace {

bool usableKey(const RefString* key) {
  if (!key) return false;
  if (key->empty()) {
    engine::logWarning("ZVEncryptRC4: empty key refused");
    return false;
  }
  return true;
}

// The key's bytes up to its first zero byte, as a zero-terminated string would give them.
int keyLength(const RefString* key) {
  return static_cast<int>(strlen(key->getCString()));
}

}  // namespace

RefString* ZVEncryptRC4::encrypt(const RefString* text, const RefString* key) {
  // usableKey must come before keyLength, which reads through key. A key that begins with a zero
  // byte is not empty but has length 0, hence both tests.
  if (!text || !usableKey(key) || keyLength(key) == 0) return nullptr;
  const char* plain = text->getCString();
  size_t n = strlen(plain);
  if (n > 0x7FFFFFFF) return nullptr;
  std::vector<unsigned char> output(n);
  auto* keyBytes = reinterpret_cast<unsigned char*>(const_cast<char*>(key->getCString()));
  int written = 0;
  // Empty text skips the cipher, because data() of an empty vector may be null and a null pointer
  // is refused.
  if (n > 0 && !ZVEncryptRC4RC4(reinterpret_cast<unsigned char*>(const_cast<char*>(plain)), static_cast<int>(n),
                                keyBytes, keyLength(key), output.data(), &written)) {
    return nullptr;
  }
  return RefString::create(ZVBase64Encode::encode(output.data(), static_cast<unsigned int>(n)));
}

RefString* ZVEncryptRC4::decrypt(const RefString* stored, const RefString* key) {
  if (!stored || !usableKey(key) || keyLength(key) == 0) return nullptr;
  unsigned char* decoded = nullptr;
  int n = 0;
  ZVBase64Encode::decode(stored->getCString(), &decoded, &n);
  std::string plain;
  if (decoded && n > 0) {
    std::vector<unsigned char> output(static_cast<size_t>(n));
    auto* keyBytes = reinterpret_cast<unsigned char*>(const_cast<char*>(key->getCString()));
    int written = 0;
    if (ZVEncryptRC4RC4(decoded, n, keyBytes, keyLength(key), output.data(), &written)) {
      const char* begin = reinterpret_cast<const char*>(output.data());
      // output has no terminator, so the search for a zero byte stops at written.
      plain.assign(begin, strnlen(begin, static_cast<size_t>(written)));
    }
  }
  delete[] decoded;
  return RefString::create(plain);
}

}  // namespace zorviks
