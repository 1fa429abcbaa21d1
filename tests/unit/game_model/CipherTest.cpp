// RC4 and Base64 against published vectors, the tolerant decoder's rules, and the two cipher copies.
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

namespace {

// Tests the ciphers from the bottom up: first RC4 on raw bytes, then Base64 in both directions,
// then RC4Encrypt, which joins the two to turn text into a storable string and back. Known vectors
// fix the exact bytes, so values that were already stored stay readable. The kit's copy of the
// cipher must produce the same text as the game's. The later tests pin down what damaged, empty or
// null input gives, which is sometimes an empty string and sometimes null.
std::vector<unsigned char> hex(const char* text) {
  std::vector<unsigned char> bytes;
  // Takes two digits at a time and skips spaces between pairs. A single digit left at the end is
  // ignored.
  for (const char* p = text; p[0] && p[1];) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(p, 2), nullptr, 16)));
    p += 2;
  }
  return bytes;
}

// The key and the stream are hex text; offset says how far into the key stream the 16 expected
// bytes begin.
struct Rc4Vector {
  const char* key;
  int offset;
  const char* stream;
};

TEST(RC4, MatchesPublishedKeyStreams) {
  // The offsets 240 and 256 lie on either side of the point where RC4's one-byte index wraps
  // round.
  const Rc4Vector vectors[] = {
      {"0102030405", 0, "b2 39 63 05 f0 3d c0 27 cc c3 52 4a 0a 11 18 a8"},
      {"0102030405", 16, "69 82 94 4f 18 fc 82 d5 89 c4 03 a4 7a 0d 09 19"},
      {"0102030405", 240, "28 cb 11 32 c9 6c e2 86 42 1d ca ad b8 b6 9e ae"},
      {"0102030405", 256, "1c fc f6 2b 03 ed db 64 1d 77 df cf 7f 8d 8c 93"},
      {"0102030405060708090a0b0c0d0e0f10", 0, "9a c7 cc 9a 60 9d 1e f7 b2 93 28 99 cd e4 1b 97"},
      {"0102030405060708090a0b0c0d0e0f10", 16, "52 48 c4 95 90 14 12 6a 6e 8a 84 f1 1d 1a 9e 1c"},
  };
  for (const Rc4Vector& v : vectors) {
    std::vector<unsigned char> key = hex(v.key);
    std::vector<unsigned char> expected = hex(v.stream);
    // RC4 XORs its key stream onto the input, so zeros give the stream itself. Offset 240 needs
    // 256 zeros, the last 16 of which are compared. The 0xAA filling makes bytes that were not
    // written show up.
    std::vector<unsigned char> zeros(v.offset + 16, 0), out(zeros.size(), 0xAA);
    int outLength = -1;
    ASSERT_TRUE(RC4(zeros.data(), static_cast<int>(zeros.size()), key.data(), static_cast<int>(key.size()), out.data(),
                    &outLength));
    EXPECT_EQ(outLength, static_cast<int>(zeros.size()));
    EXPECT_EQ(std::vector<unsigned char>(out.begin() + v.offset, out.end()), expected)
        << "key " << v.key << " offset " << v.offset;
  }
}

TEST(RC4, RefusesEmptyKeyAndNullBuffers) {
  unsigned char data[4] = {1, 2, 3, 4}, out[4] = {9, 9, 9, 9}, key[1] = {7};
  int outLength = 5;
  EXPECT_FALSE(RC4(data, 4, key, 0, out, &outLength));
  // A refusal sets the length to 0 and leaves the output buffer alone; the starting values 5 and 9
  // make both visible.
  EXPECT_EQ(outLength, 0);
  EXPECT_EQ(out[0], 9);
  EXPECT_FALSE(RC4(nullptr, 4, key, 1, out, &outLength));
  EXPECT_FALSE(RC4(data, 4, key, 1, nullptr, &outLength));
  DrainPool pool;
  // At this level an empty key or a null argument gives null, not an empty string.
  EXPECT_EQ(RC4Encrypt::encrypt("12", ""), nullptr);
  EXPECT_EQ(RC4Encrypt::decrypt("MTI=", ""), nullptr);
  EXPECT_EQ(RC4Encrypt::encrypt(nullptr, "k"), nullptr);
  EXPECT_EQ(RC4Encrypt::encrypt("12", nullptr), nullptr);
}

TEST(Base64, EncodesPublishedVectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& v : vectors) {
    std::string plain = v.first;
    EXPECT_EQ(Base64Encode::base64Encode(reinterpret_cast<const unsigned char*>(plain.data()),
                                         static_cast<unsigned int>(plain.size())),
              v.second);
    unsigned char* out = nullptr;
    int length = -1;
    int n = Base64Encode::base64Decode(v.second, &out, &length);
    // Even empty text gives a buffer, so null can stand for failure. The caller owns it and frees
    // it with delete[].
    ASSERT_NE(out, nullptr) << v.second;
    EXPECT_EQ(n, length);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(length)), plain);
    delete[] out;
  }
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
    // Each started group of 3 bytes becomes 4 characters: 9 bytes give 12, 1 byte gives 4 and
    // empty text gives 0.
    EXPECT_EQ(stored->length(), (n + 2) / 3 * 4) << text;
    EXPECT_EQ(RC4Encrypt::decrypt(stored->getCString(), key)->getString(), text);
    engine::RefString* kit =
        zorviks::ZVEncryptRC4::encrypt(engine::RefString::create(text), engine::RefString::create(key));
    ASSERT_NE(kit, nullptr);
    // Both copies have to agree on the stored text, so that either one can read what the other
    // wrote.
    EXPECT_EQ(kit->getString(), stored->getString()) << text;
  }
  // The stored form of a known value under a known key is fixed: RC4("Key") over "Plaintext".
  EXPECT_EQ(RC4Encrypt::encrypt("Plaintext", "Key")->getString(),
            Base64Encode::base64Encode(hex("bbf316e8d940af0ad3").data(), 9));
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
