// Which pixels a frame changes: quads matched with the last frame's, by content and by draw order.
#include <gtest/gtest.h>

#include <vector>

#include "render/gles/FrameDamage.h"

using namespace engine;

namespace {

// Records small frames of textured squares into FrameDamage and checks which pixels it reports as
// changed. A comparison needs a fixed order: record a frame, call frameDrawn, record the next,
// then ask changedRects. The first test probes single pixels inside the returned rectangles; the
// second covers the cases where changedRects returns false, so that no partial answer is given.
const PixelRect kArea{0, 0, 320, 320};  // 10 x 10 tiles

// Equal texture numbers with different generations stand for one texture whose picture was drawn
// anew.
struct Drawn {
  unsigned int texture;
  unsigned int generation;
  float x, y;  // a 20-pixel square at (x, y), one pixel per point
};

Quad square(float x, float y) {
  Quad q;
  q.bl = {x, y, 0, 1, Color4B(255, 255, 255, 255)};
  q.br = {x + 20, y, 1, 1, Color4B(255, 255, 255, 255)};
  q.tl = {x, y + 20, 0, 0, Color4B(255, 255, 255, 255)};
  q.tr = {x + 20, y + 20, 1, 0, Color4B(255, 255, 255, 255)};
  return q;
}

// Leaves the frame recorded but not drawn; the caller decides whether frameDrawn follows. The
// pixel rectangle repeats the quad's corners because one point is one pixel here.
void record(FrameDamage& damage, const std::vector<Drawn>& frame) {
  damage.beginFrame();
  for (const Drawn& d : frame)
    damage.add(d.texture, d.generation, kBlendPremultiplied, square(d.x, d.y),
               PixelRect{static_cast<int>(d.x), static_cast<int>(d.y), 20, 20});
}

// The right and top edges are exclusive: a rectangle at x 10 with width 20 covers 10 to 29.
bool covered(const std::vector<PixelRect>& rects, int x, int y) {
  for (const PixelRect& r : rects)
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  return false;
}

struct Case {
  const char* name;
  std::vector<Drawn> before, after;
  // A pixel listed in neither set is not checked, which leaves room for results coarser than the
  // squares.
  std::vector<std::pair<int, int>> changed, unchanged;  // pixels
};

TEST(FrameDamageTest, ChangedPixelsAreCoveredAndStillOnesLeftOut) {
  const std::vector<Drawn> scene = {{1, 1, 10, 10}, {1, 1, 200, 200}, {2, 1, 100, 100}};
  // Each square fits inside one 32-pixel tile, and no two share one: 10 to 29 is in tile 0, 100 to
  // 119 in tile 3, 200 to 219 in tile 6, 260 to 279 in tile 8. So a still square's probe stays
  // uncovered even if whole tiles are reported.
  const Case cases[] = {
      {"nothing changed", scene, scene, {}, {{15, 15}, {205, 205}, {105, 105}}},
      {"a quad moved: where it was and where it is",
       scene,
       {{1, 1, 10, 10}, {1, 1, 260, 200}, {2, 1, 100, 100}},
       {{205, 205}, {265, 205}},
       {{15, 15}, {105, 105}}},
      {"a quad appeared",
       scene,
       {{1, 1, 10, 10}, {1, 1, 200, 200}, {2, 1, 100, 100}, {3, 1, 10, 290}},
       {{15, 295}},
       {{205, 205}, {105, 105}}},
      {"a quad went", scene, {{1, 1, 10, 10}, {2, 1, 100, 100}}, {{205, 205}}, {{15, 15}, {105, 105}}},
      {"the picture under a quad was drawn anew",
       scene,
       {{1, 1, 10, 10}, {1, 1, 200, 200}, {2, 2, 100, 100}},
       {{105, 105}},
       {{15, 15}, {205, 205}}},
      {"the picture under a quad is another",
       scene,
       {{1, 1, 10, 10}, {1, 1, 200, 200}, {3, 1, 100, 100}},
       {{105, 105}},
       {{15, 15}, {205, 205}}},
      {"two quads swapped in draw order",
       scene,
       {{2, 1, 100, 100}, {1, 1, 10, 10}, {1, 1, 200, 200}},
       {{15, 15}, {205, 205}},
       {}},
  };
  for (const Case& c : cases) {
    // A new object per case, so no earlier case's frame is compared.
    FrameDamage damage;
    record(damage, c.before);
    damage.frameDrawn();
    record(damage, c.after);
    std::vector<PixelRect> rects;
    ASSERT_TRUE(damage.changedRects(kArea, rects)) << c.name;
    for (const auto& p : c.changed) EXPECT_TRUE(covered(rects, p.first, p.second)) << c.name << " " << p.first;
    for (const auto& p : c.unchanged) EXPECT_FALSE(covered(rects, p.first, p.second)) << c.name << " " << p.first;
    for (const PixelRect& r : rects) {
      EXPECT_GE(r.x, kArea.x) << c.name;
      EXPECT_LE(r.x + r.w, kArea.x + kArea.w) << c.name;
    }
  }
}

TEST(FrameDamageTest, WholeFrameWhenTheLastIsNotKnownOrMostChanged) {
  const std::vector<Drawn> one = {{1, 1, 10, 10}};
  std::vector<PixelRect> rects;
  FrameDamage first;
  record(first, one);
  EXPECT_FALSE(first.changedRects(kArea, rects)) << "no frame before";

  FrameDamage undrawn;
  record(undrawn, one);
  record(undrawn, one);  // the first was recorded but never drawn
  EXPECT_FALSE(undrawn.changedRects(kArea, rects)) << "last frame not drawn";

  FrameDamage invalidated;
  record(invalidated, one);
  invalidated.frameDrawn();
  // The frame was drawn and the next is identical, so only this call can make changedRects return
  // false.
  invalidated.invalidate();
  record(invalidated, one);
  EXPECT_FALSE(invalidated.changedRects(kArea, rects)) << "invalidated between frames";

  FrameDamage most;
  // 16 by 16 touching squares fill the area; only the texture differs between the two frames, so
  // every pixel changes.
  std::vector<Drawn> grid, moved;
  for (int y = 0; y < 320; y += 20)
    for (int x = 0; x < 320; x += 20) {
      grid.push_back({1, 1, static_cast<float>(x), static_cast<float>(y)});
      moved.push_back({2, 1, static_cast<float>(x), static_cast<float>(y)});
    }
  record(most, grid);
  most.frameDrawn();
  record(most, moved);
  EXPECT_FALSE(most.changedRects(kArea, rects)) << "everything changed";
}

}  // namespace
