// The include graph of the tree and the layer of each file.
#include "IncludeLayers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

namespace fs = std::filesystem;

namespace layering {

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool isSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".c" || ext == ".cc" || ext == ".cpp";
}

// Our source files, relative to root, with '/' separators, sorted; build folders and hidden ones are
// left out.
std::vector<std::string> sourceFiles(const fs::path& root) {
  std::vector<std::string> files;
  for (const char* top : {"engine", "Classes", "jni", "desktop", "tests", "bench", "tools"}) {
    const fs::path dir = root / top;
    if (!fs::is_directory(dir)) continue;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
      const std::string name = it->path().filename().string();
      if (it->is_directory() && (name.empty() || name[0] == '.' || startsWith(name, "build"))) {
        it.disable_recursion_pending();
        continue;
      }
      if (it->is_regular_file() && isSource(it->path()))
        files.push_back(fs::relative(it->path(), root).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int layerOf(const std::string& path) {
  if (startsWith(path, "engine/")) return 0;
  if (startsWith(path, "Classes/ZVKit/ZVAdKit/")) return 2;
  if (startsWith(path, "Classes/ZVKit/")) return 1;
  if (startsWith(path, "Classes/")) return 2;
  for (const char* top : {"jni/", "desktop/", "tests/", "bench/", "tools/"})
    if (startsWith(path, top)) return 3;
  return -1;
}

std::vector<Violation> upwardIncludes(const std::string& rootName) {
  const fs::path root(rootName);
  const std::vector<std::string> files = sourceFiles(root);
  // Every file under each of its path suffixes, so "nodes/Label.h" finds engine/nodes/Label.h.
  std::multimap<std::string, std::string> bySuffix;
  for (const std::string& file : files) {
    bySuffix.emplace(file, file);
    for (size_t slash = file.find('/'); slash != std::string::npos; slash = file.find('/', slash + 1))
      bySuffix.emplace(file.substr(slash + 1), file);
  }
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Violation> violations;
  for (const std::string& file : files) {
    const int layer = layerOf(file);
    std::ifstream in(root / file);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
      std::smatch m;
      if (!std::regex_search(text, m, include)) continue;
      const std::string named = m[1];
      std::vector<std::string> matches;
      const fs::path beside = (fs::path(file).parent_path() / named).lexically_normal();
      if (fs::is_regular_file(root / beside)) matches.push_back(beside.generic_string());
      auto range = bySuffix.equal_range(named);
      for (auto it = range.first; it != range.second; ++it) matches.push_back(it->second);
      if (matches.empty()) continue;
      bool allowed = false;
      std::string higher;
      for (const std::string& match : matches) {
        const int target = layerOf(match);
        if (target <= layer) allowed = true;
        else if (higher.empty()) higher = match;
      }
      if (!allowed) violations.push_back({file, number, named, higher});
    }
  }
  return violations;
}

}  // namespace layering
