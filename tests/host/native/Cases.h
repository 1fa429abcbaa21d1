/* The native host test's table of cases: a phone host's life and the wrong uses it makes. */
#ifndef FIZZ_TEST_CASES_H
#define FIZZ_TEST_CASES_H

typedef struct {
  const char* name;
  void (*run)(void);
  int timeout_seconds;
  /* A phase of another case (run in a process of its own by that case), not registered as a test. */
  int phase;
} HostCase;

const HostCase* find_case(const char* name);

#endif
