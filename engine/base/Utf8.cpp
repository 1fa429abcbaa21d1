// UTF-8 sequences: decoding with a stated rule for malformed bytes, and encoding.
#include "Utf8.h"

namespace engine {

// Turns UTF-8 bytes into code points and back. Decoding takes the sequence length from the lead
// byte, checks the bytes after it and moves the caller's index only on return, so a failure at any
// point steps one byte and the next call can pick up again there. The prefix cut counts those same
// steps, and encoding picks the shortest form that holds the value.
uint32_t decodeUtf8(const std::string& s, size_t& i, Utf8Rule rule) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  size_t extra = 0;
  uint32_t cp = 0, smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, smallest = 0x10000;
  } else {
    ++i;
    return kUtf8Replacement;
  }
  // i + extra is the index of the last byte needed, so a sequence ending exactly at the end
  // passes: i = 0, extra = 2, size 3 gives 2 < 3.
  if (i + extra >= s.size()) {
    ++i;
    return kUtf8Replacement;
  }
  for (size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(s[i + k]);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return kUtf8Replacement;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  // C0 80 decodes to 0, below its smallest of 0x80: refused here, but returned as 0 under
  // kWellFormed.
  if (rule == Utf8Rule::kScalarValues && (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) {
    ++i;
    return kUtf8Replacement;
  }
  i += extra + 1;
  return cp;
}

size_t utf8PrefixBytes(const std::string& s, size_t maxCharacters) {
  size_t i = 0;
  for (size_t n = 0; n < maxCharacters && i < s.size(); ++n) decodeUtf8(s, i);
  return i;
}

void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace engine
