// The C API's log levels and the engine's: each level is the same one both ways, and a number a careless
// host passes lands on the nearest level.
#include <gtest/gtest.h>

#include <climits>

#include "LogLevels.h"
#include "fizzlet/fizzlet.h"

using engine::LogLevel;

TEST(LogLevels, EachLevelIsTheSameBothWaysAndOtherNumbersLandOnTheNearest) {
  const struct {
    int host;
    LogLevel engine;
    bool aLevel;  // one of FIZZLET_LOG_*: the engine's level gives it back
  } cases[] = {
      {FIZZLET_LOG_DEBUG, LogLevel::Debug, true},
      {FIZZLET_LOG_INFO, LogLevel::Info, true},
      {FIZZLET_LOG_WARNING, LogLevel::Warning, true},
      {FIZZLET_LOG_ERROR, LogLevel::Error, true},
      {INT_MIN, LogLevel::Debug, false},
      {0, LogLevel::Debug, false},
      {FIZZLET_LOG_ERROR + 1, LogLevel::Error, false},
      {INT_MAX, LogLevel::Error, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(engineLogLevel(c.host), c.engine);
    if (c.aLevel) {
      EXPECT_EQ(hostLogLevel(c.engine), c.host);
    }
  }
}
