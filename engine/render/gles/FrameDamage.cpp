// Which pixels of the window a frame changes: quads matched between two frames, the unmatched or
// reordered ones' pixels gathered into tiles, the tiles into rectangles.
#include "render/gles/FrameDamage.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Beyond this share of the area changed, one pass over all of it costs less than many pieces.
constexpr int kMostPercent = 70;

uint64_t hashBytes(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

uint64_t hashVertex(uint64_t h, const QuadVertex& v) {
  const float f[4] = {v.x, v.y, v.u, v.v};
  const unsigned char c[4] = {v.color.r, v.color.g, v.color.b, v.color.a};
  return hashBytes(hashBytes(h, f, sizeof f), c, sizeof c);
}

bool sameVertex(const QuadVertex& a, const QuadVertex& b) {
  return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.color.r == b.color.r && a.color.g == b.color.g &&
         a.color.b == b.color.b && a.color.a == b.color.a;
}

}  // namespace

FrameDamage::Record::Record(unsigned int texture, unsigned int generation, const BlendFunc& blend, const Quad& quad,
                            const PixelRect& pixels)
    : texture(texture), generation(generation), blend(blend), quad(quad), pixels(pixels) {
  uint64_t h = 14695981039346656037ull;
  const uint32_t head[4] = {texture, generation, blend.src, blend.dst};
  h = hashBytes(h, head, sizeof head);
  for (const QuadVertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) h = hashVertex(h, *v);
  hash = h;
}

bool FrameDamage::same(const Record& a, const Record& b) {
  return a.texture == b.texture && a.generation == b.generation && a.blend == b.blend &&
         sameVertex(a.quad.bl, b.quad.bl) && sameVertex(a.quad.br, b.quad.br) && sameVertex(a.quad.tl, b.quad.tl) &&
         sameVertex(a.quad.tr, b.quad.tr);
}

void FrameDamage::beginFrame() {
  previous_.swap(current_);
  previousValid_ = drawn_;
  drawn_ = false;
  current_.clear();
}

void FrameDamage::invalidate() {
  previousValid_ = false;
  drawn_ = false;
}

void FrameDamage::add(unsigned int texture, unsigned int generation, const BlendFunc& blend, const Quad& quad,
                      const PixelRect& pixels) {
  current_.emplace_back(texture, generation, blend, quad, pixels);
}

bool FrameDamage::changedRects(const PixelRect& area, std::vector<PixelRect>& rects) {
  rects.clear();
  if (!previousValid_ || area.w <= 0 || area.h <= 0) return false;

  // Each quad of this frame takes the first unused equal quad of the last one.
  // Equal quads chain from the first of their hash, in draw order (members: no allocation per frame).
  std::unordered_map<uint64_t, uint32_t>& firstByHash = firstByHash_;
  std::vector<uint32_t>& nextEqual = nextEqual_;
  firstByHash.clear();
  nextEqual.assign(previous_.size(), kNone);
  for (uint32_t i = static_cast<uint32_t>(previous_.size()); i-- > 0;) {
    auto inserted = firstByHash.emplace(previous_[i].hash, i);
    if (!inserted.second) {
      nextEqual[i] = inserted.first->second;
      inserted.first->second = i;
    }
  }
  std::vector<bool>& matched = matched_;
  matched.assign(previous_.size(), false);

  const int cols = (area.w + kTile - 1) / kTile, rows = (area.h + kTile - 1) / kTile;
  std::vector<unsigned char>& tiles = tiles_;
  tiles.assign(static_cast<size_t>(cols) * rows, 0);
  auto mark = [&](const PixelRect& p) {
    const int x0 = std::max(p.x - area.x, 0), y0 = std::max(p.y - area.y, 0);
    const int x1 = std::min(p.x + p.w - area.x, area.w), y1 = std::min(p.y + p.h - area.y, area.h);
    if (x1 <= x0 || y1 <= y0) return;
    for (int ty = y0 / kTile; ty <= (y1 - 1) / kTile; ++ty)
      std::memset(&tiles[static_cast<size_t>(ty) * cols + x0 / kTile], 1,
                  static_cast<size_t>((x1 - 1) / kTile - x0 / kTile + 1));
  };

  // A quad matched out of order now lies over (or under) another than before: its pixels change too.
  int64_t lastMatch = -1;
  for (const Record& r : current_) {
    int64_t found = -1;
    auto it = firstByHash.find(r.hash);
    for (uint32_t j = it != firstByHash.end() ? it->second : kNone; j != kNone; j = nextEqual[j])
      if (!matched[j] && same(previous_[j], r)) {
        found = j;
        break;
      }
    if (found < 0) {
      mark(r.pixels);
      continue;
    }
    matched[static_cast<size_t>(found)] = true;
    if (found < lastMatch)
      mark(r.pixels);
    else
      lastMatch = found;
  }
  for (size_t j = 0; j < previous_.size(); ++j)
    if (!matched[j]) mark(previous_[j].pixels);

  size_t marked = 0;
  for (unsigned char t : tiles) marked += t;
  if (marked * 100 >= tiles.size() * kMostPercent) return false;

  // Runs of marked tiles along each row; a run continues the rectangle above when it spans the same columns.
  std::vector<PixelRect> open;
  for (int ty = 0; ty <= rows; ++ty) {
    std::vector<PixelRect> runs;
    for (int tx = 0; ty < rows && tx < cols;) {
      if (!tiles[static_cast<size_t>(ty) * cols + tx]) {
        ++tx;
        continue;
      }
      const int start = tx;
      while (tx < cols && tiles[static_cast<size_t>(ty) * cols + tx]) ++tx;
      runs.push_back(PixelRect{start, ty, tx - start, 1});
    }
    std::vector<PixelRect> stillOpen;
    for (const PixelRect& o : open) {
      auto run = std::find_if(runs.begin(), runs.end(), [&](const PixelRect& r) { return r.x == o.x && r.w == o.w; });
      if (run != runs.end()) {
        PixelRect grown = o;
        ++grown.h;
        stillOpen.push_back(grown);
        runs.erase(run);
      } else {
        rects.push_back(o);
      }
    }
    for (const PixelRect& r : runs) stillOpen.push_back(r);
    open.swap(stillOpen);
  }
  // Tiles to pixels, the last row and column cut to the area.
  for (PixelRect& r : rects) {
    const int x0 = area.x + r.x * kTile, y0 = area.y + r.y * kTile;
    r = PixelRect{x0, y0, std::min((r.x + r.w) * kTile, area.w) - r.x * kTile,
                  std::min((r.y + r.h) * kTile, area.h) - r.y * kTile};
  }
  return true;
}

}  // namespace engine
