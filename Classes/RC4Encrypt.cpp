// RC4 key schedule and stream, and the encipher/decipher pair built on it and Base64.
#include "RC4Encrypt.h"

#include <cstring>
#include <vector>

#include "Base64Encode.h"
#include "base/Log.h"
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
  unsigned char s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
  unsigned int j = 0;
  for (int i = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % keyLength]) & 0xff;
    swap(&s[i], &s[j]);
  }
  unsigned int a = 0;
  j = 0;
  for (int p = 0; p < length; ++p) {
    a = (a + 1) & 0xff;
    j = (j + s[a]) & 0xff;
    swap(&s[a], &s[j]);
    out[p] = data[p] ^ s[(s[a] + s[j]) & 0xff];
  }
  if (outLength) *outLength = length < 0 ? 0 : length;
  return true;
}

RefString* RC4Encrypt::encrypt(const char* text, const char* key) {
  if (!text || !key) return nullptr;
  size_t keyLength = strlen(key);
  if (keyLength == 0) {
    engine::logError("RC4Encrypt: empty key refused");
    return nullptr;
  }
  size_t n = strlen(text);
  std::vector<unsigned char> plain(text, text + n);
  std::vector<unsigned char> cipher(n);
  int outLength = 0;
  if (n > 0) {
    RC4(plain.data(), static_cast<int>(n), reinterpret_cast<unsigned char*>(const_cast<char*>(key)),
        static_cast<int>(keyLength), cipher.data(), &outLength);
  }
  return RefString::create(Base64Encode::base64Encode(cipher.data(), static_cast<unsigned int>(outLength)));
}

RefString* RC4Encrypt::decrypt(const char* stored, const char* key) {
  if (!key) return nullptr;
  size_t keyLength = strlen(key);
  if (keyLength == 0) {
    engine::logError("RC4Encrypt: empty key refused");
    return nullptr;
  }
  unsigned char* decoded = nullptr;
  int n = Base64Encode::base64Decode(stored ? stored : "", &decoded, nullptr);
  std::string plain;
  if (decoded && n > 0) {
    std::vector<unsigned char> out(static_cast<size_t>(n));
    int outLength = 0;
    RC4(decoded, n, reinterpret_cast<unsigned char*>(const_cast<char*>(key)), static_cast<int>(keyLength),
        out.data(), &outLength);
    // The plain text ends at its first zero byte.
    size_t end = 0;
    while (end < static_cast<size_t>(outLength) && out[end] != 0) ++end;
    plain.assign(reinterpret_cast<const char*>(out.data()), end);
  }
  delete[] decoded;
  return RefString::create(plain);
}
