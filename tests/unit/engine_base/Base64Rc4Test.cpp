// The Base64 and RC4 cores: the published test vectors, and how each decoding rule reads damaged text.
#include <gtest/gtest.h>

#include <string>

#include "base/Base64.h"
#include "base/Rc4.h"

using namespace engine;

namespace {

// Checks the Base64 and RC4 functions against small inputs with known results. The decode helper
// pairs the decoder's error with just the bytes it reported as written, so a case can expect a
// failure together with the text read before it. The Base64 tests run the same texts under both
// rules, and the RC4 test feeds its own output back in.
struct Decoded {
  Base64Error error;
  std::string bytes;
};

Decoded decode(const std::string& text, Base64Rule rule) {
  std::string out(base64DecodedCapacity(text.size()), '\0');
  size_t written = 0;
  // &out[0] is a valid pointer even for an empty string, and written starts at 0, so empty text
  // gives no bytes.
  const Base64Error error = base64Decode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), rule,
                                         reinterpret_cast<unsigned char*>(&out[0]), &written);
  return {error, out.substr(0, written)};
}

}  // namespace

TEST(Base64Core, EncodesTheRfcVectors) {
  const char* const vectors[][2] = {{"", ""},
                                    {"f", "Zg=="},
                                    {"fo", "Zm8="},
                                    {"foo", "Zm9v"},
                                    {"foob", "Zm9vYg=="},
                                    {"fooba", "Zm9vYmE="},
                                    {"foobar", "Zm9vYmFy"}};
  // Lengths 0 to 6 cover each remainder by three, and so endings with two, one and no "=".
  for (const auto& v : vectors) {
    const std::string plain = v[0];
    EXPECT_EQ(base64Encode(reinterpret_cast<const unsigned char*>(plain.data()), plain.size()), v[1]);
    for (Base64Rule rule : {Base64Rule::kTolerant, Base64Rule::kStrict}) {
      const Decoded d = decode(v[1], rule);
      EXPECT_EQ(d.error, Base64Error::kNone) << v[1];
      EXPECT_EQ(d.bytes, plain) << v[1];
    }
  }
}

TEST(Base64Core, EachRuleReadsDamagedTextItsOwnWay) {
  struct Case {
    const char* text;
    // Where the rules part: tolerant skips a foreign byte and drops an unfinished last group,
    // while strict stops at the byte and still reads "Yg" as "b". A single left-over character
    // carries six bits, too few for a byte, so strict reports it.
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
  // RFC 6229's 40-bit key 0102030405: the first key-stream bytes.
  const unsigned char key[] = {1, 2, 3, 4, 5};
  // RC4 combines its key stream with the input by exclusive or, so zeros as input show the bare
  // key stream.
  const unsigned char zeros[8] = {};
  unsigned char stream[8];
  ASSERT_TRUE(rc4(zeros, sizeof zeros, key, sizeof key, stream));
  const unsigned char expected[8] = {0xb2, 0x39, 0x63, 0x05, 0xf0, 0x3d, 0xc0, 0x27};
  EXPECT_EQ(std::string(stream, stream + 8), std::string(expected, expected + 8));
  unsigned char back[8];
  // The same key gives the same stream again, which cancels itself and brings back the zeros.
  ASSERT_TRUE(rc4(stream, sizeof stream, key, sizeof key, back));
  EXPECT_EQ(std::string(back, back + 8), std::string(8, '\0'));
  // In place, and the refusals.
  ASSERT_TRUE(rc4(back, sizeof back, key, sizeof key, back));
  // back held zeros, so encrypting it onto itself must give the key stream once more.
  EXPECT_EQ(std::string(back, back + 8), std::string(expected, expected + 8));
  // An empty key is refused since the key schedule needs at least one byte to repeat.
  EXPECT_FALSE(rc4(zeros, sizeof zeros, key, 0, stream));
  EXPECT_FALSE(rc4(nullptr, 1, key, sizeof key, stream));
}
