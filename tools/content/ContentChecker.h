// Checks the built content against the manifest, and the game's sources against the manifest.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "Manifest.h"

namespace content {

class ContentChecker {
 public:
  explicit ContentChecker(const Manifest& manifest) : m_(manifest) {}

  // Every file of every profile exists; every sheet parses, lists every frame of the manifest and its
  // texture decodes at the size the sheet states. One line per problem.
  std::vector<std::string> checkResources(const std::string& resourcesDir) const;

  // The .cpp and .h files under dir, recursively, in name order.
  static std::vector<std::string> sourceFiles(const std::string& dir);
  // String literals of C++ source text (comments skipped, escapes decoded).
  static std::vector<std::string> stringLiterals(const std::string& source);
  // The resource names among literals: names ending in a content extension, and frame-name prefixes
  // of digit labels ("...Number/", "...NumberZh/").
  static std::vector<std::string> resourceNames(const std::vector<std::string>& literals);
  // Every resource name used by the .cpp/.h files under dir (recursively) that the manifest lacks,
  // as "file: name".
  std::vector<std::string> checkSources(const std::string& dir) const;
  // Whether one name from the code is covered: a file or frame (directly, or under "Sound/" or "Fonts/"),
  // an alias of one,
  // a "%d" pattern with at least one match, or a digit prefix with all ten digits.
  bool covers(const std::string& name) const;

 private:
  const Manifest& m_;
};

}  // namespace content
