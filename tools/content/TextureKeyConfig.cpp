// Reading the texture key for the content build.
#include "TextureKeyConfig.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace content {
namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

}  // namespace

bool TextureKeyConfig::load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot read the configuration";
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return parse(s.str(), path, error);
}

bool TextureKeyConfig::parse(const std::string& text, const std::string& fileName, std::string* error) {
  std::istringstream in(text);
  std::string line;
  bool haveKey = false;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    std::string name = trim(t.substr(0, eq)), value = trim(t.substr(eq + 1));
    if (name == "texturesEnciphered") {
      if (value == "true" || value == "1") enciphered = true;
      else if (value == "false" || value == "0") enciphered = false;
      else {
        *error = fileName + ":" + std::to_string(n) + ": texturesEnciphered must be true or false";
        return false;
      }
    } else if (name == "kTextureKey") {
      std::istringstream words(value);
      std::string w;
      int count = 0;
      while (std::getline(words, w, ',')) {
        w = trim(w);
        char* end = nullptr;
        errno = 0;
        unsigned long long v = std::strtoull(w.c_str(), &end, 0);
        if (w.empty() || *end || errno || v > 0xffffffffull || count >= 4) {
          *error = fileName + ":" + std::to_string(n) + ": kTextureKey must be four 32-bit words";
          return false;
        }
        key[count++] = uint32_t(v);
      }
      if (count != 4) {
        *error = fileName + ":" + std::to_string(n) + ": kTextureKey must be four 32-bit words";
        return false;
      }
      haveKey = true;
    }
  }
  if (enciphered && (!haveKey || (key[0] | key[1] | key[2] | key[3]) == 0)) {
    *error = fileName + ": enciphered textures need a non-zero kTextureKey";
    return false;
  }
  return true;
}

}  // namespace content
