// Base64 encoding and the tolerant decoder: skips bytes outside the alphabet and stops at the first "=".
#include "ZVBase64Encode.h"

#include <cstdio>
#include <cstring>

namespace zorviks {

const char ZVAlphabet[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

namespace {

struct DecodeTable {
  signed char value[256];
  DecodeTable() {
    for (int i = 0; i < 256; ++i) value[i] = -1;
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(ZVAlphabet[i])] = static_cast<signed char>(i);
  }
};

const DecodeTable& decodeTable() {
  static const DecodeTable table;
  return table;
}

}  // namespace

std::string ZVBase64Encode::encode(const unsigned char* data, unsigned int length) {
  std::string out;
  if (!data || length == 0) return out;
  out.reserve((length + 2) / 3 * 4);
  unsigned int i = 0;
  for (; i + 3 <= length; i += 3) {
    unsigned int v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    out += ZVAlphabet[(v >> 18) & 63];
    out += ZVAlphabet[(v >> 12) & 63];
    out += ZVAlphabet[(v >> 6) & 63];
    out += ZVAlphabet[v & 63];
  }
  unsigned int rest = length - i;
  if (rest > 0) {
    unsigned int v = data[i] << 16;
    if (rest == 2) v |= data[i + 1] << 8;
    out += ZVAlphabet[(v >> 18) & 63];
    out += ZVAlphabet[(v >> 12) & 63];
    out += rest == 2 ? ZVAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

unsigned int ZVBase64Encode::decodedCapacity(unsigned int length) {
  return static_cast<unsigned int>(static_cast<double>(length) * 3.0 / 4.0 + 1.0);
}

int ZVBase64Encode::decodeBase64(unsigned char* in, unsigned int length, unsigned char* out,
                                 unsigned int* outLength) {
  if (outLength) *outLength = 0;
  if (!out || (!in && length > 0)) return 1;
  const DecodeTable& table = decodeTable();
  unsigned int written = 0;
  unsigned int group = 0;
  int collected = 0;
  bool sawPad = false;
  for (unsigned int i = 0; i < length; ++i) {
    unsigned char c = in[i];
    if (c == '=') {
      sawPad = true;
      break;
    }
    int v = table.value[c];
    if (v < 0) continue;
    group = (group << 6) | static_cast<unsigned int>(v);
    if (++collected == 4) {
      out[written++] = static_cast<unsigned char>(group >> 16);
      out[written++] = static_cast<unsigned char>(group >> 8);
      out[written++] = static_cast<unsigned char>(group);
      group = 0;
      collected = 0;
    }
  }
  if (sawPad) {
    if (collected == 1) {
      fprintf(stderr, "base64Decode: encoding incomplete: at least 2 bits missing\n");
      return 1;
    }
    if (collected == 2) {
      out[written++] = static_cast<unsigned char>(group >> 4);
    } else if (collected == 3) {
      out[written++] = static_cast<unsigned char>(group >> 10);
      out[written++] = static_cast<unsigned char>(group >> 2);
    }
  }
  // Without padding, the characters of an incomplete last group are dropped.
  if (outLength) *outLength = written;
  return 0;
}

int ZVBase64Encode::decodeBase64(unsigned char* in, unsigned int length, unsigned char** out) {
  if (!out) return 0;
  *out = new unsigned char[decodedCapacity(length)];
  unsigned int written = 0;
  if (decodeBase64(in, length, *out, &written) != 0) {
    printf("Base64Utils: error decoding\n");
    fflush(stdout);
    delete[] *out;
    *out = nullptr;
    return 0;
  }
  return static_cast<int>(written);
}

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
