// The start-up content check: every file the splash, the main menu and the game scene they lead to load,
// probed before the first of them loads.
#include "StartupContent.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The splash picture, the main menu's sheets, textures and pictures, the digit sheet, and the game scene's
// sheet, pictures and the bursts of its first move: a game that starts must be playable.
const char* const kProfileFiles[] = {
    "Splash/Splash.jpg",       "MainMenu/MainMenu.plist",  "MainMenu/MainMenu.pvr.ccz", "MainMenu/MainLight.pvr.ccz",
    "MainMenu/Cloud.png",      "Normal/ScoreNumber.plist", "Normal/ScoreNumber.png",    "Game/Game.plist",
    "Game/Game.pvr.ccz",       "Game/GameBG.pvr.ccz",      "Game/MagicStarBG.png",      "Normal/Explode1.pvr.ccz",
    "Normal/Explode2.pvr.ccz", "Normal/Explode3.pvr.ccz",  "Normal/Explode4.pvr.ccz",   "Normal/Explode5.pvr.ccz",
};
// Labels fall back to system fonts, but a copied player without its fonts shows boxes for Chinese.
const char* const kSharedFiles[] = {
    "Fonts/LiberationSans-Regular.ttf",
    "Fonts/wqy-microhei-subset.ttf",
};
// The full CJK font draws only texts from outside the game (the subset has every text of its own), so a
// host may leave it out to keep its download small, as the browser page does; when it is there, it must
// be sound.
const char* const kOptionalSharedFiles[] = {
    "Fonts/wqy-microhei.ttc",
};

// Empty when readable; else why not.
std::string problemWith(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return errno == ENOENT ? "missing" : std::strerror(errno);
  if (!S_ISREG(info.st_mode)) return "not a file";
  if (info.st_size == 0) return "empty";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::strerror(errno);
  char byte;
  const bool read = std::fread(&byte, 1, 1, file) == 1;
  std::fclose(file);
  return read ? "" : "unreadable";
}

}  // namespace

std::vector<std::string> StartupContent::requiredFiles(const std::string& profileFolder) {
  std::vector<std::string> files;
  for (const char* name : kProfileFiles) files.push_back(profileFolder + "/" + name);
  for (const char* name : kSharedFiles) files.push_back(name);
  return files;
}

std::string StartupContent::check(const std::string& resourceRoot, const std::string& profileFolder) {
  std::string root = resourceRoot.empty() ? "." : resourceRoot;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  struct stat info;
  if (stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return "the game's content folder " + root + " does not exist";
  std::vector<std::string> problems;
  for (const std::string& name : requiredFiles(profileFolder)) {
    const std::string why = problemWith(root + "/" + name);
    if (!why.empty()) problems.push_back(name + " (" + why + ")");
  }
  for (const char* name : kOptionalSharedFiles) {
    const std::string why = problemWith(root + "/" + name);
    if (!why.empty() && why != "missing") problems.push_back(std::string(name) + " (" + why + ")");
  }
  if (problems.empty()) return "";
  // The first few name the fault; a whole missing folder would otherwise be a screenful.
  std::string message = "the game's content in " + root + " is incomplete: " + problems[0];
  const size_t shown = problems.size() < 3 ? problems.size() : 3;
  for (size_t i = 1; i < shown; ++i) message += ", " + problems[i];
  if (problems.size() > shown) message += " and " + std::to_string(problems.size() - shown) + " more";
  return message;
}
