// The two layouts, told apart by what exists beside the program; the install's is the fallback.
#include "PlayerFolders.h"

#include <sys/stat.h>

#include <filesystem>

#include "ExecutableDir.h"

namespace fizzlet_desktop {

namespace {
// Picks the build tree's folder when stat finds a directory there, and otherwise returns the
// install's path without checking that it exists. Both paths start from the program's own folder,
// so the working directory does not matter while that folder can be read.
bool isFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
std::string installedShare() {
  return executableDir() + "/../share/fizzlet";
}
}  // namespace

std::string defaultContentFolder() {
  const std::string buildTree = executableDir() + "/../Resources";
  return isFolder(buildTree) ? buildTree : installedShare() + "/Resources";
}

std::string defaultHostClassFolder() {
  const std::string buildTree = executableDir() + "/java/classes";
  return isFolder(buildTree) ? buildTree : installedShare() + "/java/classes";
}

std::string firstSavedEntry(const std::string& dataFolder) {
  std::error_code listed;
  // With the error code given, a folder that cannot be opened yields no entries, so the result is
  // empty.
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder, listed)) {
    if (entry.path().filename() != "fizzlet.lock") return entry.path().filename().string();
  }
  return std::string();
}

}  // namespace fizzlet_desktop
