/* The native host test's cases: a game played, paused and continued in a second process as a phone host
 * does it, and every wrong use a phone host makes, each of which must get one log line and no crash, hang
 * or spin. */
#define _XOPEN_SOURCE 700
#include "Cases.h"

#include <errno.h>
#include <ftw.h>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "Harness.h"

/* Plays the game through its fizzlet_ interface on an offscreen surface and judges it from
   outside, by reading the drawn pixels back and by counting log lines. A typical case fills a
   start info, starts on a Pbuffer, lets frames run until the menu or a board is at rest, and then
   makes the calls under test. The game's start values are taken once and a start after a stop is
   refused, and the file-scope flags and counters are not reset, so each case needs a process of
   its own. The continue case spawns its two phases as processes that share the scratch folder.
   find_case hands a case out by name. */
extern char** environ;

/* ---- Helpers of the cases ---- */

static char* path_in_scratch(const char* name) {
  /* Eight buffers are used in turn, so a returned path needs no free and stays valid for the next
     seven calls; the ninth call overwrites the first path. The shared counter has no lock, so call
     this from one thread only. */
  static char paths[8][4096];
  static int next;
  char* path = paths[next++ % 8];
  snprintf(path, sizeof paths[0], "%s/%s", g_scratch, name);
  return path;
}

/* Runs a phase of this case in a process of its own (a new process on the same folders) and waits for
 * it; its own watchdog stops a hang. */
static int run_phase(const char* phase) {
  /* The child gets the phase as its first argument, then the same content and scratch folders. It
     runs the same executable, so a phase finds on disk what an earlier one left but shares no
     memory with it. */
  char* args[] = {"/proc/self/exe", (char*)phase, (char*)g_content, (char*)g_scratch, NULL};
  pid_t pid;
  if (posix_spawn(&pid, "/proc/self/exe", NULL, NULL, args, environ) != 0) {
    CHECK(0, "spawn %s: %s", phase, strerror(errno));
    return 0;
  }
  int status = 0;
  /* A signal can interrupt the wait before the child has ended; only that error is worth another
     try. */
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0, "phase %s ended with status 0x%x", phase, status);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/* Returns 1 only if every byte was accepted and the close succeeded too. The close counts because
   buffered bytes may reach the disk only then, and it stands first in the expression so that the
   file is closed even after a short write. */
static int write_file(const char* path, const void* data, size_t size) {
  FILE* f = fopen(path, "wb");
  if (!f) return 0;
  const int ok = fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

/* Returns a buffer of exactly `size` bytes that the caller frees, or NULL if the file cannot be
   opened, memory runs out or the file is shorter. A longer file is cut at `size` without notice. */
static uint8_t* read_file(const char* path, size_t size) {
  FILE* f = fopen(path, "rb");
  if (!f) return NULL;
  uint8_t* data = malloc(size);
  if (data && fread(data, 1, size, f) != size) {
    free(data);
    data = NULL;
  }
  fclose(f);
  return data;
}

/* True only for a regular file with content: an empty file left by a save that broke off does not
   count. */
static int file_exists(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

/* The menu as a person sees it: the pink New Game button, and Continue grey until a game is saved. */
static void check_menu(const uint8_t* picture, int can_continue) {
  /* `can_continue` must be exactly 0 or 1, as it is compared with the result for equality as well
     as used to pick the message. */
  CHECK(shows_new_game(picture), "New Game is pink");
  CHECK(continue_in_colour(picture) == can_continue, can_continue ? "Continue is in colour" : "Continue is grey");
}

/* Rows go out from the highest y down, since y = 0 is the bottom row of the board. A cell's value
   indexes the letters: 0 prints a dot for no cat, 1 to 5 print the five colours, so a larger value
   would read past the string. */
static void print_board(const char* what, const Board board) {
  fprintf(stderr, "%s:\n", what);
  for (int y = kSide - 1; y >= 0; --y) {
    for (int x = 0; x < kSide; ++x) fputc(".RYGBP"[board[x][y]], stderr);
    fputc('\n', stderr);
  }
}

/* ---- A game played, paused, and continued in a new process ---- */

static const size_t kPictureBytes = (size_t)kWidth * kHeight * 4;

/* First phase: deals a board, clears one group and pauses. It leaves two things in the scratch
   folder for continue_second: the game's own save and the picture of the board at rest. */
static void continue_first(void) {
  fizzlet_start_info info = start_info(NULL);
  Pbuffer* pb = start_on_pbuffer(&info);
  if (!pb) return;
  reach_menu(pb);
  uint8_t* menu = pbuffer_read(pb);
  check_menu(menu, 0);
  CHECK(start_new_game(pb), "the new board comes to rest");
  uint8_t* dealt = pbuffer_read(pb);
  Board board;
  read_board(dealt, kWidth, kHeight, 1, board);
  /* Nothing later makes sense if the cells are misread, so the full count of 100 is checked before
     a group is looked for. */
  CHECK(board_cats(board) == 100, "100 cats of the five colours drawn, not %d", board_cats(board));
  int x = 0, y = 0;
  CHECK(find_pair(board, &x, &y), "a group of two to clear");
  /* Touch once to select the group, again to clear it. */
  tap(pb, cell_px(x), cell_py(y));
  run_for(pb, 300);
  tap(pb, cell_px(x), cell_py(y));
  CHECK(run_until_rest(pb, 1000, 15000), "the board settles after the move");
  /* Taken before the pause, so the picture shows the very state that the pause then saves. */
  uint8_t* played = pbuffer_read(pb);
  Board after;
  read_board(played, kWidth, kHeight, 1, after);
  /* The smallest group that can be cleared has two cats, so at most 100 - 2 = 98 may remain. The
     lower bound of 50 catches a picture in which the board is no longer readable, which would
     otherwise pass as a very large group. */
  CHECK(board_cats(after) <= 98 && board_cats(after) >= 50, "the group is gone: %d cats", board_cats(after));
  CHECK(share_different(dealt, played, 480, kHeight) > 0.001, "the score above the board changed");
  fizzlet_pause();
  CHECK(file_exists(path_in_scratch("data/Settings.xml")), "the pause saved the game");
  CHECK(write_file(path_in_scratch("played.rgba"), played, kPictureBytes), "picture kept");
  free(menu), free(dealt), free(played);
  pbuffer_destroy(pb);
}

/* Second phase: needs played.rgba and the save from continue_first in the same scratch folder. It
   continues the game from the menu and compares what is drawn with the first process's picture. */
static void continue_second(void) {
  uint8_t* first = read_file(path_in_scratch("played.rgba"), kPictureBytes);
  CHECK(first != NULL, "the first process's picture");
  if (!first) return;
  fizzlet_start_info info = start_info(NULL);
  Pbuffer* pb = start_on_pbuffer(&info);
  if (!pb) return;
  reach_menu(pb);
  uint8_t* menu = pbuffer_read(pb);
  check_menu(menu, 1);
  tap(pb, 240, kHeight - 270);
  CHECK(run_until_rest(pb, 1000, 15000), "the continued board comes to rest");
  uint8_t* continued = pbuffer_read(pb);
  Board a, b;
  read_board(first, kWidth, kHeight, 1, a);
  read_board(continued, kWidth, kHeight, 1, b);
  /* The comma makes both prints one statement under the `if`, so the two boards are shown only
     when they differ. */
  if (memcmp(a, b, sizeof a) != 0) print_board("first", a), print_board("continued", b);
  CHECK(memcmp(a, b, sizeof a) == 0, "the same board as the first process left");
  /* The board is compared cell by cell, but the area above it has no cells to read, so its pixels
     are compared with a tolerance: less than 1 % may differ. */
  const double hud = share_different(first, continued, 480, kHeight);
  CHECK(hud < 0.01, "the same score and stage above the board (%.4f differs)", hud);
  free(first), free(menu), free(continued);
  pbuffer_destroy(pb);
}

/* The second phase runs only after the first succeeded, as it would have no save or picture to
   compare otherwise. The parent starts no game itself. Its 90 seconds in the table cover the 40 of
   each phase and leave 10 over, so raise them together. */
static void continue_case(void) {
  if (run_phase("continue_first")) run_phase("continue_second");
}

/* ---- Wrong uses ---- */

/* Calls from a second thread while the drawing thread renders: touches and host answers, queued for the
 * drawing thread; none is refused, none is lost in a crash. */
enum { kThreadCalls = 10000 };
/* Set by the input thread after its last call and polled by the drawing thread, which must keep
   drawing until then; volatile makes the loop read it afresh each time. */
static volatile int g_thread_done;

/* Cycles through ten kinds of call, so each is made 10000 / 10 = 1000 times. The touch sequence is
   deliberately untidy: id 2 moves without ever having begun, and the cancel names id 1 after it
   has ended. */
static void* input_thread(void* unused) {
  (void)unused;
  const int ids[2] = {1, 2};
  const float xs[2] = {470, 460}, ys[2] = {300, 310};
  for (int i = 0; i < kThreadCalls; ++i) {
    switch (i % 10) {
      case 0:
        fizzlet_touch(FIZZLET_TOUCH_BEGIN, 1, 470, 300);
        break;
      case 1:
        fizzlet_touches(FIZZLET_TOUCH_MOVE, 2, ids, xs, ys);
        break;
      case 2:
        fizzlet_touch(FIZZLET_TOUCH_END, 1, 470, 300);
        break;
      case 3:
        fizzlet_touches(FIZZLET_TOUCH_CANCEL, 2, ids, xs, ys);
        break;
      case 4:
        fizzlet_did_submit_score(i);
        break;
      case 5:
        fizzlet_purchase_product_failed("fizzlet.fish.none");
        break;
      case 6:
        fizzlet_did_update_all_localized_price();
        break;
      case 7:
        fizzlet_next_frame_delay();
        break;
      case 8:
        fizzlet_is_chinese();
        break;
      default:
        CHECK(fizzlet_key(82) == 0, "a key the game does not take");
        break;
    }
    /* Spread over the menu's entrance, so that the calls meet many frames. */
    if (i % 20 == 0) nanosleep(&(struct timespec){0, 200000}, NULL);
  }
  g_thread_done = 1;
  return NULL;
}

static void threads_case(void) {
  fizzlet_start_info info = start_info(NULL);
  Pbuffer* pb = start_on_pbuffer(&info);
  if (!pb) return;
  run_for(pb, 100); /* launched: input counts from here */
  pthread_t thread;
  CHECK(pthread_create(&thread, NULL, input_thread, NULL) == 0, "second thread");
  int drawn = 0;
  while (!g_thread_done) drawn += run_for(pb, 100);
  /* Joined before the log is examined, so that no call is still under way while the lines are
     counted. */
  pthread_join(thread, NULL);
  CHECK(g_thread_done, "all %d calls returned", kThreadCalls);
  CHECK(drawn > 10, "frames drawn meanwhile: %d", drawn);
  reach_menu(pb);
  uint8_t* menu = pbuffer_read(pb);
  check_menu(menu, 0);
  CHECK(log_count("refused") == 0, "calls from another thread are not wrong");
  free(menu);
  pbuffer_destroy(pb);
}

/* A second thread that renders while the drawing thread does: refused every time, logged, and the drawing
 * thread is never held up or refused. */
static volatile int g_stop_renderer;
/* Written by the second thread alone and read by the drawing thread only after the join, so they
   need no lock. */
static int g_second_drew, g_second_refused, g_second_calls;

/* Calls for frames as fast as it can until told to stop, and sorts the results: 1 is a drawn
   frame, FIZZLET_REFUSED a refusal. The yield gives the drawing thread a chance to run on a
   machine with few cores. */
static void* render_thread(void* unused) {
  (void)unused;
  while (!g_stop_renderer) {
    const int result = fizzlet_frame();
    ++g_second_calls;
    g_second_drew += result == 1;
    g_second_refused += result == FIZZLET_REFUSED;
    sched_yield();
  }
  return NULL;
}

/* The thread that started the game and its surface stays the drawing thread. It asks for 120
   frames with 8 ms of sleep between them, so the two threads compete for at least 0.96 s. */
static void two_renderers_case(void) {
  fizzlet_start_info info = start_info(NULL);
  Pbuffer* pb = start_on_pbuffer(&info);
  if (!pb) return;
  pthread_t thread;
  CHECK(pthread_create(&thread, NULL, render_thread, NULL) == 0, "second thread");
  int own_refused = 0, own_drawn = 0;
  for (int i = 0; i < 120; ++i) {
    const int result = fizzlet_frame();
    own_refused += result == FIZZLET_REFUSED;
    /* Swapped only when a frame was drawn; any other result has put no new picture in the buffer. */
    if (result == 1) {
      ++own_drawn;
      pbuffer_swap(pb);
    }
    nanosleep(&(struct timespec){0, 8000000}, NULL);
  }
  g_stop_renderer = 1;
  pthread_join(thread, NULL);
  CHECK(own_refused == 0, "the drawing thread refused %d times", own_refused);
  CHECK(own_drawn > 10, "the drawing thread drew %d frames", own_drawn);
  /* Comparing refusals with calls, not with a fixed number, holds however often the scheduler let
     the second thread run. */
  CHECK(g_second_drew == 0 && g_second_refused == g_second_calls, "the second thread: %d of %d refused, %d drawn",
        g_second_refused, g_second_calls, g_second_drew);
  CHECK(log_count("fizzlet_frame refused: not the drawing thread") >= 1, "the intruder is named");
  CHECK(log_count("fizzlet_frame refused") <= 11, "a wrong use repeated is logged ten times and once more");
  /* The comparison on the right gives 0 or 1, which is also the number of closing lines expected:
     5000 calls must log it once, 10 calls or fewer not at all. */
  CHECK(log_count("further refusals of it are not logged") == (g_second_calls > 10), "the last line says so");
  pbuffer_destroy(pb);
}

/* A log callback that calls the library again on every line. */
static __thread int t_in_callback;
/* Counts outer callbacks only; lines logged by the calls made inside a callback are recorded but
   not counted here. */
static int g_callbacks;

/* Records the line first, so that log_count also sees lines logged from within the callback. The
   flag then stops the recursion: a call made here may log, which enters this function again, and
   without the flag that would never end. It is per thread, so a callback on one thread does not
   silence the calls on another. */
static void calling_log(void* user, int level, const char* line) {
  test_log(user, level, line);
  if (t_in_callback) return;
  t_in_callback = 1;
  ++g_callbacks;
  fizzlet_next_frame_delay();
  fizzlet_is_chinese();
  fizzlet_frame();
  fizzlet_touch(FIZZLET_TOUCH_CANCEL, 9, 1, 1);
  fizzlet_did_submit_score(1);
  fizzlet_surface_changed(kWidth, kHeight);
  t_in_callback = 0;
}

static void log_calls_back_case(void) {
  fizzlet_start_info info = start_info(NULL);
  /* Replaced before the start, so that the lines of the start itself already call back into a
     library that is not fully up. */
  info.log = calling_log;
  Pbuffer* pb = start_on_pbuffer(&info);
  if (!pb) return;
  /* A wrong use during the game's life, whose log line calls in again. */
  fizzlet_resume();
  reach_menu(pb);
  uint8_t* menu = pbuffer_read(pb);
  check_menu(menu, 0);
  CHECK(g_callbacks > 3, "the callback ran %d times", g_callbacks);
  CHECK(log_count("fizzlet_resume refused: not paused") == 1, "the wrong use is logged once");
  free(menu);
  pbuffer_destroy(pb);
}

/* Calls in a wrong order: before start (logged to stderr, there is no callback yet), twice, after stop. */
typedef struct {
  /* Names the entry in the failure message; it plays no part in the matching. */
  const char* what;
  void (*call)(void);
  /* Matched as a part of the logged line, so a table entry may hold just its telling beginning. */
  const char* line; /* the one line it logs */
} Misuse;

static void call_frame(void) {
  CHECK(fizzlet_frame() == FIZZLET_REFUSED, "frame refused");
}
static void call_surface(void) {
  CHECK(fizzlet_surface_created(kWidth, kHeight) == FIZZLET_REFUSED, "surface refused");
}
static void call_touch(void) {
  fizzlet_touch(FIZZLET_TOUCH_BEGIN, 1, 10, 10);
}
static void call_back(void) {
  CHECK(fizzlet_key(FIZZLET_KEY_BACK) == 0, "back not taken");
}
static void call_pause(void) {
  fizzlet_pause();
}
static void call_resume(void) {
  fizzlet_resume();
}
static void call_stop(void) {
  fizzlet_stop();
}
static void call_lost(void) {
  fizzlet_surface_lost();
}

static void call_start_null(void) {
  CHECK(fizzlet_start(NULL) == FIZZLET_REFUSED, "null info refused");
}
/* Everything but the size is valid, so the refusal can only come from `struct_size`. This is how a
   host built against a smaller struct would look. */
static void call_start_small(void) {
  fizzlet_start_info info = start_info(NULL);
  info.struct_size = 8;
  CHECK(fizzlet_start(&info) == FIZZLET_REFUSED, "small struct refused");
}
/* Relies on start_info(NULL) giving the same values as the start in order_case; a difference would
   turn the accepted repeat into a refusal. */
static void call_start_again(void) {
  fizzlet_start_info info = start_info(NULL);
  CHECK(fizzlet_start(&info) == FIZZLET_OK, "the same values again: the game continues");
}
/* Changes the language alone, because the expected log line names the one value that differs. */
static void call_start_other(void) {
  fizzlet_start_info info = start_info(NULL);
  info.language = "zh_CN";
  CHECK(fizzlet_start(&info) == FIZZLET_REFUSED, "other values refused");
}
/* Passes the same values as call_start_again, which are accepted while the game runs; after a stop
   they must be refused. */
static void call_start(void) {
  fizzlet_start_info info = start_info(NULL);
  CHECK(fizzlet_start(&info) == FIZZLET_REFUSED, "start after stop refused");
}

/* These run before any start, so their lines are looked for on stderr. The single touch is
   expected under the name fizzlet_touches, which is the name its refusal carries. */
static const Misuse kBeforeStart[] = {
    {"frame", call_frame, "fizzlet_frame refused: called before fizzlet_start"},
    {"surface", call_surface, "fizzlet_surface_created refused: called before fizzlet_start"},
    {"touch", call_touch, "fizzlet_touches refused: called before fizzlet_start"},
    {"back", call_back, "fizzlet_key refused: called before fizzlet_start"},
    {"pause", call_pause, "fizzlet_pause refused: called before fizzlet_start"},
    {"stop", call_stop, "fizzlet_stop refused: called before fizzlet_start"},
    {"null start", call_start_null, "fizzlet_start refused: no start info"},
    {"small start", call_start_small, "fizzlet_start refused: struct_size is smaller"},
};
/* The order matters: order_case runs these by position. The first three need a running, unpaused
   game, the fourth a paused one, the fifth a lost surface. A new entry means adjusting the offsets
   and counts there. */
static const Misuse kWhileRunning[] = {
    {"same start", call_start_again, "host: started again with the same values; the game continues"},
    {"other start", call_start_other,
     "fizzlet_start refused: the host's world is taken once, and the language differs"},
    {"resume unpaused", call_resume, "fizzlet_resume refused: not paused"},
    {"pause twice", call_pause, "fizzlet_pause refused: already paused"},
    {"lost twice", call_lost, "fizzlet_surface_lost refused: there is no surface"},
};
static const Misuse kAfterStop[] = {
    {"frame", call_frame, "fizzlet_frame refused: called after fizzlet_stop"},
    {"stop twice", call_stop, "fizzlet_stop refused: called after fizzlet_stop"},
    {"start", call_start, "fizzlet_start refused: called after fizzlet_stop"},
    {"touch", call_touch, "fizzlet_touches refused: called after fizzlet_stop"},
};

/* Runs each misuse and checks that it logs its one line; `stderr_file` when the lines go to stderr. */
static void run_misuses(const Misuse* table, size_t count, const char* stderr_file) {
  /* The log, and the file standing in for stderr, start empty for each entry, so a line from one
     misuse cannot count for the next. */
  for (size_t i = 0; i < count; ++i) {
    int saved = -1;
    if (stderr_file) {
      /* Flushed before the switch, so that text still buffered goes to the real stderr and not
         into the file. */
      fflush(stderr);
      saved = dup(2);
      FILE* f = fopen(stderr_file, "w");
      if (!f) return;
      /* Descriptor 2 now refers to the file as well, so closing `f` gives up only the spare
         descriptor and stderr keeps writing to the file. */
      dup2(fileno(f), 2);
      fclose(f);
    }
    log_clear();
    table[i].call();
    int lines = log_count(table[i].line);
    if (stderr_file) {
      /* Flushed again before the real stderr is put back; otherwise the last lines would miss the
         file and the count would fall short. */
      fflush(stderr);
      dup2(saved, 2);
      close(saved);
      /* The count from the callback log is dropped here, as before a start no callback is known
         and the lines are in the file. */
      lines = 0;
      char line[2048];
      FILE* f = fopen(stderr_file, "r");
      while (f && fgets(line, sizeof line, f)) lines += strstr(line, table[i].line) != NULL;
      if (f) fclose(f);
    }
    CHECK(lines == 1, "%s: %d lines \"%s\"", table[i].what, lines, table[i].line);
  }
}

/* Walks through the whole life in one process: before the start, running, paused, without a
   surface, stopped. Each table needs the state set up just above it, so the steps cannot be
   reordered. */
static void order_case(void) {
  run_misuses(kBeforeStart, sizeof kBeforeStart / sizeof kBeforeStart[0], path_in_scratch("stderr.txt"));
  CHECK(fizzlet_next_frame_delay() == -1, "no frame before start");
  fizzlet_start_info info = start_info(NULL);
  Pbuffer* pb = start_on_pbuffer(&info);
  if (!pb) return;
  run_for(pb, 200);
  run_misuses(kWhileRunning, 3, NULL);
  fizzlet_pause();
  run_misuses(kWhileRunning + 3, 1, NULL); /* meets the pause above */
  fizzlet_resume();
  fizzlet_surface_lost();
  run_misuses(kWhileRunning + 4, 1, NULL);
  /* A surface is needed again, so that the calls below are refused for their size and not for a
     missing surface. */
  CHECK(fizzlet_surface_created(kWidth, kHeight) == FIZZLET_OK, "the surface again");
  /* The same wrong use again and again: ten lines and one saying the rest are not logged. */
  log_clear();
  for (int i = 0; i < 50; ++i) fizzlet_surface_changed(0, 0);
  /* Of the 50 calls, ten log their refusal and one more line closes the series: 10 + 1 = 11, and
     the other calls stay silent. */
  CHECK(log_count("fizzlet_surface_changed refused") == 11, "%d lines for 50 wrong sizes",
        log_count("fizzlet_surface_changed refused"));
  fizzlet_stop();
  run_misuses(kAfterStop, sizeof kAfterStop / sizeof kAfterStop[0], NULL);
  CHECK(fizzlet_next_frame_delay() == -1, "no frame after stop");
  pbuffer_destroy(pb);
}

/* A first surface of 0 x 0 (a view not laid out yet), then its real size. */
static void zero_surface_case(void) {
  fizzlet_start_info info = start_info(NULL);
  /* Starts by hand instead of through start_on_pbuffer, because this case must announce the first
     surface itself, with the wrong size. */
  CHECK(fizzlet_start(&info) == FIZZLET_OK, "start");
  Pbuffer* pb = pbuffer_create(kWidth, kHeight);
  if (!pb) return;
  CHECK(fizzlet_surface_created(0, 0) == FIZZLET_REFUSED, "0 x 0 refused");
  CHECK(log_count("fizzlet_surface_created refused: the size is not positive") == 1, "one line for 0 x 0");
  CHECK(run_for(pb, 300) == 0, "nothing drawn without a size");
  CHECK(fizzlet_surface_changed(-5, 800) == FIZZLET_REFUSED, "a negative width refused");
  CHECK(log_count("fizzlet_surface_changed refused: the size is not positive") == 1, "one line for -5 x 800");
  /* The real size comes through the change call although the creation was refused: a host may
     report its surface as created only once, and the game must still come up. */
  CHECK(fizzlet_surface_changed(kWidth, kHeight) == FIZZLET_OK, "the real size");
  reach_menu(pb);
  uint8_t* menu = pbuffer_read(pb);
  check_menu(menu, 0);
  free(menu);
  pbuffer_destroy(pb);
}

/* Reads the board with the given scale in pixels per point and the margins `ox` and `oy`, and
   compares it with `expected`. The sizes are taken from the local `board`: `expected` is a
   parameter and so a pointer, whose sizeof would be the pointer's. */
static void expect_board(Pbuffer* pb, const Board expected, double scale, double ox, double oy, const char* what) {
  uint8_t* picture = pbuffer_read(pb);
  Board board;
  read_board_at(picture, pbuffer_width(pb), pbuffer_height(pb), scale, ox, oy, board);
  if (memcmp(board, expected, sizeof board) != 0) {
    print_board("expected", expected);
    print_board(what, board);
  }
  CHECK(memcmp(board, expected, sizeof board) == 0, "%s: the same board", what);
  free(picture);
}

/* Brings up a new game and fills `board` as the reference for later comparisons. It reads at scale
   1 without margins, so it must run before a resize. Returns 0 unless all 100 cats were read, and
   the callers then give up. */
static int board_in_play(Pbuffer* pb, Board board) {
  reach_menu(pb);
  CHECK(start_new_game(pb), "the board comes to rest");
  uint8_t* picture = pbuffer_read(pb);
  read_board(picture, kWidth, kHeight, 1, board);
  free(picture);
  CHECK(board_cats(board) == 100, "100 cats drawn, not %d", board_cats(board));
  return board_cats(board) == 100;
}

/* The surface changes size mid-game: a rotation to a larger one, then a square window (letterboxed). */
static void resize_case(void) {
  fizzlet_start_info info = start_info(NULL);
  Pbuffer* pb = start_on_pbuffer(&info);
  Board board;
  if (!pb || !board_in_play(pb, board)) return;
  /* The surface itself is resized first and the game told afterwards, so that it never draws for a
     size the surface does not have yet. */
  CHECK(pbuffer_resize(pb, 720, 1200), "a 720 x 1200 surface");
  CHECK(fizzlet_surface_changed(720, 1200) == FIZZLET_OK, "the new size");
  run_until_rest(pb, 100, 5000);
  /* 1.5 pixels a point fits the height; the width has 0 spare pixels left and right. */
  expect_board(pb, board, 1.5, 0, 0, "720 x 1200");
  CHECK(pbuffer_resize(pb, 800, 800), "an 800 x 800 surface");
  CHECK(fizzlet_surface_changed(800, 800) == FIZZLET_OK, "the square size");
  run_until_rest(pb, 100, 5000);
  /* Height decides the scale: 800 / 800 = 1, while the width would allow 800 / 480. The 480 points
     then leave 320 pixels spare, 160 on each side. */
  expect_board(pb, board, 1.0, 160, 0, "800 x 800, letterboxed");
  pbuffer_destroy(pb);
}

/* The surface and its context go (the activity went away) and come back: everything is drawn again. */
static void surface_lost_case(void) {
  fizzlet_start_info info = start_info(NULL);
  Pbuffer* pb = start_on_pbuffer(&info);
  Board board;
  if (!pb || !board_in_play(pb, board)) return;
  /* Announced while the old context still exists; only then is it destroyed. The new Pbuffer has a
     new context, so the board can match only if the textures are loaded again. */
  fizzlet_surface_lost();
  CHECK(fizzlet_next_frame_delay() == -1, "no frame without a surface");
  pbuffer_destroy(pb);
  pb = pbuffer_create(kWidth, kHeight);
  if (!pb) return;
  CHECK(fizzlet_surface_created(kWidth, kHeight) == FIZZLET_OK, "a new surface");
  CHECK(run_until_rest(pb, 100, 5000), "at rest again");
  expect_board(pb, board, 1, 0, 0, "on the new surface");
  CHECK(log_count("refused") == 0, "a surface lost and made again is no wrong use");
  pbuffer_destroy(pb);
}

/* A new surface announced on the context it drew on (an activity's renderer calling the surface entry again
 * after a rotation): drawn as before, and no texture left behind in the context. */
static void surface_again_case(void) {
  fizzlet_start_info info = start_info(NULL);
  Pbuffer* pb = start_on_pbuffer(&info);
  Board board;
  if (!pb || !board_in_play(pb, board)) return;
  /* Counted with the board at rest, so the textures it needs are already alive. With five
     announcements, even one texture left behind each time would show as five more; fewer than
     before is accepted. */
  const int before = pbuffer_live_textures();
  for (int i = 0; i < 5; ++i) {
    CHECK(fizzlet_surface_created(kWidth, kHeight) == FIZZLET_OK, "the surface again");
    run_until_rest(pb, 100, 5000);
  }
  expect_board(pb, board, 1, 0, 0, "after the surface came again");
  const int after = pbuffer_live_textures();
  CHECK(after <= before, "no textures leak: %d alive before, %d after", before, after);
  pbuffer_destroy(pb);
}

/* Texts of every shape where the host hands texts in. */
static void strings_case(void) {
  static char long_text[100001];
  /* The last byte is left out and stays 0, as static memory starts zeroed: 100000 letters and
     their terminator. */
  memset(long_text, 'z', sizeof long_text - 1);
  /* No text, an empty one, a very long one, bytes that are not UTF-8, and a good start that breaks
     off after two bytes of a four-byte character. */
  const char* texts[] = {NULL, "", long_text, "\xff\xfe\xc3(zh\x80", "zh_CN\xf0\x9f"};
  fizzlet_start_info info = start_info(NULL);
  info.language = long_text;
  info.audio = "\xff\xfe not a back end";
  Pbuffer* pb = start_on_pbuffer(&info);
  if (!pb) return;
  CHECK(log_count("host: no audio back end") == 1, "an unknown audio back end is named once");
  run_for(pb, 200);
  for (size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i) {
    fizzlet_locale_is_chinese(texts[i]);
    CHECK(fizzlet_is_consumable_product(texts[i]) == 1, "every product is consumable");
    fizzlet_did_purchase_product(texts[i]);
    fizzlet_purchase_product_failed(texts[i]);
  }
  CHECK(fizzlet_locale_is_chinese("\xff\xfe\xc3(zh\x80") == 0, "not valid UTF-8: not Chinese");
  run_for(pb, 100);
  /* One line for each of the five entries of `texts`, NULL and the empty text included; a new
     entry there changes this number. */
  CHECK(log_count("success reported for a product outside the catalogue") == 5, "each unknown product once");
  reach_menu(pb);
  uint8_t* menu = pbuffer_read(pb);
  check_menu(menu, 0);
  free(menu);
  pbuffer_destroy(pb);
}

/* A writable folder that does not exist yet is made; one that cannot be made is logged and the game runs. */
static void writable_missing_case(void) {
  /* None of the three levels exists, so the folders on the way must be made too, not just the
     last. */
  const char* folder = path_in_scratch("not/yet/there");
  fizzlet_start_info info = start_info(folder);
  Pbuffer* pb = start_on_pbuffer(&info);
  if (!pb) return;
  reach_menu(pb);
  fizzlet_pause();
  CHECK(file_exists(path_in_scratch("not/yet/there/Settings.xml")), "the pause saved in the new folder");
  CHECK(log_count("refused") == 0, "no wrong use");
  pbuffer_destroy(pb);
}

static void writable_unwritable_case(void) {
  /* A file where a folder should be: no one, not even root, can make a folder under it. */
  CHECK(write_file(path_in_scratch("file"), "x", 1), "a file");
  char folder[4200];
  snprintf(folder, sizeof folder, "%s/file/data", g_scratch);
  fizzlet_start_info info = start_info(folder);
  Pbuffer* pb = start_on_pbuffer(&info);
  if (!pb) return;
  CHECK(log_count("cannot be created; nothing will be saved") == 1, "one line names the folder");
  reach_menu(pb);
  uint8_t* menu = pbuffer_read(pb);
  check_menu(menu, 0);
  /* The pause is where the game saves, so this is the step that meets the unusable folder; the
     resume shows that the failed save did not leave the game stuck. */
  fizzlet_pause();
  fizzlet_resume();
  CHECK(run_for(pb, 200) >= 0, "still running after a save that could not be written");
  free(menu);
  pbuffer_destroy(pb);
}

/* ---- Content with a file missing ---- */

static const char* g_missing;
/* nftw passes no pointer of the caller's to its callback, so mirror_entry takes its settings from
   these file-scope variables; content_missing sets them before the walk. */
static char g_copy_root[4096];
static size_t g_source_length;

/* Mirrors the content as links, leaving out the one file. */
static int mirror_entry(const char* path, const struct stat* info, int flag, struct FTW* ftw) {
  (void)info, (void)ftw;
  /* The part behind the content folder: with /c as content, /c/Fonts/a.ttf leaves /Fonts/a.ttf.
     The folder itself leaves an empty text, whose target is the root of the mirror. The comparison
     below needs the leading slash, so g_content must not end in one. */
  const char* relative = path + g_source_length;
  char target[8192];
  snprintf(target, sizeof target, "%s%s", g_copy_root, relative);
  /* A folder is visited before its entries, so it exists when the links are made in it. One that
     is already there is accepted; any other failure returns nonzero, which ends the walk. */
  if (flag == FTW_D) return mkdir(target, 0755) != 0 && errno != EEXIST;
  if (*relative == '/' && strcmp(relative + 1, g_missing) == 0) return 0;
  /* The link holds the path as walked, and a relative one would be resolved from the link's own
     folder, so g_content must be absolute. */
  return symlink(path, target) != 0;
}

/* `missing` serves twice: as the path below the content folder to leave out and as the text the
   log must contain exactly once. It must therefore be spelt as the game logs it. */
static void content_missing(const char* missing) {
  g_missing = missing;
  snprintf(g_copy_root, sizeof g_copy_root, "%s/content", g_scratch);
  g_source_length = strlen(g_content);
  CHECK(nftw(g_content, mirror_entry, 16, FTW_PHYS) == 0, "a mirror of the content");
  fizzlet_start_info info = start_info(NULL);
  info.content_folder = g_copy_root;
  Pbuffer* pb = start_on_pbuffer(&info);
  if (!pb) return;
  /* Runs for a fixed time instead of calling reach_menu, since the menu must not appear here. */
  run_for(pb, 3000);
  CHECK(log_count(missing) == 1, "one line names %s", missing);
  uint8_t* picture = pbuffer_read(pb);
  CHECK(!shows_new_game(picture), "no menu on incomplete content");
  free(picture);
  pbuffer_destroy(pb);
}

static void content_no_game_sheet(void) {
  content_missing("480800/Game/Game.plist");
}
static void content_no_menu_sheet(void) {
  content_missing("480800/MainMenu/MainMenu.plist");
}
static void content_no_font(void) {
  content_missing("Fonts/LiberationSans-Regular.ttf");
}

static void content_no_folder(void) {
  fizzlet_start_info info = start_info(NULL);
  info.content_folder = path_in_scratch("no-content");
  Pbuffer* pb = start_on_pbuffer(&info);
  if (!pb) return;
  run_for(pb, 1000);
  CHECK(log_count("6 launch: the game's content folder") == 1 && log_count("no-content does not exist") == 2,
        "one error names the folder (after the start's warning)");
  pbuffer_destroy(pb);
}

/* ---- What a board at rest costs ---- */

static double cpu_seconds(void) {
  /* Sums user and system time over all threads of the process, so work done off the drawing thread
     counts too. 1.3 s user and 0.2 s system give 1 + 0 + 500000 / 1e6 = 1.5. */
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

static void idle_cpu_case(void) {
  fizzlet_start_info info = start_info(NULL);
  Pbuffer* pb = start_on_pbuffer(&info);
  Board board;
  if (!pb || !board_in_play(pb, board)) return;
  /* Switched on only once the board is at rest. The short run after it keeps the change itself out
     of the measurement. */
  g_real_time = 1;
  run_for(pb, 200);
  struct timespec a, b;
  clock_gettime(CLOCK_MONOTONIC, &a);
  const double before = cpu_seconds();
  const int frames = run_for(pb, 3000);
  const double used = cpu_seconds() - before;
  clock_gettime(CLOCK_MONOTONIC, &b);
  /* The nanosecond difference may be negative and still adds up: from 10.9 s to 14.0 s gives 4 -
     0.9 = 3.1. With 0.031 s of processor time that is 1 % of a core. */
  const double wall = (b.tv_sec - a.tv_sec) + (b.tv_nsec - a.tv_nsec) / 1e9;
  printf("board at rest: %.2f %% of a core, %d frames in %.1f s\n", 100 * used / wall, frames, wall);
  /* A sanity bound only (the goal, 1 %, is the benchmark's to measure): a spinning loop uses a whole core. */
  CHECK(used / wall < 0.5, "a board at rest does not spin: %.0f %% of a core", 100 * used / wall);
  pbuffer_destroy(pb);
}

/* ---- The table ---- */

static const HostCase kCases[] = {
    {"continue", continue_case, 90, 0},
    {"continue_first", continue_first, 40, 1},
    {"continue_second", continue_second, 40, 1},
    {"threads", threads_case, 30, 0},
    {"two_renderers", two_renderers_case, 30, 0},
    {"log_calls_back", log_calls_back_case, 30, 0},
    {"order", order_case, 30, 0},
    {"zero_surface", zero_surface_case, 30, 0},
    {"resize", resize_case, 40, 0},
    {"surface_lost", surface_lost_case, 40, 0},
    {"surface_again", surface_again_case, 30, 0},
    {"strings", strings_case, 30, 0},
    {"writable_missing", writable_missing_case, 30, 0},
    {"writable_unwritable", writable_unwritable_case, 30, 0},
    {"content_no_game_sheet", content_no_game_sheet, 30, 0},
    {"content_no_menu_sheet", content_no_menu_sheet, 30, 0},
    {"content_no_font", content_no_font, 30, 0},
    {"content_no_folder", content_no_folder, 30, 0},
    {"idle_cpu", idle_cpu_case, 40, 0},
};

/* Exact, case-sensitive match; returns a pointer into the static table, not to be freed, or NULL
   for an unknown name. Phases are found as well, so a caller that lists tests must look at `phase`
   itself. */
const HostCase* find_case(const char* name) {
  for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; ++i)
    if (strcmp(kCases[i].name, name) == 0) return &kCases[i];
  return NULL;
}
