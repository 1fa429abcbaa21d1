// zlib and gzip streams: inflating through stb_image's inflater on every platform, deflating through
// zlib where the build has it (the content tools) and through stb_image_write elsewhere (the browser).
#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Zlib {
 public:
  // A zlib stream that must inflate to exactly `length` bytes and end the input with a matching
  // Adler-32; false for anything else (damage, a wrong key, a length that does not match).
  static bool inflateExactly(const unsigned char* in, size_t inLength, size_t length, std::vector<unsigned char>* out);
  // A gzip or zlib stream (told apart by its header), checksum checked; false beyond maxBytes.
  static bool inflateGzipOrZlib(const unsigned char* in, size_t inLength, size_t maxBytes,
                                std::vector<unsigned char>* out);
  static bool looksLikeGzipOrZlib(const unsigned char* in, size_t inLength);
  // A zlib stream of the data at the best compression on hand; empty on failure.
  static std::vector<unsigned char> deflate(const unsigned char* data, size_t length);
};

}  // namespace engine
