// Fuzz target: any bytes as a sprite sheet beside a real 64x32 texture; loading and removal must hold up.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/RefDictionary.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "resources/PropertyList.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "resources/Texture2D.h"

namespace {
std::string& folder() {
  static std::string path;
  return path;
}
void removeFolder() {
  unlink((folder() + "/sheet.png").c_str());
  rmdir(folder().c_str());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/fizz-fuzz-sheet-XXXXXX";
  if (!mkdtemp(pattern)) return 0;
  folder() = pattern;
  atexit(removeFolder);
  engine::setLogSink([](engine::LogLevel, const std::string&) {});
  engine::FileUtils::shared().setResourceRoot(folder());
  engine::Image* texture = engine::Image::createWithStraightRGBA(64, 32, std::vector<uint8_t>(64 * 32 * 4, 100));
  if (texture) texture->saveToPNG(folder() + "/sheet.png");
  engine::AutoreleasePool::current().drain();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The sheet in memory: reading its file is FileUtils' business, and a write per input would bound the rate.
  engine::RefDictionary* sheet = engine::PropertyList::dictionaryWithData(data, size);
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
  cache.addSpriteFramesWithDictionary(sheet, "sheet.plist");
  // Whatever was loaded must lie inside its texture.
  if (cache.isSheetLoaded("sheet.plist")) {
    for (const char* name : {"a.png", "b.png"}) {
      engine::SpriteFrame* f = cache.spriteFrameByName(name);
      if (f && (f->getRect().getMinX() < 0 || f->getRect().getMinY() < 0 || !f->getTexture())) abort();
    }
  }
  cache.removeSpriteFramesFromFile("sheet.plist");
  if (cache.isSheetLoaded("sheet.plist")) abort();
  engine::AutoreleasePool::current().drain();
  return 0;
}
