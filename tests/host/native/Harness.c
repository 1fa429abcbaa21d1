/* The native host test's host: start on a pbuffer, the captured log, the render-on-demand loop, touches and
 * the reading of pictures. */
#define _POSIX_C_SOURCE 200809L
#include "Harness.h"

#include <math.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Runs the library off screen for a test case: failed checks are counted, log lines are kept under
   a mutex and frames go to a pbuffer on demand. A case builds a start info, starts on the pbuffer,
   then moves time on with run_for or run_until_rest, which share step and one clock. That clock is
   virtual unless g_real_time is set, so a wait then only adds to a number. Taps and the menu
   helpers are built on the same loop. */
const char* g_content;
const char* g_scratch;
int g_failures;

/* A failure is counted and printed but does not stop the case, so callers must still guard against
   null after a failed check. */
void check_that(int ok, const char* cond, const char* file, int line, const char* format, ...) {
  if (ok) return;
  ++g_failures;
  fprintf(stderr, "%s:%d: FAILED %s: ", file, line, cond);
  va_list args;
  va_start(args, format);
  vfprintf(stderr, format, args);
  va_end(args);
  fputc('\n', stderr);
}

/* ---- The log ---- */

enum { kLogLines = 4096, kLineKept = 600 };
static pthread_mutex_t g_log_mutex = PTHREAD_MUTEX_INITIALIZER;
static char* g_lines[kLogLines];
static int g_line_count;

void test_log(void* user, int level, const char* line) {
  (void)user;
  /* The 8 spare bytes hold the level, the space and the final zero; snprintf cuts whatever is
     longer. */
  char* copy = malloc(kLineKept + 8);
  if (!copy) return;
  snprintf(copy, kLineKept + 8, "%d %.*s", level, kLineKept, line ? line : "(null)");
  pthread_mutex_lock(&g_log_mutex);
  /* When the table is full the line is dropped: copy stays set and is freed below. Storing it sets
     copy to NULL, so the same free does nothing. */
  if (g_line_count < kLogLines) {
    g_lines[g_line_count++] = copy;
    copy = NULL;
  }
  pthread_mutex_unlock(&g_log_mutex);
  free(copy);
}

int log_count(const char* part) {
  int n = 0;
  pthread_mutex_lock(&g_log_mutex);
  for (int i = 0; i < g_line_count; ++i) n += strstr(g_lines[i], part) != NULL;
  pthread_mutex_unlock(&g_log_mutex);
  return n;
}

void log_clear(void) {
  pthread_mutex_lock(&g_log_mutex);
  for (int i = 0; i < g_line_count; ++i) free(g_lines[i]);
  g_line_count = 0;
  pthread_mutex_unlock(&g_log_mutex);
}

void log_print(void) {
  pthread_mutex_lock(&g_log_mutex);
  for (int i = 0; i < g_line_count; ++i) fprintf(stderr, "  log: %s\n", g_lines[i]);
  pthread_mutex_unlock(&g_log_mutex);
}

/* ---- Start ---- */

static char g_default_writable[4096];

fizzlet_start_info start_info(const char* writable) {
  if (!writable) {
    /* The returned info only points at this buffer, so it must outlive the call; the next call
       with null writes it again. */
    snprintf(g_default_writable, sizeof g_default_writable, "%s/data", g_scratch);
    writable = g_default_writable;
  }
  fizzlet_start_info info;
  memset(&info, 0, sizeof info);
  info.struct_size = sizeof info;
  info.content_folder = g_content;
  info.writable_folder = writable;
  info.language = "en_US";
  info.log = test_log;
  info.audio = "none";
  return info;
}

Pbuffer* start_on_pbuffer(const fizzlet_start_info* info) {
  CHECK(fizzlet_start(info) == FIZZLET_OK, "start");
  Pbuffer* pb = pbuffer_create(kWidth, kHeight);
  CHECK(pb != NULL, "a pbuffer on the surfaceless platform");
  if (pb) CHECK(fizzlet_surface_created(kWidth, kHeight) == FIZZLET_OK, "first surface");
  return pb;
}

/* ---- The loop ---- */

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static void sleep_ms(double ms) {
  if (ms <= 0) return;
  struct timespec t = {(time_t)(ms / 1000), (long)(fmod(ms, 1000.0) * 1e6)};
  nanosleep(&t, NULL);
}

int g_real_time;
static double g_virtual_ms;

static double clock_ms(void) {
  return g_real_time ? now_ms() : g_virtual_ms;
}

static void wait_ms(double ms) {
  if (g_real_time) {
    sleep_ms(ms);
  } else if (ms > 0) {
    g_virtual_ms += ms;
  }
}

/* One step of the loop: waits for the library's delay (a vsync at least; on -1 a while, asking again), then
 * renders when a frame is due, stepped by the time waited. Returns 1 when a picture was drawn. */
static int step(Pbuffer* pb, double end, int* delay_out) {
  const int delay = fizzlet_next_frame_delay();
  if (delay_out) *delay_out = delay;
  const double left = end - clock_ms();
  if (delay < 0) {
    /* Nothing to draw: a phone host sleeps until input; this one asks again now and then. */
    wait_ms(left < 50 ? left : 50);
    return 0;
  }
  const double wait = delay < 16 ? 16 : delay;
  /* A frame that would fall past the end is not drawn. With a frame always due, run_for(60) on the
     virtual clock waits 16, 16 and 16 ms with a frame each, then the last 12 ms without one. */
  if (wait > left) {
    wait_ms(left);
    return 0;
  }
  wait_ms(wait);
  const int drawn = g_real_time ? fizzlet_frame() : fizzlet_frame_step((float)(wait / 1000.0));
  if (drawn == 1) pbuffer_swap(pb);
  return drawn == 1;
}

int run_for(Pbuffer* pb, int ms) {
  const double end = clock_ms() + ms;
  int drawn = 0;
  while (clock_ms() < end) drawn += step(pb, end, NULL);
  return drawn;
}

int run_until_rest(Pbuffer* pb, int min_ms, int timeout_ms) {
  const double start = clock_ms(), end = start + timeout_ms;
  while (clock_ms() < end) {
    int delay = 0;
    step(pb, end, &delay);
    /* The delay was read before step drew its frame, so the library is asked again: 0 now means
       something is moving after all. */
    if (clock_ms() - start >= min_ms && (delay < 0 || delay >= 100) && fizzlet_next_frame_delay() != 0) return 1;
  }
  return 0;
}

void tap(Pbuffer* pb, float x, float y) {
  fizzlet_touch(FIZZLET_TOUCH_BEGIN, 1, x, y);
  run_for(pb, 60);
  fizzlet_touch(FIZZLET_TOUCH_END, 1, x, y);
  run_for(pb, 60);
}

void reach_menu(Pbuffer* pb) {
  /* The splash's half second, then the menu's two-second entrance. */
  CHECK(run_until_rest(pb, 2700, 15000), "the menu comes to rest");
}

int start_new_game(Pbuffer* pb) {
  /* The 362 counts up from the bottom edge, while touches count down from the top. */
  tap(pb, 240, kHeight - 362);
  return run_until_rest(pb, 1000, 15000);
}
