// Font subsets for the game's texts.
#include "FontSubsetter.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>

#include "ProcessRunner.h"
#include "resources/FileUtils.h"

namespace content {
namespace {

// The length of the UTF-8 sequence that starts with byte c; 1 for stray bytes, which are then skipped.
size_t sequenceLength(unsigned char c) {
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

uint32_t decode(const std::string& s, size_t i, size_t n) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  uint32_t cp = n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

}  // namespace

std::string FontSubsetter::textCharacters(const std::vector<std::string>& literals) {
  std::set<std::pair<uint32_t, std::string>> characters;
  for (const std::string& literal : literals) {
    for (size_t i = 0; i < literal.size();) {
      const size_t n = sequenceLength(static_cast<unsigned char>(literal[i]));
      if (n > 1 && i + n <= literal.size()) characters.insert({decode(literal, i, n), literal.substr(i, n)});
      i += n;
    }
  }
  std::string out;
  for (const auto& c : characters) out += c.second;
  return out;
}

bool FontSubsetter::write(const std::string& font, const std::string& characters, const std::string& out,
                          const std::string& workDir, std::string* error) {
  const std::string textFile = workDir + "/subset-" + std::to_string(getpid()) + ".txt";
  // Beside the output, so the rename stays on one file system.
  const std::string fontFile = out + ".tmp-" + std::to_string(getpid()) + ".ttf";
  if (!engine::FileUtils::shared().writeFileAtomically(textFile, characters.data(), characters.size())) {
    *error = textFile + ": cannot write";
    return false;
  }
  // Fixed arguments and no shell: the file names cannot become options or commands.
  const bool made = ProcessRunner::run({"pyftsubset", font, "--font-number=0", "--text-file=" + textFile,
                                        "--unicodes=U+0020-007E", "--layout-features=*", "--notdef-outline", "--drop-tables+=FFTM",
                                        "--output-file=" + fontFile},
                                       error);
  std::remove(textFile.c_str());
  if (!made) {
    std::remove(fontFile.c_str());
    *error = font + ": cannot make the subset " + out + " (" + *error + "; fonttools installed?)";
    return false;
  }
  if (std::rename(fontFile.c_str(), out.c_str()) != 0) {
    std::remove(fontFile.c_str());
    *error = out + ": cannot write";
    return false;
  }
  return true;
}

}  // namespace content
