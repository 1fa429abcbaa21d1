// Font subsets for the game's texts.
#include "FontSubsetter.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>

#include "ProcessRunner.h"
#include "base/Utf8.h"
#include "resources/FileUtils.h"

namespace content {

std::string FontSubsetter::textCharacters(const std::vector<std::string>& literals) {
  std::set<std::pair<uint32_t, std::string>> characters;
  for (const std::string& literal : literals) {
    for (size_t i = 0; i < literal.size();) {
      // ASCII is always in the font; a stray byte decodes alone and is skipped too.
      const size_t start = i;
      const uint32_t cp = engine::decodeUtf8(literal, i);
      if (i - start > 1) characters.insert({cp, literal.substr(start, i - start)});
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
  const bool made = ProcessRunner::run(
      {"pyftsubset", font, "--font-number=0", "--text-file=" + textFile, "--unicodes=U+0020-007E",
       "--layout-features=*", "--notdef-outline", "--drop-tables+=FFTM", "--output-file=" + fontFile},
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
