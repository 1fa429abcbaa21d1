// The built content against the manifest, and the game's sources against the manifest.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "ContentChecker.h"
#include "FontSubsetter.h"
#include "Manifest.h"
#include "TextureKeyConfig.h"
#include "base/AutoreleasePool.h"
#include "nodes/TextRasterizer.h"
#include "resources/FileUtils.h"
#include "resources/PvrCcz.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "support/FileTestSupport.h"

namespace {

// Holds the manifest against what was built, against the resource names in the game's sources and
// against the characters of its texts. Tests of built content use paths relative to the working
// directory and skip themselves when the folder is absent, while manifest and sources are found
// through the source folder. The tests with small tables pin down the text scanning and name
// matching that the checks of the real sources rely on. File lookup, caches and texture key are
// shared by the process, so tests that load sheets reset them afterwards.
const std::string kSource = FIZZ_SOURCE_DIR;

content::Manifest loadManifest() {
  content::Manifest m;
  std::string error;
  // A fatal assertion cannot be used in a function that returns a value, so a failed load is
  // recorded as a failure and the manifest is still returned.
  EXPECT_TRUE(m.load(kSource + "/content/manifest.txt", &error)) << error;
  return m;
}

// The sheets open as the game opens them: with the build's texture key, where they are enciphered.
void useBuiltTextureKey() {
  const content::TextureKeyConfig texture = content::TextureKeyConfig::builtIn();
  if (texture.enciphered) engine::PvrCcz::setKey(texture.key);
}

bool isDir(const std::string& p) {
  struct stat st;
  // A missing path also gives false, which is what the skip checks rely on.
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (auto& x : v) s += x + "\n";
  return s;
}

TEST(ContentCheck, EveryFileAndFrameOfTheManifestIsBuiltInEveryProfile) {
  if (!isDir("Resources/480800")) GTEST_SKIP() << "content not built in this build folder (FIZZ_CONTENT off)";
  content::Manifest m = loadManifest();
  useBuiltTextureKey();
  auto problems = content::ContentChecker(m).checkResources("Resources");
  // Cleared before the expectation, so the key is gone whatever the result.
  engine::PvrCcz::clearKey();
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(ContentCheck, EverySheetLoadsThroughTheSpriteFrameCacheInEveryProfile) {
  if (!isDir("Resources/480800")) GTEST_SKIP() << "content not built in this build folder (FIZZ_CONTENT off)";
  content::Manifest m = loadManifest();
  useBuiltTextureKey();
  auto& files = engine::FileUtils::shared();
  files.setResourceRoot("Resources");
  for (auto& profile : m.profiles()) {
    // Sheet names are the same in each profile; the search path alone decides which profile's
    // folder they are read from.
    files.setSearchPaths({profile.folder, "Sound"});
    auto& cache = engine::SpriteFrameCache::shared();
    for (auto& o : m.outputs()) {
      if (o.kind != content::OutputKind::Sheet) continue;
      cache.addSpriteFramesWithFile(o.name);
      for (auto& f : o.frames) {
        engine::SpriteFrame* frame = cache.spriteFrameByName(f.name);
        ASSERT_NE(frame, nullptr) << profile.folder << ": " << f.name;
        // The profile's index is its distance from the first element, which works only because the
        // loop variable is a reference into that vector; a copy would give a meaningless number.
        auto px = m.pixelSize(f, &profile - &m.profiles()[0]);
        EXPECT_EQ(frame->getOriginalSize().width, px.first) << profile.folder << ": " << f.name;
        EXPECT_EQ(frame->getOriginalSize().height, px.second) << profile.folder << ": " << f.name;
      }
    }
    // Frames have the same names in each profile, so any left in the cache could stand in for a
    // frame missing from the next one.
    cache.removeAllSpriteFrames();
    engine::TextureCache::shared().removeAllTextures();
    engine::AutoreleasePool::current().drain();
  }
  // The search paths are shared, so the last profile's folder must not stay behind for later
  // tests.
  files.setSearchPaths({});
  engine::PvrCcz::clearKey();
}

TEST(ContentCheck, EveryResourceNameInTheGameSourcesIsInTheManifest) {
  content::Manifest m = loadManifest();
  // The checker returns the names that the manifest does not cover, so an empty list is the pass.
  auto missing = content::ContentChecker(m).checkSources(kSource + "/Classes");
  EXPECT_TRUE(missing.empty()) << joined(missing);
}

TEST(ContentCheck, FindsResourceNamesInSourceText) {
  struct Case {
    const char* source;
    std::vector<std::string> names;
  } cases[] = {
      {"auto s = Sprite::create(\"Game/GameBG.pvr.ccz\");", {"Game/GameBG.pvr.ccz"}},
      {"// \"Game/Commented.png\"\n/* \"Game/Block.png\" */ f(\"Sound/X.wav\");", {"Sound/X.wav"}},
      {"char q = '\"'; g(\"Game/After.png\");", {"Game/After.png"}},
      {"h(\"Game/Esc\\\"aped.png\");", {"Game/Esc\"aped.png"}},
      {"fmt(\"Game/Cat%d.png\"); fmt(\"%s/%s_%d.png\");", {"Game/Cat%d.png"}},
      {"label(\"TopNumber/\"); label(\"ZVAdAlert/NumberZh/\"); path(\"Resources/\");",
       {"TopNumber/", "ZVAdAlert/NumberZh/"}},
      {"x(\".png\"); y(\"_Zh.png\"); z(\"a text with.png\");", {}},
      {"play(\"EffectButton.wav\"); music(\"GameBG.mp3\"); font(\"Normal/x.ttf\");",
       {"EffectButton.wav", "GameBG.mp3", "Normal/x.ttf"}},
  };
  // Names inside comments are ignored, a quote in a character literal opens no string, and an
  // escaped quote does not end one. A %d pattern and a digit folder ending in a slash are kept; a
  // pattern made only of placeholders, a bare suffix and text with spaces are dropped.
  for (auto& c : cases) {
    auto names = content::ContentChecker::resourceNames(content::ContentChecker::stringLiterals(c.source));
    EXPECT_EQ(names, c.names) << c.source;
  }
}

TEST(ContentCheck, CoversNamesPatternsAndDigitPrefixes) {
  // This manifest has only the digit 0 under both number folders and serves for the picture check
  // at the end; the fuller one below is used for the table.
  content::Manifest m;
  std::string error;
  ASSERT_TRUE(
      m.parse("profile 480800 1\n"
              "sheet A/A.plist A/A.png\n"
              "frame Game/Cat1.png t.svg 4x4\n"
              "frame Game/Cat2.png t.svg 4x4\n"
              "frame Top/Number/0.png t.svg 4x4\n"
              "frame Half/Number/0.png t.svg 4x4\n"
              "picture Splash/Splash.jpg t.svg 4x4\n"
              "sound Sound/EffectButton.wav\n"
              "shared Fonts/F.ttf /dev/null\n",
              "m.txt", &error))
      << error;
  // Nine more digits complete the first prefix.
  std::string more;
  // Only the Top folder gets the digits 1 to 9, so its prefix is covered, while Half with just its
  // 0 is not.
  for (int d = 1; d <= 9; ++d) more += "frame Top/Number/" + std::to_string(d) + ".png t.svg 4x4\n";
  content::Manifest full;
  ASSERT_TRUE(
      full.parse("profile 480800 1\nsheet A/A.plist A/A.png\nframe Game/Cat1.png t.svg 4x4\n"
                 "frame Top/Number/0.png t.svg 4x4\n" +
                     more +
                     "frame Half/Number/0.png t.svg 4x4\n"
                     "sound Sound/EffectButton.wav\nshared Fonts/F.ttf /dev/null\n"
                     "subset Fonts/S.ttf /dev/null\nalias Normal/x.ttf Fonts/F.ttf\nalias Normal/y.ttf Fonts/G.ttf\n",
                 "m.txt", &error))
      << error;
  struct Case {
    const char* name;
    bool covered;
  } cases[] = {
      {"Game/Cat1.png", true},   {"Game/Cat3.png", false}, {"Game/Cat%d.png", true},   {"Game/Dog%d.png", false},
      {"Top/Number/", true},     {"Half/Number/", false},  {"EffectButton.wav", true}, {"Sound/EffectButton.wav", true},
      {"EffectFall.wav", false}, {"F.ttf", true},          {"A/A.png", true},          {"Game/Cat%dx.png", false},
      {"S.ttf", true},           {"Normal/x.ttf", true},   {"Normal/y.ttf", false},  // alias of nothing
  };
  content::ContentChecker checker(full);
  // A %d pattern is covered when some entry fits it, so Cat%d matches Cat1, but Cat%dx does not as
  // nothing has an x after the digit. A bare file name matches an entry in any folder. An alias
  // counts only if its target exists: y.ttf points to G.ttf, which is not listed.
  for (auto& c : cases) EXPECT_EQ(checker.covers(c.name), c.covered) << c.name;
  EXPECT_TRUE(content::ContentChecker(m).covers("Splash/Splash.jpg"));
}

TEST(ContentCheck, AFontSubsetKeepsEachCharacterOfTheTextsOnceInCodePointOrder) {
  struct Case {
    std::vector<std::string> literals;
    std::string characters;
  } cases[] = {
      {{"Game/Cat1.png", "%d Cats %d Points"}, ""},                  // ASCII is always kept, adds nothing
      {{"第 %d 关 ", "本关目标分数为 %d 分 "}, "为关分数本标目第"},  // each once, by code point
      {{"BONUS ¥", "¥5"}, "¥"},                                      // Latin-1 too
      {{"a\xff\xfe关"}, "关"},                                       // stray bytes are skipped
      {{"\xe5\x85"}, ""},                                            // a cut sequence adds nothing
  };
  // In the second row 关 occurs in both texts and 分 twice, yet each comes out once; the order runs
  // from 为 (U+4E3A) to 第 (U+7B2C), not by appearance. Spaces, digits and format marks are ASCII
  // and add nothing.
  for (const Case& c : cases) EXPECT_EQ(content::FontSubsetter::textCharacters(c.literals), c.characters);
}

TEST(ContentCheck, TheBuiltFontSubsetHasEveryCharacterOfTheGameTexts) {
  if (!isDir("Resources/Fonts")) GTEST_SKIP() << "content not built in this build folder (FIZZ_CONTENT off)";
  std::vector<std::string> literals;
  for (const std::string& file : content::ContentChecker::sourceFiles(FIZZ_SOURCE_DIR "/Classes")) {
    // Takes all string literals, not just resource names, because any of them may be shown as
    // text.
    for (const std::string& literal : content::ContentChecker::stringLiterals(testing_support::readBytes(file)))
      literals.push_back(literal);
  }
  const std::string characters = content::FontSubsetter::textCharacters(literals);
  // The size counts UTF-8 bytes, three for a common Chinese character, so 300 bytes are about 100
  // characters. It keeps the font check from passing on a nearly empty text.
  EXPECT_GT(characters.size(), 300u) << "the Chinese texts of the game";
  // The label's font choice takes the subset only when it has every glyph of the text.
  engine::FileUtils::shared().setResourceRoot("Resources");
  // All characters go in as one text, so a single glyph missing from the subset is enough to make
  // this fail.
  const std::string file = engine::TextRasterizer::shared().fontFileFor(characters, "Arial", 20);
  EXPECT_NE(file.find("wqy-microhei-subset.ttf"), std::string::npos) << file;
  // A character no game text uses needs the full font.
  EXPECT_NE(engine::TextRasterizer::shared().fontFileFor("龘", "Arial", 20).find("wqy-microhei.ttc"),
            std::string::npos);
  // The rasterizer is shared and would otherwise keep the fonts opened here for later tests.
  engine::TextRasterizer::shared().closeFonts();
}

}  // namespace
