// Sprite frames by name, loaded from property-list sheets (format 2 and 3 "frames" dictionaries).
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class RefDictionary;
class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
 public:
  static SpriteFrameCache& shared();
  // Releases what it holds, so that leak checkers see a clean exit.
  ~SpriteFrameCache();

  // Loads the sheet and its texture (metadata "textureFileName", else the plist name with .png).
  // A sheet loaded twice is loaded once. Damaged sheets log and add nothing.
  void addSpriteFramesWithFile(const std::string& plistFile);
  void addSpriteFramesWithFile(const std::string& plistFile, const std::string& textureFile);
  // The same for a sheet read already, known by plistFile (its texture is found beside that name).
  void addSpriteFramesWithDictionary(RefDictionary* sheet, const std::string& plistFile,
                                     const std::string& textureFile = std::string());
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  // Removes the frames that came from this sheet.
  void removeSpriteFramesFromFile(const std::string& plistFile);
  void removeSpriteFrameByName(const std::string& name);
  void removeAllSpriteFrames();
  // Null when unknown.
  SpriteFrame* spriteFrameByName(const std::string& name) const;
  bool isSheetLoaded(const std::string& plistFile) const;

 private:
  std::unordered_map<std::string, SpriteFrame*> frames_;
  std::unordered_map<std::string, std::vector<std::string>> framesBySheet_;
  // Which sheet each frame name came from, so that a name reloaded by a later sheet survives
  // the removal of the earlier one.
  std::unordered_map<std::string, std::string> sheetOfFrame_;
};

}  // namespace engine
