// The content build of sheets and pictures (rendered with rsvg-convert), and the sound synthesiser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "ContentBuilder.h"
#include "Manifest.h"
#include "SoundRecipes.h"
#include "Synth.h"
#include "base/AutoreleasePool.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "resources/Image.h"
#include "resources/PropertyList.h"
#include "resources/PvrCcz.h"
#include "support/FileTestSupport.h"

using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::writeBytes;

namespace {

// Builds a tiny manifest into a temporary folder and reads the results back, then checks the
// synthesised sounds for level, length, pitch and file format. The build tests share one SVG
// template whose size and colour marks are filled in for each frame, so expected sizes and pixels
// are known exactly. A fixture writes palette, art and manifest before loading them, and each
// build names an output and a profile index. The sound tests need no files: they make recipes by
// name and measure the samples.
const char* kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='@W@' height='@H@' viewBox='0 0 @W@ @H@'>"
    "<rect width='@W@' height='@H@' fill='@C@'/></svg>";

class ContentBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = folder_.path();
    writeBytes(dir_ + "/palette.txt", "red #ff0000\nblue #0000ff\n");
    writeBytes(dir_ + "/art/box.svg", kSvg);
    // The second profile scales by 1.5, so the 20x10 frame becomes 30x15 there. Both frames come
    // from the same template, so breaking that one file breaks the whole sheet.
    writeBytes(dir_ + "/manifest.txt",
               "profile 480800 1\nprofile 7201280 1.5\npalette palette.txt\n"
               "sheet S/S.plist S/S.pvr.ccz\n"
               "frame S/Red.png art/box.svg 20x10 C=@red@\n"
               "frame S/Blue.png art/box.svg 8x8 C=@blue@\n"
               "picture S/One.png art/box.svg 6x4 C=@blue@\n");
    std::string error;
    ASSERT_TRUE(m_.load(dir_ + "/manifest.txt", &error)) << error;
    o_.resourcesDir = dir_ + "/Resources";
    o_.workDir = dir_;
    o_.texture.enciphered = true;
    o_.texture.key[0] = 0x12345678;
    o_.texture.key[1] = 0x9abcdef0;
    o_.texture.key[2] = 0x0fedcba9;
    o_.texture.key[3] = 0x87654321;
  }
  // The key is set for the whole process; clearing it here also covers a test that stops early at
  // a failed assertion.
  void TearDown() override { engine::PvrCcz::clearKey(); }
  // Each call uses a new builder, so a repeated build cannot lean on state kept in the object. The
  // profile is an index into the manifest's profile lines, and the name must exist there because
  // the result of find is dereferenced.
  bool build(const std::string& name, size_t profile, std::string* error) {
    content::ContentBuilder b(m_, o_);
    std::vector<std::string> deps;
    return b.build(*m_.find(name), profile, &deps, error);
  }
  TempFolder folder_;
  std::string dir_;
  content::Manifest m_;
  content::BuildOptions o_;
};

TEST_F(ContentBuild, SheetListsEveryFrameAtItsPixelsAndItsTextureReadsBackWithTheKey) {
  std::string error;
  ASSERT_TRUE(build("S/S.plist", 1, &error)) << error;
  std::string plist = o_.resourcesDir + "/7201280/S/S.plist";
  auto* root = engine::PropertyList::dictionaryWithContentsOfFile(plist);
  ASSERT_NE(root, nullptr);
  auto* frames = dynamic_cast<engine::RefDictionary*>(root->objectForKey("frames"));
  auto* meta = dynamic_cast<engine::RefDictionary*>(root->objectForKey("metadata"));
  ASSERT_TRUE(frames && meta);
  auto* red = dynamic_cast<engine::RefDictionary*>(frames->objectForKey("S/Red.png"));
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->valueForKey("sourceSize")->getString(), "{30,15}");
  EXPECT_EQ(red->valueForKey("offset")->getString(), "{0,0}");
  EXPECT_EQ(meta->valueForKey("textureFileName")->getString(), "S.pvr.ccz");

  std::string texture = o_.resourcesDir + "/7201280/S/S.pvr.ccz";
  // This read has to come before setKey, otherwise it would not show that the key is needed.
  EXPECT_EQ(engine::Image::createWithFile(texture), nullptr) << "an enciphered texture must not read without the key";
  engine::PvrCcz::setKey(o_.texture.key);
  engine::Image* image = engine::Image::createWithFile(texture);
  ASSERT_NE(image, nullptr);
  int x, y, w, h;
  ASSERT_EQ(std::sscanf(red->valueForKey("frame")->getString().c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4);
  // Samples the centre of the frame, away from blended edges. A pixel has four bytes, red first
  // and alpha last; a 30x15 frame at x, y is read at x + 15, y + 7.
  const uint8_t* px = &image->getPixels()[(size_t(y + h / 2) * image->getWidth() + x + w / 2) * 4];
  EXPECT_GT(px[0], 240);
  EXPECT_LT(px[2], 15);
  EXPECT_EQ(px[3], 255);
  engine::AutoreleasePool::current().drain();
}

TEST_F(ContentBuild, SameSourcesGiveTheSameBytes) {
  std::string error;
  ASSERT_TRUE(build("S/S.plist", 0, &error)) << error;
  ASSERT_TRUE(build("S/One.png", 0, &error)) << error;
  // The first results are copied into memory because the second build writes to the same paths.
  std::string a = readBytes(o_.resourcesDir + "/480800/S/S.pvr.ccz"),
              b = readBytes(o_.resourcesDir + "/480800/S/One.png");
  ASSERT_TRUE(build("S/S.plist", 0, &error)) << error;
  ASSERT_TRUE(build("S/One.png", 0, &error)) << error;
  EXPECT_EQ(a, readBytes(o_.resourcesDir + "/480800/S/S.pvr.ccz"));
  EXPECT_EQ(b, readBytes(o_.resourcesDir + "/480800/S/One.png"));
}

TEST_F(ContentBuild, MalformedSourceFailsWithItsNameAndLeavesTheOldSheet) {
  std::string error;
  ASSERT_TRUE(build("S/S.plist", 0, &error)) << error;
  std::string plist = readBytes(o_.resourcesDir + "/480800/S/S.plist");
  std::string texture = readBytes(o_.resourcesDir + "/480800/S/S.pvr.ccz");
  // The first text is cut off inside a tag, the second holds a mark that neither the frame's
  // variables nor the palette define.
  const char* broken[] = {"<svg xmlns='http://www.w3.org/2000/svg' width='@W@' height='@H@'><rect", "@UNKNOWN@"};
  for (const char* b : broken) {
    writeBytes(dir_ + "/art/box.svg", b);
    // Cleared so that the second round cannot pass on the message of the first.
    error.clear();
    EXPECT_FALSE(build("S/S.plist", 0, &error));
    EXPECT_NE(error.find("art/box.svg"), std::string::npos) << error;
    EXPECT_EQ(readBytes(o_.resourcesDir + "/480800/S/S.plist"), plist);
    EXPECT_EQ(readBytes(o_.resourcesDir + "/480800/S/S.pvr.ccz"), texture);
  }
}

TEST(Synth, EverySoundIsDeterministicAudibleAndNeverClips) {
  for (const auto& name : synth::SoundRecipes::names()) {
    synth::Synth a, b;
    ASSERT_TRUE(synth::SoundRecipes::make(name, &a)) << name;
    ASSERT_TRUE(synth::SoundRecipes::make(name, &b)) << name;
    EXPECT_EQ(a.samples(), b.samples()) << name;
    float peak = 0;
    for (float s : a.samples()) {
      // Checked before the peak, since std::max with a NaN as second argument returns the first
      // and would hide it.
      ASSERT_TRUE(std::isfinite(s)) << name;
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, 0.81f) << name;
    EXPECT_GE(peak, 0.5f) << name;
    double seconds = double(a.samples().size()) / a.sampleRate();
    if (name == "GameBG.wav")
      EXPECT_GE(seconds, 60.0);
    else
      EXPECT_LT(seconds, 2.0) << name;
  }
  synth::Synth none;
  // Burst names count from 1 without a leading zero, so 15 lies past the series and 01 is no name
  // at all.
  EXPECT_FALSE(synth::SoundRecipes::make("EliminateEffect15.wav", &none));
  EXPECT_FALSE(synth::SoundRecipes::make("EliminateEffect01.wav", &none));
}

// Fundamental of the first 10 ms (before the bell partial enters): the lag of the strongest
// autocorrelation, refined with a parabola through its neighbours.
double pitchOf(const std::vector<float>& s, int rate) {
  // Skips the first millisecond and correlates over the next ten. The samples must reach past the
  // window by the longest lag: at 22050 Hz that is 22 + 220 + 111 = 353 samples.
  const size_t from = size_t(rate * 0.001), n = size_t(rate * 0.010);
  auto corr = [&](size_t lag) {
    double c = 0;
    for (size_t i = from; i < from + n; ++i) c += double(s[i]) * s[i + lag];
    return c;
  };
  // The first lag whose correlation is a local peak near the strongest avoids octave errors.
  const size_t lo = size_t(rate / 5000), hi = size_t(rate / 200);
  std::vector<double> c(hi + 2, 0);
  double top = 0;
  // One lag more on each side of the range is filled in, so the peak test and the parabola can
  // read both neighbours; at 22050 Hz the range is 4 to 110.
  for (size_t lag = lo - 1; lag <= hi + 1; ++lag) c[lag] = corr(lag);
  for (size_t lag = lo; lag <= hi; ++lag) top = std::max(top, c[lag]);
  size_t best = lo;
  for (size_t lag = lo; lag <= hi; ++lag)
    if (c[lag] >= 0.85 * top && c[lag] >= c[lag - 1] && c[lag] >= c[lag + 1]) {
      best = lag;
      break;
    }
  double bestC = c[best];
  double a = c[best - 1], b = bestC, d = c[best + 1];
  // Vertex of the parabola through three points: for 0.8, 1.0 and 0.9 the shift is 0.5 * -0.1 /
  // -0.3, about 0.17 towards the higher neighbour. A zero denominator means a straight line, and
  // the lag stays as it is.
  double shift = (a - 2 * b + d) != 0 ? 0.5 * (a - d) / (a - 2 * b + d) : 0;
  return rate / (best + shift);
}

TEST(Synth, BurstSeriesClimbsInPitch) {
  double last = 0;
  for (int k = 1; k <= synth::SoundRecipes::kBursts; ++k) {
    synth::Synth s;
    ASSERT_TRUE(synth::SoundRecipes::make("EliminateEffect" + std::to_string(k) + ".wav", &s));
    double p = pitchOf(s.samples(), s.sampleRate());
    // Each burst must be over 3% higher than the one before, about half a semitone; the first only
    // has to be above 0.
    EXPECT_GT(p, last * 1.03) << "burst " << k;
    last = p;
  }
}

TEST(Synth, MusicLoopJoinsWithoutAJump) {
  synth::Synth s;
  ASSERT_TRUE(synth::SoundRecipes::make("GameBG.wav", &s));
  const auto& v = s.samples();
  ASSERT_GT(v.size(), 1000u);
  // Both ends fade to silence, so the wrap from the last sample to the first is inaudible.
  EXPECT_LT(std::fabs(v.back()), 0.01f);
  EXPECT_LT(std::fabs(v.front()), 0.01f);
  float step = 0;
  // The largest step between neighbours at the start, which would show a click even if the first
  // sample is quiet.
  for (size_t i = 1; i < 200; ++i) step = std::max(step, std::fabs(v[i] - v[i - 1]));
  EXPECT_LT(step, 0.05f);
}

TEST(Synth, WavHeaderDescribesMono16BitPcm) {
  std::vector<float> samples = {0.f, 1.f, -1.f, 2.f, 0.5f};
  auto wav = synth::Synth::toWav(samples, 22050);
  ASSERT_EQ(wav.size(), 44u + 10u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  // WAV numbers are little-endian: the bytes 22 56 (hex) read as 0x5622, which is 22050.
  auto u16 = [&](size_t at) { return unsigned(wav[at] | wav[at + 1] << 8); };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  // The RIFF size leaves out its own first 8 bytes: 54 - 8 = 46.
  EXPECT_EQ(u32(4), 46u);
  EXPECT_EQ(u16(20), 1u);
  EXPECT_EQ(u16(22), 1u);
  EXPECT_EQ(u32(24), 22050u);
  EXPECT_EQ(u16(34), 16u);
  EXPECT_EQ(u32(40), 10u);
  // The data starts at byte 44 with the silent sample, so 46 is the second one. Full scale is
  // 32767 both ways, so -1 gives -32767 and not -32768.
  EXPECT_EQ(int16_t(u16(46)), 32767);
  EXPECT_EQ(int16_t(u16(48)), -32767);
  EXPECT_EQ(int16_t(u16(50)), 32767) << "out-of-range samples clamp";
}

}  // namespace
