// Finding and reading files: search paths under the resource root, and the writable folder.
#include "resources/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Log.h"

namespace engine {

namespace {

bool isAbsolute(const std::string& path) {
  return !path.empty() && path[0] == '/';
}

// An empty folder yields the bare name, so the result stays relative instead of turning into
// "/name".
std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// An empty path stays empty, because adding a slash would turn "not set" into the root folder.
std::string withTrailingSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// A bare "a.json" gives ".", "/a.json" gives "/", and "saves/" gives "saves", so the result can
// always be opened as a folder.
std::string parentFolder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool isRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

FileUtils& FileUtils::shared() {
  static FileUtils instance;
  return instance;
}

void FileUtils::setResourceRoot(const std::string& root) {
  resourceRoot_ = root.empty() ? "." : root;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  searchPaths_ = paths;
}

// The first match wins: with root "Resources" and entry "hd", "a.png" is tried as
// "Resources/hd/a.png", then as "Resources/a.png". An absolute entry is used without the root.
std::string FileUtils::fullPathForFilename(const std::string& fileName) const {
  if (fileName.empty()) return std::string();
  if (isAbsolute(fileName)) return fileName;
  for (const std::string& entry : searchPaths_) {
    std::string folder = isAbsolute(entry) ? entry : joinPath(resourceRoot_, entry);
    std::string candidate = joinPath(folder, fileName);
    if (isRegularFile(candidate)) return candidate;
  }
  std::string candidate = joinPath(resourceRoot_, fileName);
  if (isRegularFile(candidate)) return candidate;
  return std::string();
}

bool FileUtils::isFileExist(const std::string& fullPath) const {
  if (fullPath.empty()) return false;
  if (isRegularFile(fullPath)) return true;
  // A relative name that is not a path from the working folder may still be a resource name.
  return !isAbsolute(fullPath) && !fullPathForFilename(fullPath).empty();
}

bool FileUtils::readFile(const std::string& fullPath, std::vector<unsigned char>* bytes, size_t maxBytes,
                         int* error) const {
  // With no error pointer given, the reference falls on a local, so every exit can set the reason
  // without a check.
  int ignored = 0;
  int& why = error ? *error : ignored;
  why = EINVAL;
  if (!bytes || fullPath.empty()) return false;
  // Emptied before anything can fail below, so a failed read never leaves an earlier file's bytes
  // behind.
  bytes->clear();
  if (!failedReadPath_.empty() && fullPath == failedReadPath_) {
    why = failedReadError_;
    return false;
  }
  // Without O_NONBLOCK, opening a FIFO waits for a writer for ever; the type is checked before any read.
  int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = errno;
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    logWarning("FileUtils: %s is larger than %zu bytes; not read", fullPath.c_str(), maxBytes);
    ::close(fd);
    why = EFBIG;
    return false;
  }
  // The size is only a hint for the allocation; the loop reads until end of file, so a file that
  // grows or shrinks meanwhile is still read to its actual end.
  bytes->reserve(static_cast<size_t>(st.st_size));
  unsigned char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = errno;
      ::close(fd);
      bytes->clear();
      return false;
    }
    if (n == 0) break;
    // The file may grow while we read it; the cap still holds.
    if (bytes->size() + static_cast<size_t>(n) > maxBytes) {
      logWarning("FileUtils: %s grew past %zu bytes; not read", fullPath.c_str(), maxBytes);
      ::close(fd);
      bytes->clear();
      why = EFBIG;
      return false;
    }
    bytes->insert(bytes->end(), buffer, buffer + n);
  }
  ::close(fd);
  why = 0;
  return true;
}

bool FileUtils::writeFileAtomically(const std::string& fullPath, const void* data, size_t length, int* error) const {
  int ignored = 0;
  int& why = error ? *error : ignored;
  why = EINVAL;
  if (fullPath.empty() || (length > 0 && !data)) return false;
  if (!writableFolderHeld(fullPath)) {
    why = ENOENT;
    logError("FileUtils: %s is not written: the data folder is gone", fullPath.c_str());
    return false;
  }
  std::string folder = parentFolder(fullPath);
  // The temporary file sits in the target's own folder because rename cannot move a file across
  // file systems.
  std::string temp = fullPath + ".tmp-XXXXXX";
  // mkstemp overwrites the six X's in place, so it needs a writable, terminated buffer; the name
  // it chose is copied back into temp for the rename or unlink.
  std::vector<char> pattern(temp.begin(), temp.end());
  pattern.push_back('\0');
  // stepFails sets errno itself, so an injected failure takes the same path as a real one; the
  // real call is then skipped.
  int fd = stepFails(FileStep::kOpen) ? -1 : ::mkstemp(pattern.data());
  if (fd < 0) {
    why = errno;
    logError("FileUtils: cannot create a temporary file beside %s: %s", fullPath.c_str(), std::strerror(why));
    return false;
  }
  temp.assign(pattern.data());
  ::fchmod(fd, 0644);
  const unsigned char* p = static_cast<const unsigned char*>(data);
  size_t left = length;
  bool ok = true;
  // write may accept fewer bytes than asked, so the pointer and the remainder advance by what it
  // took. A length of 0 skips the loop and produces an empty file.
  while (left > 0) {
    ssize_t n = stepFails(FileStep::kWrite) ? -1 : ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the final name
  // on a file whose contents were never stored.
  if (ok && (stepFails(FileStep::kSync) || ::fsync(fd) != 0)) ok = false;
  // Saved at once, since close, logging and unlink may change errno. It means something only when
  // ok is false, and a later close error does not replace it.
  int failure = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok && (stepFails(FileStep::kRename) || ::rename(temp.c_str(), fullPath.c_str()) != 0)) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    why = failure;
    logError("FileUtils: writing %s failed: %s", fullPath.c_str(), std::strerror(failure));
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is durable only once the folder itself is on disk.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  if (afterWrite_) afterWrite_(fullPath);
  why = 0;
  return true;
}

// Dropping the held folder makes the next getWritablePath create and hold the new one; until then
// no write is checked against a held folder.
void FileUtils::setWritablePath(const std::string& path) {
  writablePath_ = withTrailingSlash(path);
  writableFolder_.clear();
  if (writableFolderFd_ >= 0) ::close(writableFolderFd_);
  writableFolderFd_ = -1;
}

// The new folder is opened before the old descriptor is closed, so a failure leaves the previous
// one held.
bool FileUtils::rememberWritableFolder(const std::string& folder) const {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  if (writableFolderFd_ >= 0) ::close(writableFolderFd_);
  writableFolderFd_ = fd;
  writableFolder_ = folder;
  return true;
}

// Paths outside the held folder pass unchecked. Inside it, the open descriptor must still have
// links and the path must lead to the same device and inode.
bool FileUtils::writableFolderHeld(const std::string& fullPath) const {
  if (writableFolder_.empty() || fullPath.compare(0, writableFolder_.size(), writableFolder_) != 0) return true;
  struct stat held, now;
  if (::fstat(writableFolderFd_, &held) == 0 && held.st_nlink > 0 && ::stat(writableFolder_.c_str(), &now) == 0 &&
      now.st_dev == held.st_dev && now.st_ino == held.st_ino)
    return true;
  // A copy, so the name stays the same even if the handler changes the remembered folder through
  // this object.
  const std::string folder = writableFolder_;
  if (writableLost_) {
    if (!writableLost_(folder)) return false;
  } else {
    logWarning("FileUtils: the writable folder %s has gone; it is made again", folder.c_str());
    createDirectory(folder);
  }
  return rememberWritableFolder(folder);
}

std::string FileUtils::getWritablePath() const {
  std::string path = writablePath_;
  if (path.empty()) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome && isAbsolute(dataHome)) {
      path = joinPath(dataHome, "fizzlet/");
    } else if (home && isAbsolute(home)) {
      path = joinPath(home, ".local/share/fizzlet/");
    } else {
      path = "./";
    }
  }
  // Once a folder is held, asking for the same path again does not recreate it, which leaves its
  // loss for writableFolderHeld to notice. The path is returned even if creation failed.
  if (path != writableFolder_ && createDirectory(path)) rememberWritableFolder(path);
  return path;
}

bool FileUtils::createDirectory(const std::string& path) const {
  if (path.empty()) return false;
  std::string sofar;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    // For "/a/b/" the prefixes are "", "/a" and "/a/b"; the empty one is skipped.
    sofar = path.substr(0, end);
    if (!sofar.empty() && ::mkdir(sofar.c_str(), 0755) != 0 && errno != EEXIST) return false;
    start = end + 1;
  }
  // EEXIST is also what mkdir reports for a plain file of that name, so the end result is checked
  // to be a folder.
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::removeFile(const std::string& path) const {
  if (path.empty() || ::unlink(path.c_str()) != 0) return false;
  if (afterWrite_) afterWrite_(path);
  return true;
}

void FileUtils::removeLeftoverTemporaries(const std::string& path) const {
  if (path.empty()) return;
  const std::string folder = parentFolder(path);
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string marker = ".tmp-";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  int removed = 0;
  while (dirent* entry = ::readdir(dir)) {
    const std::string found = entry->d_name;
    // mkstemp's six characters follow the marker.
    if (found.size() < name.size() + marker.size() + 6 || found.compare(0, name.size(), name) != 0) continue;
    // For "a.json", the entry "a.json.tmp-Ab12Cd" has 17 characters, so at is 17 - 6 - 5 = 6, the
    // name's length, and it goes. "a.json.bak.tmp-Ab12Cd" gives 10 and stays.
    const size_t at = found.size() - 6 - marker.size();
    if (found.compare(at, marker.size(), marker) != 0 || (!name.empty() && at != name.size())) continue;
    if (::unlink(joinPath(folder, found).c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  if (removed > 0) logInfo("FileUtils: removed %d leftover temporary files beside %s", removed, path.c_str());
}

// Replacing the whole state also zeroes the counters, so nth counts from this call.
void FileUtils::failStep(int nth, FileStep kind, int error, bool persistent) {
  fault_ = Fault();
  fault_.nth = nth < 0 ? 0 : nth;
  fault_.kind = kind;
  fault_.error = error;
  fault_.persistent = persistent;
}

void FileUtils::failReadsOf(const std::string& path, int error) {
  failedReadPath_ = path;
  failedReadError_ = error;
}

int FileUtils::stepCount(FileStep kind) const {
  return fault_.counts[static_cast<int>(kind)];
}

// Each step counts under its own kind and under kAny, even with the hook off. With nth 3 and kAny,
// a write that needs one write call fails at the sync: open is 1, write 2, sync 3.
bool FileUtils::stepFails(FileStep kind) const {
  ++fault_.counts[static_cast<int>(FileStep::kAny)];
  ++fault_.counts[static_cast<int>(kind)];
  if (fault_.nth == 0) return false;
  const int seen = fault_.counts[static_cast<int>(fault_.kind)];
  // Without this test, a sync following the second write would fail too when nth is 2 for kWrite,
  // because the write counter still reads 2.
  if (fault_.kind != FileStep::kAny && fault_.kind != kind) return false;
  if (seen == fault_.nth || (fault_.persistent && seen > fault_.nth)) {
    errno = fault_.error;
    return true;
  }
  return false;
}

}  // namespace engine
