// The kit's Base64 coder over the engine's core, read with the tolerant stored-value rule.
#include "ZVBase64Encode.h"

#include <cstdio>
#include <cstring>

#include "base/Base64.h"

namespace zorviks {

// Converts between bytes and Base64 text by way of the engine's coder. Decoding is layered: decode
// takes a C string and checks its length, the allocating overload makes the buffer, and the
// four-argument overload fills it. The inner one returns 0 for success, while the outer two return
// the byte count.
const char ZVAlphabet[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string ZVBase64Encode::encode(const unsigned char* data, unsigned int length) {
  return engine::base64Encode(data, length);
}

unsigned int ZVBase64Encode::decodedCapacity(unsigned int length) {
  return static_cast<unsigned int>(engine::base64DecodedCapacity(length));
}

int ZVBase64Encode::decodeBase64(unsigned char* in, unsigned int length, unsigned char* out, unsigned int* outLength) {
  if (outLength) *outLength = 0;
  // Null input is accepted only with length 0. The output buffer must hold at least
  // decodedCapacity(length) bytes, as no size is passed in.
  if (!out || (!in && length > 0)) return 1;
  size_t written = 0;
  if (engine::base64Decode(in, length, engine::Base64Rule::kTolerant, out, &written) != engine::Base64Error::kNone) {
    fprintf(stderr, "base64Decode: encoding incomplete: at least 2 bits missing\n");
    return 1;
  }
  if (outLength) *outLength = static_cast<unsigned int>(written);
  return 0;
}

// On success the caller owns the buffer and frees it with delete[]. A return of 0 can mean failure
// or no bytes; on failure the buffer pointer is null. "QUJD" gives the 3 bytes of "ABC".
int ZVBase64Encode::decodeBase64(unsigned char* in, unsigned int length, unsigned char** out) {
  if (!out) return 0;
  *out = new unsigned char[decodedCapacity(length)];
  unsigned int written = 0;
  if (decodeBase64(in, length, *out, &written) != 0) {
    printf("Base64Utils: error decoding\n");
    fflush(stdout);
    // Freed and nulled here, so a caller has nothing to release after an error.
    delete[] * out;
    *out = nullptr;
    return 0;
  }
  return static_cast<int>(written);
}

// The pointer is cleared first, so a refused text leaves it null with a count of 0. A null text is
// decoded like an empty one.
int ZVBase64Encode::decode(const char* text, unsigned char** out, int* outLength) {
  int n = 0;
  if (out) {
    *out = nullptr;
    size_t length = text ? strlen(text) : 0;
    // The byte count is returned as an int, so longer texts are refused rather than cut.
    if (length <= 0x7FFFFFFFu) {
      n = decodeBase64(reinterpret_cast<unsigned char*>(const_cast<char*>(text ? text : "")),
                       static_cast<unsigned int>(length), out);
    }
  }
  if (outLength) *outLength = n;
  return n;
}

}  // namespace zorviks
