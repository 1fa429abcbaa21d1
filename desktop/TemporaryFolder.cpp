// mkdtemp, and removal of only the folder it made.
#include "TemporaryFolder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/Log.h"

namespace fizzlet_desktop {

// Makes a uniquely named folder and deletes its tree on destruction. path_ is set only when
// mkdtemp succeeds, so an empty path leaves the destructor nothing to remove.
TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  if (prefix.empty()) return;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable, terminated buffer.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()))
    path_ = buffer.data();
  else
    engine::logError("player: no temporary folder could be made under %s", pattern.c_str());
}

TemporaryFolder::~TemporaryFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace fizzlet_desktop
