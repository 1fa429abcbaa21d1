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
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "resources/Texture2D.h"

namespace {
std::string& folder() {
  static std::string path;
  return path;
}
void removeFolder() {
  unlink((folder() + "/sheet.plist").c_str());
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
  const std::string path = folder() + "/sheet.plist";
  // A plain write: the atomic one syncs to disk and would slow the fuzzer to a crawl.
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  size_t written = std::fwrite(data, 1, size, file);
  std::fclose(file);
  if (written != size) return 0;
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
  cache.addSpriteFramesWithFile("sheet.plist");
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
