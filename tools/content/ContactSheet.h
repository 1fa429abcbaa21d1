// A review picture per profile: every frame and picture of the built content with its name.
#pragma once
#include <string>

#include "Manifest.h"

namespace content {

class ContactSheet {
 public:
  // Reads the built files under resourcesDir and writes outDir/<profile folder>.png.
  static bool write(const Manifest& manifest, size_t profile, const std::string& resourcesDir,
                    const std::string& workDir, const std::string& outDir, std::string* error);
};

}  // namespace content
