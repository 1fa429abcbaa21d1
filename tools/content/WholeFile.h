// Reads a whole file into a string, for the build tools' inputs (sources, templates, manifests).
#pragma once
#include <string>

namespace content {

// False when the file cannot be opened; *text is then untouched.
bool readWholeFile(const std::string& path, std::string* text);

}  // namespace content
