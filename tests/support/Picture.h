/* What a person sees in a picture of the game at 480 x 800 design points: the cats on the board by colour
 * and the menu's buttons. Shared by the native host test and the JVM test's surface helper. */
#ifndef FIZZ_TEST_PICTURE_H
#define FIZZ_TEST_PICTURE_H

#include <stdint.h>

enum { kWidth = 480, kHeight = 800, kCell = 48, kSide = 10 };

typedef struct {
  double r, g, b;
} Rgb;
/* Mean colour of a rectangle in design points (origin bottom-left) of a picture of w x h. */
Rgb mean_rgb(const uint8_t* pixels, int w, int h, double x, double y, double width, double height, double scale);
Rgb mean_rgb_at(const uint8_t* pixels, int w, int h, double x, double y, double width, double height, double scale,
                double ox, double oy);
/* Hue 0..360 and saturation 0..1. */
double hue_of(Rgb c);
double saturation_of(Rgb c);
/* What a person names the cat in a cell (1 red, 2 yellow, 3 green, 4 blue, 5 purple; 0 none of them),
 * from the middle of the cell; `scale` is surface pixels per design point. */
typedef int Board[kSide][kSide]; /* [column][row], row 0 at the bottom */
void read_board(const uint8_t* pixels, int w, int h, double scale, Board board);
/* The same where the design area sits at (ox, oy) surface pixels, bottom-left (a letterboxed surface). */
void read_board_at(const uint8_t* pixels, int w, int h, double scale, double ox, double oy, Board board);
/* Cells that hold a cat of one of the five colours. */
int board_cats(const Board board);
/* A cell of a group of two or more of one colour, or 0 when there is none. */
int find_pair(const Board board, int* x, int* y);
/* Surface pixels (origin top-left) of a cell's middle at scale 1. */
float cell_px(int x);
float cell_py(int y);

/* The menu's New Game button, bright pink (at scale 1). */
int shows_new_game(const uint8_t* picture);
/* The menu's Continue button in colour (a game to continue), not grey. */
int continue_in_colour(const uint8_t* picture);
/* Share of the pixels in design rows [y0, y1) of two pictures at scale 1 that differ by more than 40. */
double share_different(const uint8_t* a, const uint8_t* b, int y0, int y1);

#endif
