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
  // The folder was removed (or replaced) while the player ran: makes it again and takes the lock in
  // it, as a start would. False, with a log line, when another player holds it now or it cannot be
  // made: the caller must then write nothing there.
  bool retake();
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  InstanceLock(int fd, const std::string& folder) : fd_(fd), folder_(folder) {}
  int fd_;
  std::string folder_;
};

}  // namespace fizzlet_desktop
