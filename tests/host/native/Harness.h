/* The native host test's host: the library started on a pbuffer, the log captured, a render-on-demand loop,
 * touches in surface pixels and what the picture shows. */
#ifndef FIZZ_TEST_HARNESS_H
#define FIZZ_TEST_HARNESS_H

#include <stdint.h>

#include "Pbuffer.h"
#include "Picture.h"
#include "fizzlet/fizzlet.h"

/* Set by main: the built content, and a scratch folder of this case's own. */
extern const char* g_content;
extern const char* g_scratch;
extern int g_failures;

#define CHECK(cond, ...) check_that((cond) != 0, #cond, __FILE__, __LINE__, __VA_ARGS__)
void check_that(int ok, const char* cond, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

/* ---- The log ---- */
/* The log callback every case gives (it may be wrapped); lines are kept in order, from any thread. */
void test_log(void* user, int level, const char* line);
/* Lines that hold `part` (since the last log_clear). */
int log_count(const char* part);
void log_clear(void);
void log_print(void);

/* ---- Start ---- */
/* A start info on g_content, `writable` (null: g_scratch/data) and English with the test log. */
fizzlet_start_info start_info(const char* writable);
/* Starts, makes the pbuffer and the first surface of kWidth x kHeight; null on failure (checked). */
Pbuffer* start_on_pbuffer(const fizzlet_start_info* info);

/* ---- The loop ---- */
/* 0 (the default): the loop's clock is the game's own, each frame stepped by the delay it waited
 * (fizzlet_frame_step), so that seconds of play take a fraction of a second; 1: real time, sleeping for
 * the delay and rendering with fizzlet_frame, as a phone host does. */
extern int g_real_time;
/* The host's render-on-demand loop for `ms`: waits for the library's delay (on -1, asks again every 50 ms),
 * renders, swaps what was drawn. Returns the frames drawn. */
int run_for(Pbuffer* pb, int ms);
/* Runs until nothing moves at 60 frames a second (no frame due within 100 ms) after at least `min_ms`, or
 * `timeout_ms`; 1 when it came to rest. */
int run_until_rest(Pbuffer* pb, int min_ms, int timeout_ms);
/* A tap at surface pixels (origin top-left), with a few frames between press and release. */
void tap(Pbuffer* pb, float x, float y);
/* The first real frame after the splash and the menu's entrance: when the menu's buttons answer. */
void reach_menu(Pbuffer* pb);
/* New game from the menu, until its board is at rest. */
int start_new_game(Pbuffer* pb);

#endif
