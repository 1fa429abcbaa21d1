// The data folder's lock: flock on fizzlet.lock, with the holder's process id written in it for the
// message a second player prints.
#include "InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/Log.h"

namespace fizzlet_desktop {

// Takes an exclusive flock on a file in the data folder and ties it to an object that owns the
// descriptor. Once the lock is held, the process id replaces the file's old text, and an attempt
// that finds the lock taken reads that text for its message. retake goes through acquire again and
// moves the new descriptor into the existing object.
std::unique_ptr<InstanceLock> InstanceLock::acquire(const std::string& folder, std::string* error) {
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  const std::string path = (std::filesystem::path(folder) / "fizzlet.lock").string();
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = "cannot use the data folder " + folder + ": " + std::strerror(errno);
    return nullptr;
  }
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
  // player to end.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved before pread and close, which may change errno.
    const int why = errno;
    char holder[32] = {0};
    const ssize_t n = pread(fd, holder, sizeof holder - 1, 0);
    close(fd);
    if (why == EWOULDBLOCK) {
      std::string pid = n > 0 ? std::string(holder, static_cast<size_t>(n)) : "";
      while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
      *error = "another Fizzlet player (" + (pid.empty() ? std::string("process unknown") : "process " + pid) +
               ") is using the data folder " + folder + "; close it first, or start this one with --data-dir";
    } else {
      *error = "cannot lock the data folder " + folder + ": " + std::strerror(why);
    }
    return nullptr;
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  // Emptied first, so a shorter id leaves no digits of a longer one behind: 87 over 12345 would
  // otherwise read 87, a newline, then 45.
  if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // Only the message of a second player loses the process id.
  }
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd, folder));
}

bool InstanceLock::retake() {
  std::string error;
  std::unique_ptr<InstanceLock> fresh = acquire(folder_, &error);
  if (!fresh) {
    engine::logError("player: the data folder %s was removed while the game ran, and %s", folder_.c_str(),
                     error.c_str());
    return false;
  }
  engine::logWarning("player: the data folder %s was removed while the game ran; made again and locked",
                     folder_.c_str());
  close(fd_);
  // The descriptor changes owner; with -1 left in fresh, its destructor does not close the one
  // kept here.
  fd_ = fresh->fd_;
  fresh->fd_ = -1;
  return true;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace fizzlet_desktop
