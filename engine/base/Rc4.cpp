// RC4 key schedule and stream.
#include "Rc4.h"

#include <utility>

namespace engine {

// Shuffles a 256-entry permutation under the key, then keeps shuffling it while XORing its output
// over the input, so a second run with the same key restores the text.
bool rc4(const unsigned char* in, size_t length, const unsigned char* key, size_t keyLength, unsigned char* out) {
  if (!in || !key || !out || keyLength == 0) return false;
  unsigned char s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
  unsigned int j = 0;
  for (size_t i = 0; i < 256; ++i) {
    // Short keys repeat: with 5 bytes, step 7 uses key[2].
    j = (j + s[i] + key[i % keyLength]) & 0xFF;
    std::swap(s[i], s[j]);
  }
  unsigned int a = 0;
  j = 0;
  for (size_t p = 0; p < length; ++p) {
    a = (a + 1) & 0xFF;
    j = (j + s[a]) & 0xFF;
    std::swap(s[a], s[j]);
    out[p] = in[p] ^ s[(s[a] + s[j]) & 0xFF];
  }
  return true;
}

}  // namespace engine
