// Base64 encoder and the tolerant decoder used for stored values.
#include "Base64Encode.h"

#include <cstdio>
#include <cstring>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64Encode::base64Encode(const unsigned char* data, unsigned int length) {
  std::string text;
  if (!data || length == 0) return text;
  text.reserve((static_cast<size_t>(length) + 2) / 3 * 4);
  for (unsigned int i = 0; i < length; i += 3) {
    unsigned int remain = length - i;
    unsigned int group = static_cast<unsigned int>(data[i]) << 16;
    if (remain > 1) group |= static_cast<unsigned int>(data[i + 1]) << 8;
    if (remain > 2) group |= data[i + 2];
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += remain > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    text += remain > 2 ? kAlphabet[group & 63] : '=';
  }
  return text;
}

int Base64Encode::base64Decode(const char* text, unsigned char** out, int* outLength) {
  if (out) *out = nullptr;
  if (outLength) *outLength = 0;
  if (!text || !out) return 0;
  size_t length = strlen(text);
  // Alphabet characters are at most `length`, so this always holds the decoded bytes.
  auto capacity = static_cast<size_t>(static_cast<double>(length) * 3.0 / 4.0 + 1.0);
  auto* bytes = new unsigned char[capacity];
  size_t written = 0;
  unsigned int group = 0;
  int collected = 0;
  bool error = false;
  for (size_t i = 0; i < length; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '=') {
      if (collected == 1) {
        fprintf(stderr, "base64Decode: encoding incomplete: at least 2 bits missing\n");
        error = true;
      } else if (collected == 2) {
        bytes[written++] = static_cast<unsigned char>(group >> 4);
      } else if (collected == 3) {
        bytes[written++] = static_cast<unsigned char>(group >> 10);
        bytes[written++] = static_cast<unsigned char>(group >> 2);
      }
      break;
    }
    int v = valueOf(c);
    if (v < 0) continue;
    group = (group << 6) | static_cast<unsigned int>(v);
    if (++collected == 4) {
      bytes[written++] = static_cast<unsigned char>(group >> 16);
      bytes[written++] = static_cast<unsigned char>(group >> 8);
      bytes[written++] = static_cast<unsigned char>(group);
      group = 0;
      collected = 0;
    }
  }
  if (error) {
    printf("Base64Utils: error decoding\n");
    fflush(stdout);
    delete[] bytes;
    return 0;
  }
  *out = bytes;
  if (outLength) *outLength = static_cast<int>(written);
  return static_cast<int>(written);
}
