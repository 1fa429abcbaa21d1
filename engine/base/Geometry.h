// Points, sizes, rectangles and 2-D affine transforms, in floats (design points, y upwards).
#pragma once
#include <cmath>

namespace engine {

// Small value types for 2-D work: a rectangle is built from a point and a size, and an affine
// transform maps points directly and rectangles through their four corners. Equality compares
// floats exactly, without a tolerance, so results computed by different routes may compare
// unequal.
struct Point {
  float x = 0, y = 0;
  constexpr Point() = default;
  constexpr Point(float px, float py) : x(px), y(py) {}
  Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
  Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
  Point operator*(float s) const { return {x * s, y * s}; }
  Point& operator+=(const Point& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Point& operator-=(const Point& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Point& o) const { return !(*this == o); }
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(const Point& o) const { return (*this - o).length(); }
};

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  bool operator!=(const Size& o) const { return !(*this == o); }
};

// The origin is the corner with the smallest x and y only while the size is not negative. Nothing
// here normalises a negative size, and containsPoint() then finds no point inside.
struct Rect {
  Point origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  float getMinX() const { return origin.x; }
  float getMaxX() const { return origin.x + size.width; }
  float getMidX() const { return origin.x + size.width * 0.5f; }
  float getMinY() const { return origin.y; }
  float getMaxY() const { return origin.y + size.height; }
  float getMidY() const { return origin.y + size.height * 0.5f; }
  // Edges included.
  bool containsPoint(const Point& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  bool intersectsRect(const Rect& r) const {
    // Rectangles that only touch count as intersecting: x from 0 to 10 meets x from 10 to 20,
    // since 10 < 10 is false.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
  }
  bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// | a c tx |
// | b d ty |   applied to column vectors (x, y, 1)
struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform identity() { return AffineTransform(); }
  static AffineTransform make(float a, float b, float c, float d, float tx, float ty) {
    return AffineTransform{a, b, c, d, tx, ty};
  }
  Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The transform that applies `first`, then this.
  AffineTransform concat(const AffineTransform& first) const {
    // Order matters. Doubling concat a move by (3, 0) gives tx = 2 * 3 + 0 = 6, so (1, 0) goes to
    // 2 + 6 = 8, the same as moving to 4 and then doubling.
    return make(a * first.a + c * first.b, b * first.a + d * first.b, a * first.c + c * first.d,
                b * first.c + d * first.d, a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty);
  }
  AffineTransform inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; the caller gets the identity, with no
    // other sign of it.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    // Doubling with tx 6 has det 4, so a becomes 0.5 and tx becomes -12 * 0.25 = -3, which takes 8
    // back to 1.
    return make(d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv);
  }
  Rect applyToRect(const Rect& r) const;
};

// Gives the upright box around the four mapped corners, since a turned rectangle is no Rect. A
// quarter turn (a 0, b 1, c -1, d 0) takes 4 by 2 at the origin to x from -2 to 0 and y from 0 to
// 4. At slanted angles the box is larger than the shape, so the inverse does not restore the
// original.
inline Rect AffineTransform::applyToRect(const Rect& r) const {
  Point p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}), apply({r.getMinX(), r.getMaxY()}),
                apply({r.getMaxX(), r.getMaxY()})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Point& q : p) {
    minX = std::fmin(minX, q.x);
    maxX = std::fmax(maxX, q.x);
    minY = std::fmin(minY, q.y);
    maxY = std::fmax(maxY, q.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
