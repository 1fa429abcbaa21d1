// The game's Base64 names over the one coder, with the kit's tolerant reading of stored values.
#include "Base64Encode.h"

#include "ZVBase64Encode.h"
#include "base/Base64.h"

std::string Base64Encode::base64Encode(const unsigned char* data, unsigned int length) {
  return engine::base64Encode(data, length);
}

int Base64Encode::base64Decode(const char* text, unsigned char** out, int* outLength) {
  if (!text || !out) {
    if (out) *out = nullptr;
    if (outLength) *outLength = 0;
    return 0;
  }
  return zorviks::ZVBase64Encode::decode(text, out, outLength);
}
