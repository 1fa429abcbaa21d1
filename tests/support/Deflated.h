// Bytes compressed by the system's zlib at its best level, for readers that must inflate what zlib
// writes: windowBits 15 gives a zlib stream, 31 a gzip one.
#pragma once
#include <zlib.h>

#include <vector>

inline std::vector<unsigned char> deflated(const std::vector<unsigned char>& data, int windowBits) {
  z_stream s{};
  deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  std::vector<unsigned char> out(deflateBound(&s, static_cast<uLong>(data.size())) + 64);
  s.next_in = const_cast<unsigned char*>(data.data());
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}
