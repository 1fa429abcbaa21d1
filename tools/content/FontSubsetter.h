// Cuts a font down to the characters of the game's own texts (fonttools' pyftsubset), so the common
// texts need a small font file and the full one is opened only for text from outside.
#pragma once
#include <string>
#include <vector>

namespace content {

class FontSubsetter {
 public:
  // The characters beyond ASCII of every literal that has any, each once, in code-point order, as UTF-8.
  // Literals that are pure ASCII add nothing: the subset always keeps printable ASCII.
  static std::string textCharacters(const std::vector<std::string>& literals);
  // Writes the subset of font (the first face of a collection) with printable ASCII and the characters
  // to out, through a temporary file renamed at the end, so a failure leaves the old file as it was.
  static bool write(const std::string& font, const std::string& characters, const std::string& out,
                    const std::string& workDir, std::string* error);
};

}  // namespace content
