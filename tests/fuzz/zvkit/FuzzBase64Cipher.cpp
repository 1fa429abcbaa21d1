// Fuzz target: any text through the Base64 decoder and the decipher, and plain texts through a full cycle.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "ZVBase64Encode.h"
#include "ZVEncryptRC4.h"
#include "base/AutoreleasePool.h"
#include "base/RefString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  unsigned char* decoded = nullptr;
  int n = -1;
  int result = zorviks::ZVBase64Encode::decode(text.c_str(), &decoded, &n);
  if (result != n || n < 0 || (n > 0 && !decoded)) __builtin_trap();
  if (static_cast<unsigned int>(n) >
      zorviks::ZVBase64Encode::decodedCapacity(static_cast<unsigned int>(strlen(text.c_str()))))
    __builtin_trap();
  if (decoded) {
    // What decoded once encodes to a text that decodes to the same bytes.
    std::string again = zorviks::ZVBase64Encode::encode(decoded, static_cast<unsigned int>(n));
    unsigned char* twice = nullptr;
    int m = 0;
    zorviks::ZVBase64Encode::decode(again.c_str(), &twice, &m);
    if (m != n || (n > 0 && memcmp(decoded, twice, static_cast<size_t>(n)) != 0)) __builtin_trap();
    delete[] twice;
  }
  delete[] decoded;

  auto* key = engine::RefString::create("zvkit-fuzz-key");
  engine::RefString* input = engine::RefString::create(text.c_str());
  if (!zorviks::ZVEncryptRC4::decrypt(input, key)) __builtin_trap();
  engine::RefString* stored = zorviks::ZVEncryptRC4::encrypt(input, key);
  if (!stored || zorviks::ZVEncryptRC4::decrypt(stored, key)->getString() != input->getString()) __builtin_trap();
  engine::AutoreleasePool::current().drain();
  return 0;
}
