// The .pvr.ccz texture container: a "CCZ!" (or enciphered "CCZp") header around a zlib-compressed
// PVR v2 RGBA8888 image. Reader and writer live together so that the content tool shares them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PvrCcz {
 public:
  // The four-word key for enciphered files; set once before the first texture loads.
  static void setKey(const uint32_t key[4]);
  static void clearKey();

  // True if the bytes start with a CCZ header (plain or enciphered).
  static bool isPvrCcz(const unsigned char* data, size_t length);
  // Decodes to straight RGBA8888 rows from the top; false (and a log line) for anything malformed.
  static bool decode(const unsigned char* data, size_t length, int* width, int* height, std::vector<uint8_t>* rgba);
  // The same for an uncompressed PVR v2 RGBA8888 file (what a CCZ file wraps).
  static bool decodePvr(const unsigned char* data, size_t length, int* width, int* height, std::vector<uint8_t>* rgba);
  // Quiet forms: on failure the reason goes to *why instead of the log (for callers that log once, with a name).
  static bool decode(const unsigned char* data, size_t length, int* width, int* height, std::vector<uint8_t>* rgba,
                     std::string* why);
  static bool decodePvr(const unsigned char* data, size_t length, int* width, int* height, std::vector<uint8_t>* rgba,
                        std::string* why);
  // Encodes straight RGBA8888; enciphered with `key` when it is not null. Empty on failure
  // (pixels that do not match the size, a side above 8192, an all-zero key).
  static std::vector<uint8_t> encode(int width, int height, const std::vector<uint8_t>& rgba, const uint32_t* key);
};

}  // namespace engine
