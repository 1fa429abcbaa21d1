// Finding and reading files: search paths under the resource root, and the writable folder.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The steps of an atomic write that the fault hook can make fail.
enum class FileStep { kAny, kOpen, kWrite, kSync, kRename };

class FileUtils {
 public:
  static FileUtils& shared();

  // The folder that holds the resource folders: "Resources" under the working folder unless set
  // (the desktop player sets the one next to the program).
  void setResourceRoot(const std::string& root);
  const std::string& getResourceRoot() const { return resourceRoot_; }
  // Relative entries are under the resource root; tried in order, then the root itself.
  void setSearchPaths(const std::vector<std::string>& paths);
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

  // Absolute names are returned as they are; empty when the file exists nowhere.
  std::string fullPathForFilename(const std::string& fileName) const;
  // True for an existing file at that path, or (for a relative name) anywhere on the search paths.
  bool isFileExist(const std::string& fullPath) const;
  // Whole file; false when it cannot be read. Refuses files above maxBytes (default 64 MB, EFBIG) and
  // anything but a regular file (EINVAL; a FIFO or device is never waited on). *error, when asked
  // for, gets the errno of the failure, 0 on success.
  bool readFile(const std::string& fullPath, std::vector<unsigned char>* bytes, size_t maxBytes = 64u << 20,
                int* error = nullptr) const;
  // Writes to a temporary file beside it, then renames: a crash never leaves a torn file. *error, when
  // asked for, gets the errno of the step that failed, 0 on success.
  bool writeFileAtomically(const std::string& fullPath, const void* data, size_t length, int* error = nullptr) const;

  // Ends with "/". Created on first use, and only then: once it has gone (removed, or replaced by
  // another folder), a write into it asks the lost-folder handler instead.
  void setWritablePath(const std::string& path);
  std::string getWritablePath() const;
  // Called with the writable folder when a write finds that the folder made or found at first use has
  // gone; true when the handler made it again and it may be written (a desktop player takes its lock
  // in it again), false to refuse the write (ENOENT). Without a handler the folder is made again,
  // with a log line.
  void setWritableFolderLostHandler(std::function<bool(const std::string& folder)> handler) {
    writableLost_ = std::move(handler);
  }
  bool createDirectory(const std::string& path) const;
  bool removeFile(const std::string& path) const;
  // Removes what killed atomic writes left beside path ("<name>.tmp-XXXXXX"); the file itself is
  // whole either way. With an empty name part ("folder/"), every such leftover in the folder goes.
  void removeLeftoverTemporaries(const std::string& path) const;

  // Test hook, as SQLite tests its I/O: from now on, the nth step of the kind (counted from 1, all
  // kinds together for kAny) of writeFileAtomically fails with the error; with persistent, every later
  // one fails too, as in a full or read-only folder. nth 0 turns the hook off. Reads are not touched.
  void failStep(int nth, FileStep kind = FileStep::kAny, int error = 5 /* EIO */, bool persistent = false);
  // Test hook for reads: from now on, readFile of exactly this path fails with the error (as a file
  // whose permissions forbid reading does, also for root). An empty path turns it off.
  void failReadsOf(const std::string& path, int error = 13 /* EACCES */);
  // Steps of the kind seen since the last failStep call, the failed ones included.
  int stepCount(FileStep kind = FileStep::kAny) const;
  // Told the path of every file written or removed, once it is done: a store that must be flushed
  // beyond the file system (the browser's IndexedDB) flushes then.
  void setAfterWriteHook(std::function<void(const std::string& path)> hook) { afterWrite_ = std::move(hook); }

 private:
  std::string resourceRoot_ = "Resources";
  std::vector<std::string> searchPaths_;
  std::string writablePath_;
  // The writable folder as first made or found, held open: a removed folder then shows no links, and
  // its inode cannot be reused, so a folder made again in its place (by another player, say) is told
  // from it.
  bool writableFolderHeld(const std::string& fullPath) const;
  bool rememberWritableFolder(const std::string& folder) const;
  mutable std::string writableFolder_;
  mutable int writableFolderFd_ = -1;
  std::function<bool(const std::string&)> writableLost_;

  // The fault hook's state; main thread only, like every file write of the game.
  bool stepFails(FileStep kind) const;
  struct Fault {
    int nth = 0;
    FileStep kind = FileStep::kAny;
    int error = 0;
    bool persistent = false;
    int counts[5] = {0, 0, 0, 0, 0};
  };
  mutable Fault fault_;
  std::string failedReadPath_;
  int failedReadError_ = 0;
  std::function<void(const std::string&)> afterWrite_;
};

}  // namespace engine
