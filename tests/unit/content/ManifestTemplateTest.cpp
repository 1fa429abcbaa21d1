// The manifest reader, the template filler and the sheet packer.
#include <gtest/gtest.h>

#include "Manifest.h"
#include "SheetPacker.h"
#include "Template.h"

namespace {

// Feeds manifest text held in memory to the parser, variables to the template filler and generated
// rectangles to the packer, and checks what each hands back through its out-parameters. A refused
// input must return false and leave a message, while an accepted one must give exact sizes, text
// or positions. The manifest cases run from parsing through to the pixel size worked out for each
// profile.
TEST(Manifest, MalformedLinesAreRefusedWithFileAndLine) {
  const std::string head = "profile 480800 1\nprofile 7201280 1.5\n";
  struct Case {
    std::string text;
    std::string expected;  // part of the message
  } cases[] = {
      {"frame A.png t.svg 4x4\n", "m.txt:1: profiles must come first"},
      {head + "frame A.png t.svg 4x4\n", "m.txt:3: frame outside a sheet"},
      {head + "sheet S.plist S.png\nframe A.png t.svg 4by4\n", "m.txt:4: bad size"},
      {head + "sheet S.plist S.png\nframe A.png t.svg 0x4\n", "m.txt:4: bad size"},
      {head + "sheet S.plist S.png\nframe A.png t.svg 4x4 scale=1\n", "m.txt:4: scale needs one"},
      {head + "sheet S.plist S.png\nframe A.png t.svg 4x4 px=4x4,4\n", "m.txt:4: bad pixel size"},
      {head + "sheet S.plist S.png\nframe A.png t.svg 4x4\nframe A.png t.svg 4x4\n", "m.txt:5: frame listed twice"},
      {head + "sheet S.plist S.png\n", "sheet without frames"},
      {head + "picture ../up.png t.svg 4x4\n", "m.txt:3: bad name"},
      {head + "picture /abs.png t.svg 4x4\n", "m.txt:3: bad name"},
      {head + "picture A.png t.svg 4x4 T=\"open\n", "m.txt:3: unclosed quote"},
      {head + "draw A.png\n", "m.txt:3: unknown line kind"},
      {head + "sound A.wav\nsound A.wav\n", "m.txt:4: output listed twice"},
      {"", "no profiles"},
  };
  for (auto& c : cases) {
    // A new manifest for each case keeps the profiles and outputs of one text from changing how
    // the next is judged.
    content::Manifest m;
    std::string error;
    EXPECT_FALSE(m.parse(c.text, "m.txt", &error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
  }
}

// By default a size is multiplied by the profile's factor, and a scale divides the result: 40 /
// 0.625 = 64 in the first profile, 40 * 1.5 / 1 = 60 in the last. A frame's own factors replace
// the profile's, and px replaces the whole calculation.
TEST(Manifest, PixelSizesFollowProfileFactorsScalesAndOverrides) {
  content::Manifest m;
  std::string error;
  ASSERT_TRUE(
      m.parse("profile 480800 1\nprofile 320480 0.6666667\nprofile 7201280 1.5\n"
              "sheet S.plist S.png T=sheet\n"
              "frame Plain.png t.svg 48x48\n"
              "frame Scaled.png t.svg 40x40 scale=0.625,1,1\n"
              "frame Fixed.png t.svg 40x40 factors=1,1,1.5\n"
              "frame Exact.png t.svg 40x40 px=10x11,12x13,14x15 T=own\n"
              "frame Store/PriceNumber/..png t.svg 10x28\n",
              "m.txt", &error))
      << error;
  // The sheet is the one output here, and its frames keep the order of their lines, so f[0] is
  // Plain and f[3] is Exact.
  const auto& f = m.outputs()[0].frames;
  using P = std::pair<int, int>;
  EXPECT_EQ(m.pixelSize(f[0], 0), P(48, 48));
  // 48 * 0.6666667 is slightly above 32, so the result must be rounded to the nearest pixel;
  // rounding up would give 33.
  EXPECT_EQ(m.pixelSize(f[0], 1), P(32, 32));
  EXPECT_EQ(m.pixelSize(f[0], 2), P(72, 72));
  EXPECT_EQ(m.pixelSize(f[1], 0), P(64, 64));
  EXPECT_EQ(m.pixelSize(f[1], 2), P(60, 60));
  // With the profile's own factor this would be about 27; factors=1,1,1.5 keeps it at 40.
  EXPECT_EQ(m.pixelSize(f[2], 1), P(40, 40));
  EXPECT_EQ(m.pixelSize(f[3], 1), P(12, 13));
  // Sheet options reach its frames; a frame's own value wins.
  EXPECT_EQ(f[0].vars.at("T"), "sheet");
  EXPECT_EQ(f[3].vars.at("T"), "own");
}

TEST(Template, FillsVariablesAndComputedNumbers) {
  // All values are strings, and an expression reads them as numbers where it needs to. T holds
  // characters that XML reserves, so it shows the escaping.
  content::Template::Vars vars = {{"W", "120"}, {"H", "40"}, {"T", "Fish & <Chips>"}, {"K", "2"}, {"C", "#ff0000"}};
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"w=@W@", "w=120"},
      {"@{W/2}@,@{H*0.25+1}@", "60,11"},
      {"@{-(W-H)/3}@", "-26.667"},
      {"<text>@T@</text>", "<text>Fish &amp; &lt;Chips&gt;</text>"},
      {"@{eq(K,2)}@ @{eq(K,3)}@ @{min(W,H)}@ @{max(W,H)}@", "1 0 40 120"},
      {"mail a@b and @ alone", "mail a@b and @ alone"},
      {"fill=\"@C@\"", "fill=\"#ff0000\""},
  };
  // With W=120 and H=40, -(W-H)/3 is -80/3, written with three decimals as -26.667, while whole
  // results such as 60 carry no decimal point.
  for (auto& c : cases) {
    std::string out, error;
    EXPECT_TRUE(content::Template::fill(c.in, vars, true, &out, &error)) << c.in << ": " << error;
    EXPECT_EQ(out, c.out);
  }
  // In order: an unknown variable, a division by zero, a missing operand, an unknown function, an
  // expression left open, and text used as a number.
  const char* bad[] = {"@NOPE@", "@{W/0}@", "@{W+}@", "@{nope(1,2)}@", "@{W", "@{T*2}@"};
  for (auto* b : bad) {
    std::string out, error;
    EXPECT_FALSE(content::Template::fill(b, vars, true, &out, &error)) << b;
    EXPECT_FALSE(error.empty());
  }
}

TEST(SheetPacker, PlacesEveryItemInsideTheSheetWithoutOverlap) {
  std::vector<content::PackItem> items;
  unsigned seed = 7;
  for (int i = 0; i < 120; ++i) {
    // Unsigned arithmetic wraps, so the fixed seed gives the same sizes on each run and a failure
    // can be repeated. The first item comes out as 136 by 41.
    seed = seed * 1103515245u + 12345u;
    content::PackItem it;
    // The shift leaves a value that fits a non-negative int, so the remainder is 0 to 199 and the
    // width 4 to 203; heights run from 4 to 93 in the same way.
    it.width = 4 + int(seed >> 16) % 200;
    it.height = 4 + int(seed >> 8) % 90;
    items.push_back(it);
  }
  items.push_back({1000, 30, 0, 0});
  // Copied before packing, because pack writes the positions into the items; equal results from
  // both runs show that the layout depends on the input alone.
  auto again = items;
  int w = 0, h = 0, w2 = 0, h2 = 0;
  ASSERT_TRUE(content::SheetPacker::pack(&items, &w, &h));
  ASSERT_TRUE(content::SheetPacker::pack(&again, &w2, &h2));
  EXPECT_EQ(w, w2);
  EXPECT_EQ(h, h2);
  const int pad = content::SheetPacker::kPadding;
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& a = items[i];
    EXPECT_EQ(a.x, again[i].x);
    EXPECT_EQ(a.y, again[i].y);
    EXPECT_GE(a.x, pad);
    EXPECT_GE(a.y, pad);
    EXPECT_LE(a.x + a.width + pad, w);
    EXPECT_LE(a.y + a.height + pad, h);
    for (size_t j = i + 1; j < items.size(); ++j) {
      const auto& b = items[j];
      // Two items are apart when a full padding separates them on at least one axis. With a
      // padding of 2, an item at x=2 and 10 wide needs its right neighbour at x=14 or beyond.
      bool apart = a.x + a.width + pad <= b.x || b.x + b.width + pad <= a.x || a.y + a.height + pad <= b.y ||
                   b.y + b.height + pad <= a.y;
      EXPECT_TRUE(apart) << i << " and " << j << " overlap";
    }
  }
  // An item too wide for a sheet must make pack return false.
  std::vector<content::PackItem> tooBig = {{5000, 10, 0, 0}};
  EXPECT_FALSE(content::SheetPacker::pack(&tooBig, &w, &h));
}

}  // namespace
