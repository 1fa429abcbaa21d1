// The kit's RC4 and Base64 against the published vectors, and the tolerant decoder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZVBase64Encode.h"
#include "ZVEncryptRC4.h"
#include "base/AutoreleasePool.h"
#include "base/RefString.h"
#include "support/CipherVectors.h"

using namespace zorviks;
using engine::RefString;

namespace {

// Decodes into a string of exactly the reported length, so zero bytes inside would be kept. The
// caller of decode owns the buffer and frees it with delete[]; a null buffer becomes "<null>",
// which sets a failure apart from an empty result.
std::string decodeText(const char* text, int* length = nullptr) {
  unsigned char* out = nullptr;
  int n = -1;
  int result = ZVBase64Encode::decode(text, &out, &n);
  EXPECT_EQ(result, n);
  if (length) *length = n;
  std::string s = out ? std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n)) : std::string("<null>");
  delete[] out;
  return s;
}

class Cipher : public ::testing::Test {
 protected:
  // The strings made in a test, the key among them, are autoreleased and have to last until its
  // body is over, so the pool is drained only here.
  void TearDown() override { engine::AutoreleasePool::current().drain(); }
  RefString* key = RefString::create("fizzlet-test-key-18");
};

}  // namespace

TEST_F(Cipher, RC4KeyStreamMatchesRfc6229) {
  cipher_vectors::expectKeyStreams(ZVEncryptRC4RC4);
}

TEST_F(Cipher, EncryptGivesBase64OfTheRC4Output) {
  for (const auto& c : cipher_vectors::kTexts) {
    RefString* stored = ZVEncryptRC4::encrypt(RefString::create(c.plain), RefString::create(c.key));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getString(), c.stored) << c.plain;
    // Deciphers the text just produced, so each vector is checked in both directions.
    RefString* plain = ZVEncryptRC4::decrypt(stored, RefString::create(c.key));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getString(), c.plain);
  }
}

TEST_F(Cipher, RoundTripsTextsOfEveryLength) {
  std::string text;
  // Covers lengths 0 to 69, so each remainder modulo 3 and with it each form of padding occurs.
  for (int i = 0; i < 70; ++i) {
    RefString* stored = ZVEncryptRC4::encrypt(RefString::create(text), key);
    ASSERT_NE(stored, nullptr);
    // Each started group of three bytes gives four characters: 4 bytes give (4 + 2) / 3 * 4 = 8,
    // and an empty text gives 0.
    EXPECT_EQ(stored->length(), (text.size() + 2) / 3 * 4);
    // The longest text here has 92 characters, beyond the 76 at which MIME encoders break lines,
    // so a wrapping encoder would be caught.
    EXPECT_EQ(stored->getString().find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(ZVEncryptRC4::decrypt(stored, key)->getString(), text);
    // The values run from 1 to 255, so the text gets bytes above 127 but no zero.
    text += static_cast<char>(1 + (i * 37) % 255);
  }
}

TEST_F(Cipher, Base64MatchesRfc4648) {
  cipher_vectors::expectBase64Pairs(ZVBase64Encode::encode, ZVBase64Encode::decode);
  EXPECT_EQ(std::string(ZVAlphabet), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
  // 64 characters and the closing zero. The size also shows that this is an array and not a
  // pointer.
  EXPECT_EQ(sizeof ZVAlphabet, 65u);
}

TEST_F(Cipher, DecoderToleratesNoiseAndStopsAtPadding) {
  const std::pair<const char*, const char*> cases[] = {
      {"Zm9v\nYmFy", "foobar"},     // line break inside
      {"Zm9v YmFy\r\n", "foobar"},  // blanks anywhere
      {"Zm9v!Y*mF~y", "foobar"},    // bytes outside the alphabet
      {"Zm9vYmF", "foo"},           // an unpadded incomplete group is dropped
      {"Zg==Zm9v", "f"},            // nothing after the first "=" is read
      {"Zm8=", "fo"},
      {"=", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeText(c.first), c.second) << c.first;
}

TEST_F(Cipher, LoneCharacterBeforePaddingIsAnError) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  int n = -1;
  // The lone Y carries 6 bits, too few for a byte. The whole result is given up, even the "foo" of
  // the sound first group.
  EXPECT_EQ(decodeText("Zm9vY=", &n), "<null>");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Base64Utils: error decoding\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "base64Decode: encoding incomplete: at least 2 bits missing\n");

  unsigned char buffer[8];
  // A start value that no case expects, so the checks prove that the call sets it.
  unsigned int written = 99;
  // Two characters hold 12 bits, enough for one byte, so a single "=" is accepted where two are
  // usual.
  unsigned char text[] = "Zg=";
  testing::internal::CaptureStderr();
  EXPECT_EQ(ZVBase64Encode::decodeBase64(text, 3, buffer, &written), 0);
  EXPECT_EQ(written, 1u);
  unsigned char bad[] = "Z=";
  EXPECT_EQ(ZVBase64Encode::decodeBase64(bad, 2, buffer, &written), 1);
  EXPECT_EQ(written, 0u);
  testing::internal::GetCapturedStderr();
}

TEST_F(Cipher, DamagedStoredTextDeciphersPredictably) {
  RefString* stored = ZVEncryptRC4::encrypt(RefString::create("1234567"), key);
  std::string s = stored->getString();
  // The break falls between the first two groups of four characters.
  std::string withBreak = s.substr(0, 4) + "\n" + s.substr(4);
  EXPECT_EQ(ZVEncryptRC4::decrypt(RefString::create(withBreak), key)->getString(), "1234567");

  // The last group cut to one character before its padding: nothing decodes.
  std::string cut = s.substr(0, s.size() - 3) + "=";
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  // Here the caller gets an empty string and not null, although the decoder itself fails.
  EXPECT_EQ(ZVEncryptRC4::decrypt(RefString::create(cut), key)->getString(), "");
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();

  // RC4 has no check of its own, so a wrong key gives other bytes and no error.
  EXPECT_NE(ZVEncryptRC4::decrypt(stored, RefString::create("another key"))->getString(), "1234567");
  EXPECT_EQ(ZVEncryptRC4::decrypt(RefString::create(""), key)->getString(), "");
}

TEST_F(Cipher, RefusesMissingArgumentsAndEmptyKeys) {
  RefString* text = RefString::create("42");
  EXPECT_EQ(ZVEncryptRC4::encrypt(nullptr, key), nullptr);
  EXPECT_EQ(ZVEncryptRC4::encrypt(text, nullptr), nullptr);
  // The RC4 key schedule repeats the key over its table, which is impossible with a key of length
  // 0.
  EXPECT_EQ(ZVEncryptRC4::encrypt(text, RefString::create("")), nullptr);
  EXPECT_EQ(ZVEncryptRC4::decrypt(text, RefString::create("")), nullptr);
  EXPECT_EQ(ZVEncryptRC4::decrypt(nullptr, key), nullptr);
  cipher_vectors::expectBadArgumentsRefused(ZVEncryptRC4RC4);
}
