// Reads the quoted includes of a source tree and names every one that points up the layers
// (engine <- kit <- game <- the hosts, tests, benchmarks and tools on top) or from one test area
// into another.
#pragma once
#include <string>
#include <vector>

namespace layering {

// 0 engine/, 1 Classes/ZVKit/ (the maker's kit), 2 the rest of Classes/ (with the cross-promotion kit
// and the bridge), 3 jni/, web/, desktop/, tests/, bench/, tools/; -1 for a file in none of them.
int layerOf(const std::string& path);

struct Violation {
  std::string file;  // relative to the root
  int line;
  std::string included;  // as written
  std::string target;    // the file it names, in a higher layer
};

// Every quoted include of every C/C++ file below root whose only matches lie in a higher layer than
// the including file. An include matches a file beside the includer or any file whose path ends in
// it (every folder may be an include root); includes that match nothing (system and generated
// headers) are left alone.
std::vector<Violation> upwardIncludes(const std::string& root);

// The test area of a file: "tests/<kind>/<area>" (or "tests/<kind>" for files directly in a kind's
// folder), "tests/support" for what areas share; "" outside tests/.
std::string testAreaOf(const std::string& path);

// Every quoted include by which a test file reaches into another test area than its own; what
// several areas share lives in tests/support/.
std::vector<Violation> crossAreaIncludes(const std::string& root);

}  // namespace layering
