/* The native host test: one case of the table per process (the library's world is taken once per
 * process), each under a watchdog, on a scratch folder of its own.
 * Run as: fizzlet_host_test <case> <content folder> <scratch folder> */
#define _XOPEN_SOURCE 700
#include <errno.h>
#include <ftw.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Cases.h"
#include "Harness.h"

static const char* g_case = "";

static void on_alarm(int signal) {
  (void)signal;
  static const char text[] = "host test: the case did not finish in time (a hang)\n";
  if (write(2, text, sizeof text - 1) < 0) {
  }
  _exit(3);
}

static int remove_entry(const char* path, const struct stat* info, int flag, struct FTW* ftw) {
  (void)info, (void)flag, (void)ftw;
  return remove(path);
}

/* mkdir -p */
static int make_folders(const char* path) {
  char copy[4096];
  snprintf(copy, sizeof copy, "%s", path);
  for (char* p = copy + 1; *p; ++p) {
    if (*p != '/') continue;
    *p = 0;
    if (mkdir(copy, 0755) != 0 && errno != EEXIST) return -1;
    *p = '/';
  }
  return mkdir(copy, 0755) != 0 && errno != EEXIST ? -1 : 0;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s <case> <content folder> <scratch folder>\n", argv[0]);
    return 2;
  }
  g_case = argv[1];
  g_content = argv[2];
  g_scratch = argv[3];
  const HostCase* c = find_case(g_case);
  if (!c) {
    fprintf(stderr, "host test: no case %s\n", g_case);
    return 2;
  }
  /* A phase continues its case's folder; a case starts on an empty one. */
  if (!c->phase) {
    nftw(g_scratch, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    if (make_folders(g_scratch) != 0) {
      perror(g_scratch);
      return 2;
    }
  }
  signal(SIGALRM, on_alarm);
  alarm((unsigned)c->timeout_seconds);
  c->run();
  alarm(0);
  if (g_failures) {
    fprintf(stderr, "host test %s: %d checks failed; the library's log:\n", g_case, g_failures);
    log_print();
    return 1;
  }
  /* FIZZ_HOST_LOG=1 shows the library's log of a passing case too. */
  if (getenv("FIZZ_HOST_LOG")) log_print();
  printf("host test %s: passed\n", g_case);
  return 0;
}
