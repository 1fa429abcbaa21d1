// Textures and sprite frames from sheets made in the test: names, rects, offsets, rotation, removal.
#include <gtest/gtest.h>

#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"
#include "support/FileTestSupport.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempResourceFolder;
using testing_support::writeBytes;

namespace {

// Each test writes its own pictures and sheets into a temporary folder and loads them by relative
// name through the shared caches. The caches outlive a test, so anything left in them would be
// found by the next one, and many names, such as p.png and b.png, are used more than once.
class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override { FileUtils::shared().setSearchPaths({}); }
  // Frames go before the textures they show, and the pool is drained last to release what the test
  // left in it.
  void TearDown() override {
    SpriteFrameCache::shared().removeAllSpriteFrames();
    TextureCache::shared().removeAllTextures();
    AutoreleasePool::current().drain();
  }
  // Writes a PNG in which all four channels of every pixel are 200. An assertion that fails here
  // leaves only this helper: the failure is recorded but the calling test runs on.
  void picture(const std::string& name, int w, int h) {
    std::string path = dir_.file(name);
    writeBytes(path, "");
    // Four bytes a pixel, so 64 by 32 takes 8192. The cast comes first so that the whole product
    // is computed as size_t.
    Image* image = Image::createWithStraightRGBA(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 200));
    ASSERT_TRUE(image && image->saveToPNG(path));
  }
  // The frames text lands inside the frames dictionary and the metadata beside it at the top
  // level, so empty metadata gives a sheet with frames alone. Nothing is escaped: callers pass
  // well-formed plist XML.
  void sheet(const std::string& name, const std::string& frames, const std::string& metadata) {
    writeBytes(dir_.file(name), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
                                    "</dict>" + metadata + "</dict></plist>");
  }
  // The texture name is relative to the sheet: "cats.png" named in sheets/cats.plist is found as
  // sheets/cats.png.
  static std::string meta(const std::string& texture, int format) {
    return "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture + "</string></dict>";
  }
  TempResourceFolder dir_;
};

// The spaces inside b.png's rect are deliberate input: it must read the same as the tight form in
// kFormat3. Being rotated, its 30 by 8 takes 8 across and 30 down in the texture, which just fits
// a height of 32.
const char* kFormat2 =
    "<key>a.png</key><dict><key>frame</key><string>{{2,3},{10,20}}</string>"
    "<key>offset</key><string>{1,-2}</string><key>rotated</key><false/>"
    "<key>sourceSize</key><string>{12,24}</string></dict>"
    "<key>b.png</key><dict><key>frame</key><string>{ {20, 0}, {30, 8} }</string>"
    "<key>offset</key><string>{0,0}</string><key>rotated</key><true/>"
    "<key>sourceSize</key><string>{30,8}</string></dict>";

// The same two frames under the other format's keys, so one set of expectations serves both. Only
// a.png carries spriteSize and aliases; b.png has to load without them.
const char* kFormat3 =
    "<key>a.png</key><dict><key>textureRect</key><string>{{2,3},{10,20}}</string>"
    "<key>spriteOffset</key><string>{1,-2}</string><key>textureRotated</key><false/>"
    "<key>spriteSourceSize</key><string>{12,24}</string><key>spriteSize</key><string>{10,20}</string>"
    "<key>aliases</key><array/></dict>"
    "<key>b.png</key><dict><key>textureRect</key><string>{{20,0},{30,8}}</string>"
    "<key>spriteOffset</key><string>{0,0}</string><key>textureRotated</key><true/>"
    "<key>spriteSourceSize</key><string>{30,8}</string></dict>";

}  // namespace

TEST_F(SheetTest, FramesCarryRectOffsetRotationAndSourceSize) {
  struct Case {
    const char* name;
    const char* frames;
    int format;
  } cases[] = {{"format 2", kFormat2, 2}, {"format 3", kFormat3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picture("sheets/cats.png", 64, 32);
    sheet("sheets/cats.plist", c.frames, meta("cats.png", c.format));
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    cache.addSpriteFramesWithFile("sheets/cats.plist");
    ASSERT_TRUE(cache.isSheetLoaded("sheets/cats.plist"));
    SpriteFrame* a = cache.spriteFrameByName("a.png");
    SpriteFrame* b = cache.spriteFrameByName("b.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getRect(), Rect(2, 3, 10, 20));
    EXPECT_EQ(a->getOffset(), Point(1, -2));
    EXPECT_FALSE(a->isRotated());
    EXPECT_EQ(a->getOriginalSize(), Size(12, 24));
    // A rotated frame keeps its size as the sheet wrote it, 30 by 8, and is not turned to 8 by 30.
    EXPECT_EQ(b->getRect(), Rect(20, 0, 30, 8));
    EXPECT_TRUE(b->isRotated());
    EXPECT_EQ(b->getOriginalSize(), Size(30, 8));
    // The texture was looked up beside the sheet and shared by both frames.
    ASSERT_NE(a->getTexture(), nullptr);
    EXPECT_EQ(a->getTexture(), b->getTexture());
    // The cache key is the sheet's folder joined with the texture's name.
    EXPECT_EQ(a->getTexture(), TextureCache::shared().textureForKey("sheets/cats.png"));
    EXPECT_EQ(a->getTexture()->getContentSize(), Size(64, 32));
    // Both rounds use the same file names. Without emptying the caches the second round would meet
    // a sheet already loaded and check the format 2 frames again.
    cache.removeAllSpriteFrames();
    TextureCache::shared().removeAllTextures();
  }
}

TEST_F(SheetTest, RemovingASheetRemovesOnlyItsFrames) {
  picture("one.png", 64, 32);
  picture("two.png", 16, 16);
  sheet("one.plist", kFormat2, meta("one.png", 2));
  // These frames give only a rect, so offset, rotation and source size may be left out. c.png
  // fills the 16 by 16 texture exactly: a rect may touch the edge.
  sheet("two.plist",
        "<key>c.png</key><dict><key>frame</key><string>{{0,0},{16,16}}</string></dict>"
        "<key>b.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>",
        "");  // no metadata: the texture is the sheet's name with .png
  SpriteFrameCache& cache = SpriteFrameCache::shared();
  cache.addSpriteFramesWithFile("one.plist");
  SpriteFrame* kept = cache.spriteFrameByName("a.png");
  ASSERT_NE(kept, nullptr);
  cache.addSpriteFramesWithFile("one.plist");  // loaded once
  EXPECT_EQ(cache.spriteFrameByName("a.png"), kept);
  cache.addSpriteFramesWithFile("two.plist");
  ASSERT_NE(cache.spriteFrameByName("c.png"), nullptr);
  // one.plist gave b.png the rect 20, 0, 30, 8, so this value can only come from two.plist.
  EXPECT_EQ(cache.spriteFrameByName("b.png")->getRect(), Rect(0, 0, 4, 4));  // the later sheet wins

  // one.plist still lists b.png, so removing by the names in the file would take the second
  // sheet's frame as well.
  cache.removeSpriteFramesFromFile("one.plist");
  EXPECT_EQ(cache.spriteFrameByName("a.png"), nullptr);
  EXPECT_FALSE(cache.isSheetLoaded("one.plist"));
  // b.png now belongs to the second sheet and survives the first one's removal.
  ASSERT_NE(cache.spriteFrameByName("b.png"), nullptr);
  EXPECT_NE(cache.spriteFrameByName("c.png"), nullptr);
  cache.removeSpriteFramesFromFile("two.plist");
  EXPECT_EQ(cache.spriteFrameByName("b.png"), nullptr);
  EXPECT_EQ(cache.spriteFrameByName("c.png"), nullptr);
}

// Every case holds the sound frame ok.png, most of them next to a bad one. Its absence afterwards
// shows that a sheet is taken whole or not at all, with no frames left from before the error.
TEST_F(SheetTest, DamagedSheetsAddNothing) {
  picture("t.png", 64, 32);
  const std::string good = "<key>ok.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>";
  struct Case {
    const char* name;
    std::string frames;
    std::string metadata;
  } cases[] = {
      {"rect too short", good + "<key>x.png</key><dict><key>frame</key><string>{{0,0},{4}}</string></dict>",
       meta("t.png", 2)},
      {"rect with trailing text", good + "<key>x.png</key><dict><key>frame</key><string>{{0,0},{4,4}}x</string></dict>",
       meta("t.png", 2)},
      {"negative size", good + "<key>x.png</key><dict><key>frame</key><string>{{0,0},{-4,4}}</string></dict>",
       meta("t.png", 2)},
      {"not a number", good + "<key>x.png</key><dict><key>frame</key><string>{{0,0},{nan,4}}</string></dict>",
       meta("t.png", 2)},
      {"frame not a dictionary", good + "<key>x.png</key><string>{{0,0},{4,4}}</string>", meta("t.png", 2)},
      {"no rect", good + "<key>x.png</key><dict><key>offset</key><string>{0,0}</string></dict>", meta("t.png", 2)},
      {"outside the texture", good + "<key>x.png</key><dict><key>frame</key><string>{{60,0},{8,8}}</string></dict>",
       meta("t.png", 2)},
      {"rotated outside",
       good + "<key>x.png</key><dict><key>frame</key><string>{{0,0},{40,8}}</string>"
              "<key>rotated</key><true/></dict>",
       meta("t.png", 2)},
      {"missing texture", good, meta("none.png", 2)},
      {"unknown format", good, meta("t.png", 7)},
  };
  // One file name serves all cases, which works because a refused sheet is not marked as loaded
  // and the rewritten file is read afresh. In the two bounds cases 60 + 8 = 68 passes the width of
  // 64, and 40 by 8 would fit upright but needs 40 of the 32 rows when rotated.
  for (const Case& c : cases) {
    sheet("bad.plist", c.frames, c.metadata);
    // A new capture each round, so the line expected below must come from this case.
    LogCapture logs;
    SpriteFrameCache::shared().addSpriteFramesWithFile("bad.plist");
    EXPECT_FALSE(SpriteFrameCache::shared().isSheetLoaded("bad.plist")) << c.name;
    EXPECT_EQ(SpriteFrameCache::shared().spriteFrameByName("ok.png"), nullptr) << c.name;
    EXPECT_FALSE(logs.lines().empty()) << c.name;
  }
  // Here the XML reads well but frames is an array instead of a dictionary; junk.plist is no XML,
  // and absent.plist is never written.
  writeBytes(dir_.file("bad.plist"), "<plist><dict><key>frames</key><array/></dict></plist>");
  writeBytes(dir_.file("junk.plist"), "\x89PNG not a list");
  for (const char* name : {"bad.plist", "junk.plist", "absent.plist"}) {
    LogCapture logs;
    SpriteFrameCache::shared().addSpriteFramesWithFile(name);
    EXPECT_FALSE(SpriteFrameCache::shared().isSheetLoaded(name)) << name;
    EXPECT_FALSE(logs.lines().empty()) << name;
  }
}

// A renderer drops a file picture's decoded pixels once it holds its own copy, and gets them back from the
// file after a lost context; pictures made in memory keep theirs.
TEST_F(SheetTest, FilePicturesCanDropTheirPixelsAndDecodeThemAgain) {
  picture("p.png", 3, 5);
  Texture2D* t = TextureCache::shared().addImage("p.png");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getSourceFile(), dir_.file("p.png"));
  // A copy, not a reference, because the image holding these bytes is let go on the next line.
  const std::vector<uint8_t> decoded = t->getImage()->getPixels();
  EXPECT_TRUE(t->dropPixels());
  EXPECT_EQ(t->getImage(), nullptr);
  EXPECT_EQ(t->getPixelsWide(), 3);
  EXPECT_EQ(t->getPixelsHigh(), 5);
  const Image* again = t->loadPixels();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getPixels(), decoded);

  // The file went away (or changed its size): nothing is drawn, the size stays, and it is said.
  EXPECT_TRUE(t->dropPixels());
  // The new file decodes well, but its 4 by 4 does not match the 3 by 5 the texture remembers, so
  // loading is refused.
  picture("p.png", 4, 4);
  LogCapture logs;
  EXPECT_EQ(t->loadPixels(), nullptr);
  EXPECT_EQ(t->getPixelsWide(), 3);
  EXPECT_FALSE(logs.lines().empty());

  Texture2D* made =
      TextureCache::shared().addImage(Image::createWithStraightRGBA(2, 2, std::vector<uint8_t>(16, 9)), "made");
  ASSERT_NE(made, nullptr);
  // There is no file to decode this one from again, so the drop is refused and the image stays.
  EXPECT_FALSE(made->dropPixels());
  EXPECT_NE(made->getImage(), nullptr);
}

TEST_F(SheetTest, TextureCacheLoadsOnceAndLogsAMissingNameOnce) {
  picture("p.png", 3, 5);
  TextureCache& cache = TextureCache::shared();
  Texture2D* t = cache.addImage("p.png");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(cache.addImage("p.png"), t);
  EXPECT_EQ(t->getPixelsWide(), 3);
  EXPECT_EQ(t->getPixelsHigh(), 5);
  t->setRendererHandle(7);
  cache.invalidateRendererHandles();
  EXPECT_EQ(t->getRendererHandle(), 0u);

  writeBytes(dir_.file("broken.png"), "\x89PNG\r\n\x1a\n broken");
  // One name has no file; the other has a right PNG signature followed by junk, so it fails later,
  // in decoding.
  for (const char* name : {"nothing.png", "broken.png"}) {
    LogCapture logs;
    EXPECT_EQ(cache.addImage(name), nullptr);
    size_t first = logs.lines().size();
    EXPECT_GE(first, 1u) << name;
    EXPECT_EQ(cache.addImage(name), nullptr);
    // The failure is remembered by name, so the second try adds no line to the log.
    EXPECT_EQ(logs.lines().size(), first) << name;
  }

  // A picture stored again under its key updates the same texture, so sprites showing it follow.
  Image* other = Image::createWithStraightRGBA(2, 2, std::vector<uint8_t>(16, 9));
  // Read before the replacement, since the texture object is the same afterwards and only its
  // generation tells of new pixels.
  unsigned generation = t->getGeneration();
  EXPECT_EQ(cache.addImage(other, "p.png"), t);
  EXPECT_EQ(t->getPixelsWide(), 2);
  EXPECT_GT(t->getGeneration(), generation);

  size_t before = cache.count();
  cache.removeTextureForKey("p.png");
  EXPECT_EQ(cache.count(), before - 1);
  EXPECT_EQ(cache.textureForKey("p.png"), nullptr);
  // A name that failed loads once it exists and its failure is forgotten.
  picture("nothing.png", 1, 1);
  // No texture is stored under this key; the call is needed because it also clears the remembered
  // failure.
  cache.removeTextureForKey("nothing.png");
  EXPECT_NE(cache.addImage("nothing.png"), nullptr);
}
