// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when the object goes.
#pragma once
#include <string>

namespace fizzlet_desktop {

class TemporaryFolder {
 public:
  // An empty prefix makes no folder (path() is empty); so does a failure, which is logged.
  explicit TemporaryFolder(const std::string& prefix);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace fizzlet_desktop
