// The one RC4 core (the published algorithm, no key-stream bytes dropped): enciphering and
// deciphering are the same operation.
#pragma once
#include <cstddef>

namespace engine {

// RC4 under key over length bytes of in into out (which may be in itself). Refuses, writing
// nothing, a null pointer or an empty key, whose schedule has no defined stream: false.
bool rc4(const unsigned char* in, size_t length, const unsigned char* key, size_t keyLength, unsigned char* out);

}  // namespace engine
