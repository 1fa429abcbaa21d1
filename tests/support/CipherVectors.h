// Published vectors for RC4 (RFC 6229 key streams and well-known texts) and Base64 (RFC 4648): one
// table, run against the engine's cores and against each wrapper the game and the kit keep, with the
// checks both wrappers of each must pass.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cipher_vectors {

// Key stream bytes at `offset` when RC4 runs under `key` over zeros (key and stream in hex).
struct KeyStream {
  const char* key;
  size_t offset;
  const char* stream;
};
inline const KeyStream kKeyStreams[] = {
    {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
    {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
    {"0102030405", 240, "28cb1132c96ce286421dcaadb8b69eae"},
    {"0102030405", 256, "1cfcf62b03eddb641d77dfcf7f8d8c93"},
    {"01020304050607", 0, "293f02d47f37c9b633f2af5285feb46b"},
    {"0102030405060708", 0, "97ab8a1bf0afb96132f2f67258da15a8"},
    {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
    {"0102030405060708090a0b0c0d0e0f10", 16, "5248c4959014126a6e8a84f11d1a9e1c"},
};

// A text under a key, and its stored form: Base64 of the RC4 bytes ("Plaintext" under "Key" is
// BBF316E8D940AF0AD3).
struct Text {
  const char* key;
  const char* plain;
  const char* stored;
};
inline const Text kTexts[] = {
    {"Key", "Plaintext", "u/MW6NlArwrT"},
    {"Wiki", "pedia", "ECG/BCA="},
    {"Secret", "Attack at dawn", "RaAfZF/DWzg1UlRLm/U="},
    {"Key", "", ""},
};

// Plain bytes and their Base64.
struct Base64Pair {
  const char* plain;
  const char* encoded;
};
inline const Base64Pair kBase64[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

inline std::vector<unsigned char> hexBytes(const std::string& hex) {
  std::vector<unsigned char> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// The stream window a vector names, cut out of a run over offset + 16 zeros.
inline std::vector<unsigned char> window(const std::vector<unsigned char>& run, size_t offset) {
  return std::vector<unsigned char>(run.begin() + static_cast<long>(offset), run.end());
}

// The Base64 wrapper the game and the kit each keep: the text of length bytes, and the bytes of a text
// (new[]-allocated into *out, their count in *outLength and returned).
using Base64Encoder = std::string (*)(const unsigned char* data, unsigned int length);
using Base64Decoder = int (*)(const char* text, unsigned char** out, int* outLength);

// The wrapper writes and reads every published pair.
inline void expectBase64Pairs(Base64Encoder encode, Base64Decoder decode) {
  for (const Base64Pair& v : kBase64) {
    const std::string plain = v.plain;
    EXPECT_EQ(encode(reinterpret_cast<const unsigned char*>(plain.data()), static_cast<unsigned int>(plain.size())),
              v.encoded);
    unsigned char* out = nullptr;
    int length = -1;
    const int n = decode(v.encoded, &out, &length);
    ASSERT_NE(out, nullptr) << v.encoded;
    EXPECT_EQ(n, length) << v.encoded;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(length)), plain) << v.encoded;
    delete[] out;
  }
}

// The RC4 wrapper the game and the kit each keep: RC4 over length bytes of data into out, with
// *outLength set to length; false when refused.
using Rc4Wrapper = bool (*)(unsigned char* data, int length, unsigned char* key, int keyLength, unsigned char* out,
                            int* outLength);

// The wrapper run over zeros gives every published key stream.
inline void expectKeyStreams(Rc4Wrapper rc4) {
  for (const KeyStream& v : kKeyStreams) {
    std::vector<unsigned char> key = hexBytes(v.key);
    std::vector<unsigned char> zeros(v.offset + 16, 0), out(zeros.size(), 0xAA);
    int outLength = -1;
    ASSERT_TRUE(rc4(zeros.data(), static_cast<int>(zeros.size()), key.data(), static_cast<int>(key.size()), out.data(),
                    &outLength));
    EXPECT_EQ(outLength, static_cast<int>(zeros.size()));
    EXPECT_EQ(window(out, v.offset), hexBytes(v.stream)) << "key " << v.key << " offset " << v.offset;
  }
}

// The wrapper refuses an empty key, writing nothing and a length of 0, and null buffers.
inline void expectBadArgumentsRefused(Rc4Wrapper rc4) {
  unsigned char data[4] = {1, 2, 3, 4}, out[4] = {9, 9, 9, 9}, key[1] = {7};
  int outLength = 5;
  EXPECT_FALSE(rc4(data, 4, key, 0, out, &outLength));
  EXPECT_EQ(outLength, 0);
  EXPECT_EQ(out[0], 9);
  EXPECT_FALSE(rc4(nullptr, 4, key, 1, out, &outLength));
  EXPECT_FALSE(rc4(data, 4, key, 1, nullptr, &outLength));
}

}  // namespace cipher_vectors
