// The game's value cipher: RC4 under a fixed key, stored as Base64 text.
#pragma once

namespace engine {
class RefString;
}

class RC4Encrypt {
 public:
  // A new autoreleased string with the Base64 text; null when text or key is null or the key is empty.
  static engine::RefString* encrypt(const char* text, const char* key);
  // A new autoreleased string with the plain text, cut at its first zero byte; empty when the stored
  // text does not decode. Null when the key is null or empty.
  static engine::RefString* decrypt(const char* stored, const char* key);
};

// RC4 over `length` bytes of data into out (no key-stream bytes dropped); *outLength <- length.
// Does nothing when data, key or out is null. An empty key is refused: false, logged, *outLength <- 0.
bool RC4(unsigned char* data, int length, unsigned char* key, int keyLength, unsigned char* out, int* outLength);
// Exchanges two state bytes.
void swap(unsigned char* a, unsigned char* b);
