// Base64 encoding and decoding under the stored-value and the embedded-picture rules.
#include "Base64.h"

namespace engine {

namespace {

// Turns bytes into Base64 text and back. Both directions gather bits in one integer group: the
// encoder packs three bytes and cuts them into four 6-bit indices into the alphabet, and the
// decoder shifts four table values together and cuts them into three bytes. The decoder looks
// characters up in a reverse table built on first use. The rule decides what happens to bytes
// outside the alphabet and to an incomplete last group.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct DecodeTable {
  signed char value[256];
  DecodeTable() {
    for (signed char& v : value) v = -1;
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  }
};

const DecodeTable& decodeTable() {
  static const DecodeTable table;
  return table;
}

bool isWhiteSpace(unsigned char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

}  // namespace

std::string base64Encode(const unsigned char* data, size_t length) {
  std::string out;
  if (!data || length == 0) return out;
  out.reserve((length + 2) / 3 * 4);
  for (size_t i = 0; i < length; i += 3) {
    const size_t remain = length - i;
    // The first byte sits at the top of the 24 bits and absent bytes count as zero: 4D 61 gives
    // 4D6100, read out as 19, 22, 4, then "=", so "TWE=".
    unsigned int group = static_cast<unsigned int>(data[i]) << 16;
    if (remain > 1) group |= static_cast<unsigned int>(data[i + 1]) << 8;
    if (remain > 2) group |= data[i + 2];
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += remain > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    out += remain > 2 ? kAlphabet[group & 63] : '=';
  }
  return out;
}

size_t base64DecodedCapacity(size_t length) {
  return static_cast<size_t>(static_cast<double>(length) * 3.0 / 4.0 + 1.0);
}

Base64Error base64Decode(const unsigned char* in, size_t length, Base64Rule rule, unsigned char* out, size_t* written) {
  const DecodeTable& table = decodeTable();
  size_t n = 0;
  unsigned int group = 0;
  int collected = 0;
  bool closed = false;
  Base64Error error = Base64Error::kNone;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = in[i];
    if (c == '=') {
      closed = true;
      break;
    }
    const int v = table.value[c];
    if (v < 0) {
      if (rule == Base64Rule::kTolerant || isWhiteSpace(c)) continue;
      error = Base64Error::kForeignByte;
      break;
    }
    // Unfinished bits stay here after the loop: two characters leave 12 and three leave 18, of
    // which the low 4 or 2 are padding.
    group = (group << 6) | static_cast<unsigned int>(v);
    if (++collected == 4) {
      out[n++] = static_cast<unsigned char>(group >> 16);
      out[n++] = static_cast<unsigned char>(group >> 8);
      out[n++] = static_cast<unsigned char>(group);
      group = 0;
      collected = 0;
    }
  }
  // The tolerant rule drops a last group that no "=" closed; the strict one reads it either way.
  if (error == Base64Error::kNone && (closed || rule == Base64Rule::kStrict)) {
    if (collected == 1) {
      error = Base64Error::kIncompleteGroup;
    } else if (collected == 2) {
      out[n++] = static_cast<unsigned char>(group >> 4);
    } else if (collected == 3) {
      // "TWE=" leaves 13584 hex: shifted by 10 it gives 4D, shifted by 2 its low byte is 61.
      out[n++] = static_cast<unsigned char>(group >> 10);
      out[n++] = static_cast<unsigned char>(group >> 2);
    }
  }
  if (written) *written = n;
  return error;
}

}  // namespace engine
