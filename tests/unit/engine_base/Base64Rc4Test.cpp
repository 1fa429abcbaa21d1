// The Base64 and RC4 cores: the published test vectors, and how each decoding rule reads damaged text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Base64.h"
#include "base/Rc4.h"
#include "support/CipherVectors.h"

using namespace engine;

namespace {

// Checks the Base64 and RC4 cores against tables of known answers and against rows of damaged
// text. Base64 cases go through one helper that pairs the error with the bytes written, so a
// failing decode can be judged by both. RC4 cases encrypt zeros to lay the key stream bare, then
// run the cipher over its own output.
struct Decoded {
  Base64Error error;
  std::string bytes;
};

Decoded decode(const std::string& text, Base64Rule rule) {
  // The capacity is worked out from the text length before decoding, and the string is cut to the
  // written length afterwards.
  std::string out(base64DecodedCapacity(text.size()), '\0');
  size_t written = 0;
  const Base64Error error = base64Decode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), rule,
                                         reinterpret_cast<unsigned char*>(&out[0]), &written);
  // Bytes decoded before an error are kept: strict reading of "Zm9v*YmFy" reports the foreign byte
  // and still returns "foo".
  return {error, out.substr(0, written)};
}

}  // namespace

TEST(Base64Core, EncodesTheRfcVectors) {
  for (const auto& v : cipher_vectors::kBase64) {
    const std::string plain = v.plain;
    EXPECT_EQ(base64Encode(reinterpret_cast<const unsigned char*>(plain.data()), plain.size()), v.encoded);
    for (Base64Rule rule : {Base64Rule::kTolerant, Base64Rule::kStrict}) {
      const Decoded d = decode(v.encoded, rule);
      EXPECT_EQ(d.error, Base64Error::kNone) << v.encoded;
      EXPECT_EQ(d.bytes, plain) << v.encoded;
    }
  }
}

// The rules part over an unpadded tail: from "Zm9vYg" the strict rule takes "Yg" as one more byte,
// "b", while the tolerant rule drops it without an error.
TEST(Base64Core, EachRuleReadsDamagedTextItsOwnWay) {
  struct Case {
    const char* text;
    Decoded tolerant, strict;
  } cases[] = {
      {"Zm9v\nYmFy", {Base64Error::kNone, "foobar"}, {Base64Error::kNone, "foobar"}},     // a line break
      {"Zm9v*YmFy", {Base64Error::kNone, "foobar"}, {Base64Error::kForeignByte, "foo"}},  // a foreign byte
      {"Zm9vYg", {Base64Error::kNone, "foo"}, {Base64Error::kNone, "foob"}},              // no padding
      {"Zm9vY=", {Base64Error::kIncompleteGroup, "foo"}, {Base64Error::kIncompleteGroup, "foo"}},
      {"Zm9vY", {Base64Error::kNone, "foo"}, {Base64Error::kIncompleteGroup, "foo"}},
      {"Zg==Zm9v", {Base64Error::kNone, "f"}, {Base64Error::kNone, "f"}},  // reading stops at "="
  };
  for (const Case& c : cases) {
    const Decoded tolerant = decode(c.text, Base64Rule::kTolerant);
    const Decoded strict = decode(c.text, Base64Rule::kStrict);
    EXPECT_EQ(tolerant.error, c.tolerant.error) << c.text;
    EXPECT_EQ(tolerant.bytes, c.tolerant.bytes) << c.text;
    EXPECT_EQ(strict.error, c.strict.error) << c.text;
    EXPECT_EQ(strict.bytes, c.strict.bytes) << c.text;
  }
}

TEST(Rc4Core, MatchesTheKnownStreamsAndUndoesItself) {
  for (const auto& v : cipher_vectors::kKeyStreams) {
    const std::vector<unsigned char> key = cipher_vectors::hexBytes(v.key);
    // XOR with zero leaves the key stream itself. The stream can't be entered midway, so offset 16
    // would need 32 bytes.
    const std::vector<unsigned char> zeros(v.offset + 16, 0);
    std::vector<unsigned char> stream(zeros.size());
    ASSERT_TRUE(rc4(zeros.data(), zeros.size(), key.data(), key.size(), stream.data()));
    EXPECT_EQ(cipher_vectors::window(stream, v.offset), cipher_vectors::hexBytes(v.stream))
        << "key " << v.key << " offset " << v.offset;
    // Running it again undoes it, in place too.
    ASSERT_TRUE(rc4(stream.data(), stream.size(), key.data(), key.size(), stream.data()));
    EXPECT_EQ(stream, zeros) << v.key;
  }
  const unsigned char key[] = {1, 2, 3, 4, 5};
  const unsigned char zeros[8] = {};
  unsigned char stream[8];
  // An empty key is refused, and so is null input with a nonzero length.
  EXPECT_FALSE(rc4(zeros, sizeof zeros, key, 0, stream));
  EXPECT_FALSE(rc4(nullptr, 1, key, sizeof key, stream));
}
