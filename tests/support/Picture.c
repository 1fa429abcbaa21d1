/* Reading pictures of the game: cats by colour, the menu's buttons, and how much two pictures differ. */
#include "Picture.h"

#include <math.h>
#include <stdlib.h>

/* Averages patches of a picture's pixels and judges them by hue and saturation, which gives cells
   their colour numbers and answers whether a menu button shows. read_board_at fills a Board
   through mean_rgb_at and colour_name, and board_cats and find_pair then work on that Board
   without the picture. The button checks and share_different expect kWidth x kHeight pixels at
   scale 1. No state is kept between calls. */
Rgb mean_rgb(const uint8_t* pixels, int w, int h, double x, double y, double width, double height, double scale) {
  return mean_rgb_at(pixels, w, h, x, y, width, height, scale, 0, 0);
}

Rgb mean_rgb_at(const uint8_t* pixels, int w, int h, double x, double y, double width, double height, double scale,
                double ox, double oy) {
  Rgb sum = {0, 0, 0};
  int n = 0;
  const int x0 = (int)(ox + x * scale), x1 = (int)(ox + (x + width) * scale);
  const int y0 = (int)(oy + y * scale), y1 = (int)(oy + (y + height) * scale);
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      if (px < 0 || py < 0 || px >= w || py >= h) continue;
      /* Four bytes a pixel, the fourth unread; size_t keeps the offset from overflowing int. */
      const uint8_t* p = pixels + ((size_t)py * w + px) * 4;
      sum.r += p[0], sum.g += p[1], sum.b += p[2];
      ++n;
    }
  }
  /* Pixels off the picture were not counted, so a rectangle wholly outside gives black instead of
     0/0. */
  if (n) sum.r /= n, sum.g /= n, sum.b /= n;
  return sum;
}

static double max3(double a, double b, double c) {
  return a > b ? (a > c ? a : c) : (b > c ? b : c);
}

static double min3(double a, double b, double c) {
  return a < b ? (a < c ? a : c) : (b < c ? b : c);
}

double hue_of(Rgb c) {
  const double mx = max3(c.r, c.g, c.b), mn = min3(c.r, c.g, c.b), d = mx - mn;
  /* Grey has no hue and gets 0, the same as pure red, so callers test saturation as well. */
  if (d <= 0) return 0;
  double h;
  if (mx == c.r) {
    h = fmod((c.g - c.b) / d, 6.0);
  } else if (mx == c.g) {
    h = (c.b - c.r) / d + 2;
  } else {
    h = (c.r - c.g) / d + 4;
  }
  h *= 60;
  /* (200, 50, 100) gives (50 - 100) / 150 * 60 = -20, which becomes 340. */
  return h < 0 ? h + 360 : h;
}

double saturation_of(Rgb c) {
  const double mx = max3(c.r, c.g, c.b), mn = min3(c.r, c.g, c.b);
  return mx <= 0 ? 0 : (mx - mn) / mx;
}

static int colour_name(Rgb c) {
  /* The board's own background is a darker blue; every cat is brighter and coloured. */
  if (max3(c.r, c.g, c.b) < 165 || saturation_of(c) < 0.15) return 0;
  const double h = hue_of(c);
  /* Red wraps round 0, so it takes both ends: 340 and 10 are both 1. */
  if (h < 20 || h >= 320) return 1;
  if (h < 70) return 2;
  if (h < 170) return 3;
  if (h < 235) return 4;
  return 5;
}

void read_board(const uint8_t* pixels, int w, int h, double scale, Board board) {
  read_board_at(pixels, w, h, scale, 0, 0, board);
}

void read_board_at(const uint8_t* pixels, int w, int h, double scale, double ox, double oy, Board board) {
  for (int x = 0; x < kSide; ++x) {
    for (int y = 0; y < kSide; ++y) {
      const double cx = kCell / 2.0 + kCell * x, cy = kCell / 2.0 + kCell * y;
      /* Samples the middle 40%: cell 0 is read from 14.4 to 33.6 of its 48 points, clear of its
         edges. */
      board[x][y] = colour_name(
          mean_rgb_at(pixels, w, h, cx - 0.2 * kCell, cy - 0.2 * kCell, 0.4 * kCell, 0.4 * kCell, scale, ox, oy));
    }
  }
}

int board_cats(const Board board) {
  int n = 0;
  for (int x = 0; x < kSide; ++x)
    for (int y = 0; y < kSide; ++y) n += board[x][y] != 0;
  return n;
}

int find_pair(const Board board, int* px, int* py) {
  for (int x = 0; x < kSide; ++x) {
    for (int y = 0; y < kSide; ++y) {
      const int v = board[x][y];
      if (!v) continue;
      /* Right and up are enough, since the scan meets a pair's left or lower cell first. */
      if ((x + 1 < kSide && board[x + 1][y] == v) || (y + 1 < kSide && board[x][y + 1] == v)) {
        *px = x, *py = y;
        return 1;
      }
    }
  }
  return 0;
}

float cell_px(int x) {
  return kCell / 2.0f + kCell * x;
}

float cell_py(int y) {
  /* Row 0 is at the bottom, so its middle is 800 - 24 = 776 from the top. */
  return kHeight - (kCell / 2.0f + kCell * y);
}

int shows_new_game(const uint8_t* picture) {
  const Rgb c = mean_rgb(picture, kWidth, kHeight, 140, 352, 24, 20, 1);
  const double hue = hue_of(c);
  return saturation_of(c) > 0.3 && (hue > 320 || hue < 15) && c.r > 180;
}

int continue_in_colour(const uint8_t* picture) {
  return saturation_of(mean_rgb(picture, kWidth, kHeight, 140, 260, 24, 20, 1)) > 0.3;
}

double share_different(const uint8_t* a, const uint8_t* b, int y0, int y1) {
  long differ = 0, n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = a + ((size_t)y * kWidth + x) * 4;
      const uint8_t* q = b + ((size_t)y * kWidth + x) * 4;
      int d = 0;
      /* One channel is enough, and a difference of exactly 40 does not count. */
      for (int k = 0; k < 3; ++k) d |= abs(p[k] - q[k]) > 40;
      differ += d;
      ++n;
    }
  }
  return n ? (double)differ / n : 0;
}
