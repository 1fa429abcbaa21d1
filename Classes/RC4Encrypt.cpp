// The game's value cipher under its own names: the engine's RC4 core, and the encipher/decipher pair
// that the kit's cipher serves for plain C strings.
#include "RC4Encrypt.h"

#include "ZVEncryptRC4.h"
#include "base/Log.h"
#include "base/Rc4.h"
#include "base/RefString.h"

using engine::RefString;

void swap(unsigned char* a, unsigned char* b) {
  unsigned char t = *a;
  *a = *b;
  *b = t;
}

bool RC4(unsigned char* data, int length, unsigned char* key, int keyLength, unsigned char* out, int* outLength) {
  if (!data || !key || !out) return false;
  if (keyLength <= 0) {
    // The key schedule indexes key[i mod keyLength]: an empty key has no defined stream.
    engine::logError("RC4: empty key refused");
    if (outLength) *outLength = 0;
    return false;
  }
  if (length > 0) engine::rc4(data, static_cast<size_t>(length), key, static_cast<size_t>(keyLength), out);
  if (outLength) *outLength = length < 0 ? 0 : length;
  return true;
}

namespace {

// A null key is refused quietly, an empty one with a log line.
bool usableKey(const char* key) {
  if (!key) return false;
  if (*key == '\0') {
    engine::logError("RC4Encrypt: empty key refused");
    return false;
  }
  return true;
}

}  // namespace

RefString* RC4Encrypt::encrypt(const char* text, const char* key) {
  if (!text || !usableKey(key)) return nullptr;
  return zorviks::ZVEncryptRC4::encrypt(RefString::create(text), RefString::create(key));
}

RefString* RC4Encrypt::decrypt(const char* stored, const char* key) {
  if (!usableKey(key)) return nullptr;
  return zorviks::ZVEncryptRC4::decrypt(RefString::create(stored ? stored : ""), RefString::create(key));
}
