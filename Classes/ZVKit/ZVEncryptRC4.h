// The kit's value cipher: RC4 under a fixed key, stored as Base64 text.
#pragma once

namespace engine {
class RefString;
}

namespace zorviks {

// RC4 over length bytes of data into out (which may be data itself); *outLength receives length.
// Refuses (false, *outLength 0, out untouched) a null pointer, a negative length or an empty key.
[[nodiscard]] bool ZVEncryptRC4RC4(unsigned char* data, int length, unsigned char* key, int keyLength,
                                   unsigned char* out, int* outLength);
void ZVEncryptRC4Swap(unsigned char* a, unsigned char* b);

class ZVEncryptRC4 {
 public:
  // The stored text (Base64 of the RC4 output) as a new autoreleased string; null when the text or
  // the key is null or the key is empty.
  static engine::RefString* encrypt(const engine::RefString* text, const engine::RefString* key);
  // The plain text up to its first zero byte; empty when the stored text does not decode.
  // Null when an argument is null or the key is empty.
  static engine::RefString* decrypt(const engine::RefString* stored, const engine::RefString* key);
};

}  // namespace zorviks
