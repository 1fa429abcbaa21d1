// Base64 (standard alphabet, "=" padding) for the game's stored values.
#pragma once
#include <string>

class Base64Encode {
 public:
  // No line breaks; n bytes give 4 * ceil(n / 3) characters.
  static std::string base64Encode(const unsigned char* data, unsigned int length);
  // Decodes a zero-terminated text. Characters outside the alphabet are skipped, reading stops at the
  // first "=", an incomplete last group without "=" is dropped. *out receives a new[] array (free it
  // with delete[]) and *outLength its size; on a malformed text *out is null and the result 0.
  static int base64Decode(const char* text, unsigned char** out, int* outLength);
};
