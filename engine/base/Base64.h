// The one Base64 core (RFC 4648 section 4: standard alphabet, "=" padding, no line breaks), with the two
// ways of reading damaged text that its callers state: stored values and embedded pictures.
#pragma once
#include <cstddef>
#include <string>

namespace engine {

// n bytes give 4 * ceil(n / 3) characters; no bytes give "".
std::string base64Encode(const unsigned char* data, size_t length);

enum class Base64Rule {
  // Stored values: every byte outside the alphabet is skipped and reading stops at the first "=".
  // A last group that "=" closes gives its bytes, or is an error with one character; without "=" an
  // incomplete last group is dropped.
  kTolerant,
  // Embedded pictures: only white space is skipped, any other byte outside the alphabet is an error.
  // Reading stops at the first "=" or the end; a last group of two or three characters gives its
  // bytes, one character is an error.
  kStrict,
};

enum class Base64Error { kNone, kIncompleteGroup, kForeignByte };

// Room the decoder needs for length input characters: floor(length * 3 / 4 + 1).
size_t base64DecodedCapacity(size_t length);

// Decodes length characters into out, which holds base64DecodedCapacity(length) bytes; *written
// receives the bytes written (also those before an error).
Base64Error base64Decode(const unsigned char* in, size_t length, Base64Rule rule, unsigned char* out, size_t* written);

}  // namespace engine
