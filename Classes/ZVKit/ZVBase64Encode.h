// The kit's Base64 coder (standard alphabet, "=" padding, no line breaks) for enciphered stored text.
#pragma once
#include <string>

namespace zorviks {

// The 64 alphabet characters followed by a zero byte; the decoder's table is built from it.
extern const char ZVAlphabet[65];

class ZVBase64Encode {
 public:
  static std::string encode(const unsigned char* data, unsigned int length);

  // Decodes a whole zero-terminated text. On success *out is a new[] buffer the caller delete[]s;
  // on failure *out is null. *outLength and the result are the byte count.
  static int decode(const char* text, unsigned char** out, int* outLength);

  // Allocates floor(length * 3 / 4 + 1) bytes into *out and decodes; returns the byte count.
  // On failure the buffer is freed, *out is null and the result 0.
  static int decodeBase64(unsigned char* in, unsigned int length, unsigned char** out);

  // Decodes into out, which must hold floor(length * 3 / 4 + 1) bytes; returns the number of errors
  // (0 or 1) and the byte count in *outLength.
  static int decodeBase64(unsigned char* in, unsigned int length, unsigned char* out, unsigned int* outLength);

  // Room the decoder needs for length input characters.
  static unsigned int decodedCapacity(unsigned int length);
};

}  // namespace zorviks
