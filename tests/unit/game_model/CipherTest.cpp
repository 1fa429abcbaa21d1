// The game's RC4 and Base64 against the published vectors, the tolerant decoder's rules, and the two
// cipher copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base64Encode.h"
#include "DrainPool.h"
#include "GameConfig.h"
#include "RC4Encrypt.h"
#include "ZVEncryptRC4.h"
#include "base/RefString.h"
#include "support/CipherVectors.h"

namespace {

TEST(RC4, MatchesPublishedKeyStreams) {
  cipher_vectors::expectKeyStreams(RC4);
}

TEST(RC4, StoredTextsMatchThePublishedExamples) {
  DrainPool pool;
  for (const auto& v : cipher_vectors::kTexts) {
    if (!*v.plain) continue;  // the game's copy answers an empty text with nothing to store
    engine::RefString* stored = RC4Encrypt::encrypt(v.plain, v.key);
    ASSERT_NE(stored, nullptr) << v.plain;
    EXPECT_EQ(stored->getString(), v.stored) << v.plain;
    EXPECT_EQ(RC4Encrypt::decrypt(v.stored, v.key)->getString(), v.plain);
  }
}

TEST(RC4, RefusesEmptyKeyAndNullBuffers) {
  cipher_vectors::expectBadArgumentsRefused(RC4);
  DrainPool pool;
  EXPECT_EQ(RC4Encrypt::encrypt("12", ""), nullptr);
  EXPECT_EQ(RC4Encrypt::decrypt("MTI=", ""), nullptr);
  EXPECT_EQ(RC4Encrypt::encrypt(nullptr, "k"), nullptr);
  EXPECT_EQ(RC4Encrypt::encrypt("12", nullptr), nullptr);
}

TEST(Base64, EncodesPublishedVectors) {
  cipher_vectors::expectBase64Pairs(Base64Encode::base64Encode, Base64Encode::base64Decode);
}

TEST(Base64, DecoderToleratesDamageByItsRules) {
  struct Case {
    const char* text;
    bool ok;
    const char* bytes;
  };
  const Case cases[] = {
      {"Zm9v\nYmFy", true, "foobar"},   // line break inside
      {"Zm 9v*Ym~Fy", true, "foobar"},  // bytes outside the alphabet are skipped
      {"Zm9vY=", false, ""},            // a lone character before "="
      {"Zm9vYg==Zm9v", true, "foob"},   // reading stops at the first "="
      {"Zm9vYmF", true, "foo"},         // incomplete last group without "=" is dropped
      {"=Zm9v", true, ""},
      {"\xff\x80", true, ""},
  };
  for (const Case& c : cases) {
    // Both streams are captured because the decoder reports one error in two parts, the cause on
    // stderr and a general line on stdout.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    unsigned char* out = nullptr;
    int length = -1;
    int n = Base64Encode::base64Decode(c.text, &out, &length);
    std::string err = testing::internal::GetCapturedStderr();
    std::string std_out = testing::internal::GetCapturedStdout();
    if (c.ok) {
      ASSERT_NE(out, nullptr) << c.text;
      EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(length)), c.bytes) << c.text;
      EXPECT_EQ(err, "");
    } else {
      EXPECT_EQ(out, nullptr) << c.text;
      EXPECT_EQ(n, 0);
      EXPECT_EQ(length, 0);
      // In "Zm9vY=" the lone Y carries 6 bits, 2 short of a byte. The whole result is then
      // refused, including the "foo" already read.
      EXPECT_EQ(err, "base64Decode: encoding incomplete: at least 2 bits missing\n");
      EXPECT_EQ(std_out, "Base64Utils: error decoding\n");
    }
    delete[] out;
  }
}

TEST(ValueCipher, RoundTripsAndAgreesWithTheKitCopy) {
  DrainPool pool;
  // The game's own key, as the records use it (it lives only in the configuration).
  const char* key = GameConfig::shared().getSavedValueKey().c_str();
  const char* texts[] = {"", "0", "1", "-17", "123456789", "0_0:3;2_1:5;", "{\"a\":[1,2,3]}", "\x01\xfe long text!"};
  for (const char* text : texts) {
    engine::RefString* stored = RC4Encrypt::encrypt(text, key);
    ASSERT_NE(stored, nullptr);
    size_t n = strlen(text);
    EXPECT_EQ(stored->length(), (n + 2) / 3 * 4) << text;
    EXPECT_EQ(RC4Encrypt::decrypt(stored->getCString(), key)->getString(), text);
    engine::RefString* kit =
        zorviks::ZVEncryptRC4::encrypt(engine::RefString::create(text), engine::RefString::create(key));
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->getString(), stored->getString()) << text;
  }
}

TEST(ValueCipher, DamagedStoredTextDecipheringRules) {
  DrainPool pool;
  // The game's own key, as the records use it (it lives only in the configuration).
  const char* key = GameConfig::shared().getSavedValueKey().c_str();
  std::string stored = RC4Encrypt::encrypt("1234567", key)->getString();  // 12 characters, one "="
  std::string broken = stored.substr(0, 6) + "\n" + stored.substr(6);
  EXPECT_EQ(RC4Encrypt::decrypt(broken.c_str(), key)->getString(), "1234567");
  // Cut the last group to one character before its padding.
  std::string lone = stored.substr(0, 9) + "=";
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  // A decoding failure comes out as an empty string here, unlike the empty key, which gives null.
  EXPECT_EQ(RC4Encrypt::decrypt(lone.c_str(), key)->getString(), "");
  testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(RC4Encrypt::decrypt("", key)->getString(), "");
  EXPECT_EQ(RC4Encrypt::decrypt(nullptr, key)->getString(), "");
  // A zero byte in the deciphered bytes ends the text.
  unsigned char plain[3] = {'4', 0, '5'}, cipher[3];
  int n = 0;
  // 19 is the length of the key, which the configuration test checks as well; a key of another
  // length needs both changed.
  RC4(plain, 3, reinterpret_cast<unsigned char*>(const_cast<char*>(key)), 19, cipher, &n);
  EXPECT_EQ(RC4Encrypt::decrypt(Base64Encode::base64Encode(cipher, 3).c_str(), key)->getString(), "4");
}

}  // namespace
