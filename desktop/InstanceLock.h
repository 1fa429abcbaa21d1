// One player per data folder: an advisory lock on a file in the folder, held for the process lifetime.
#pragma once
#include <memory>
#include <string>

namespace fizzlet_desktop {

class InstanceLock {
 public:
  // Locks <folder>/fizzlet.lock (creating the folder and file when missing). Null when another process
  // holds it, or when the file cannot be made; *error then says which, for the player to print.
  // The kernel drops the lock when the process ends, so a crash never leaves it stale.
  static std::unique_ptr<InstanceLock> acquire(const std::string& folder, std::string* error);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace fizzlet_desktop
