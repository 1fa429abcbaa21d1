// Whole-file reads for the build tools.
#include "WholeFile.h"

#include <fstream>
#include <sstream>

namespace content {

bool readWholeFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

}  // namespace content
