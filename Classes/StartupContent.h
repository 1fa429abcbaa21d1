// What the first scenes (splash, main menu and game) need from the content folder, and whether it is there.
#pragma once
#include <string>
#include <vector>

class StartupContent {
 public:
  // Paths under the resource root, for a profile folder such as "480800": its sheets, pictures and
  // textures, and the bundled fonts (the full CJK font is optional, and checked only when present).
  static std::vector<std::string> requiredFiles(const std::string& profileFolder);
  // Empty when every required file is a readable, non-empty file under resourceRoot; otherwise one
  // message naming the folder and what is missing or unreadable, for the host to show or log.
  static std::string check(const std::string& resourceRoot, const std::string& profileFolder);
};
