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

// compare stops at the end of s, so a string shorter than the prefix is simply unequal: "jni" does
// not start with "jni/".
bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// The match is exact and case-sensitive; a file with another extension is neither scanned for
// includes nor indexed by its path endings.
bool isSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".c" || ext == ".cc" || ext == ".cpp";
}

// Our source files, relative to root, with '/' separators, sorted; build folders and hidden ones are
// left out.
std::vector<std::string> sourceFiles(const fs::path& root) {
  std::vector<std::string> files;
  for (const char* top : {"engine", "Classes", "host", "include", "jni", "web", "desktop", "tests", "bench", "tools"}) {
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
  // The host core and its C API sit on the game; every host reaches the game through them.
  if (startsWith(path, "host/") || startsWith(path, "include/")) return 3;
  for (const char* top : {"jni/", "web/", "desktop/", "tests/", "bench/", "tools/"})
    if (startsWith(path, top)) return 4;
  return -1;
}

namespace {

// The files an include may name: the one beside the includer, and every file whose path ends in it
// (every folder may be an include root).
class IncludeResolver {
 public:
  // Files each path under itself and under what follows each slash: engine/nodes/Node.h is found
  // as that, as nodes/Node.h and as Node.h. The multimap keeps every file that shares an ending.
  IncludeResolver(const fs::path& root, const std::vector<std::string>& files) : root_(root) {
    for (const std::string& file : files) {
      bySuffix_.emplace(file, file);
      for (size_t slash = file.find('/'); slash != std::string::npos; slash = file.find('/', slash + 1))
        bySuffix_.emplace(file.substr(slash + 1), file);
    }
  }
  std::vector<std::string> matches(const std::string& includer, const std::string& named) const {
    std::vector<std::string> found;
    // Normalising resolves "..", which the suffix index cannot: "../desktop/Player.h" named in
    // Classes/GameData.h becomes desktop/Player.h. A file beside the includer may be listed twice,
    // here and by suffix; the checks below only test each match, so a repeat changes nothing.
    const fs::path beside = (fs::path(includer).parent_path() / named).lexically_normal();
    if (fs::is_regular_file(root_ / beside)) found.push_back(beside.generic_string());
    auto range = bySuffix_.equal_range(named);
    for (auto it = range.first; it != range.second; ++it) found.push_back(it->second);
    return found;
  }

 private:
  fs::path root_;
  std::multimap<std::string, std::string> bySuffix_;
};

// Calls check(file, line, named, matches) for every quoted include that names a file of the tree.
template <typename Check>
void forEachInclude(const fs::path& root, const std::vector<std::string>& files, Check check) {
  const IncludeResolver resolver(root, files);
  // Allows spaces around the "#" and ignores angle brackets. It looks at one line at a time,
  // without regard to #if or block comments, so an include inside either counts too.
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  for (const std::string& file : files) {
    std::ifstream in(root / file);
    std::string text;
    // The number advances in the loop header, so lines skipped by continue are counted as well.
    for (int number = 1; std::getline(in, text); ++number) {
      std::smatch m;
      if (!std::regex_search(text, m, include)) continue;
      const std::string named = m[1];
      const std::vector<std::string> matches = resolver.matches(file, named);
      if (!matches.empty()) check(file, number, named, matches);
    }
  }
}

// Every include whose matches the rule allows none of, with the first file it names; allowed(file,
// match) says whether file may include match.
template <typename Allowed>
std::vector<Violation> includesAllowedNowhere(const std::string& rootName, Allowed allowed) {
  const fs::path root(rootName);
  std::vector<Violation> violations;
  forEachInclude(
      root, sourceFiles(root),
      [&](const std::string& file, int line, const std::string& named, const std::vector<std::string>& matches) {
        for (const std::string& match : matches)
          if (allowed(file, match)) return;
        violations.push_back({file, line, named, matches.front()});
      });
  return violations;
}

}  // namespace

std::vector<Violation> upwardIncludes(const std::string& root) {
  return includesAllowedNowhere(
      root, [](const std::string& file, const std::string& match) { return layerOf(match) <= layerOf(file); });
}

std::string testAreaOf(const std::string& path) {
  if (!startsWith(path, "tests/")) return "";
  // The search starts at 6, just past "tests/". For tests/unit/game_model/X.cpp the slashes found
  // are at 10 and 21, which gives tests/unit/game_model; deeper folders belong to the same area.
  const size_t kindEnd = path.find('/', 6);
  if (kindEnd == std::string::npos) return "tests";
  const size_t areaEnd = path.find('/', kindEnd + 1);
  if (areaEnd == std::string::npos) return path.substr(0, kindEnd);
  return path.substr(0, areaEnd);
}

// Only test files have an area; each may include its own area, shared support and anything outside tests/.
std::vector<Violation> crossAreaIncludes(const std::string& root) {
  return includesAllowedNowhere(root, [](const std::string& file, const std::string& match) {
    const std::string area = testAreaOf(file), target = testAreaOf(match);
    return area.empty() || target.empty() || target == area || target == "tests/support";
  });
}

}  // namespace layering
