// The error trace of a parser or writer as (code, message) pairs, innermost first, for table comparisons.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ZVError.h"
#include "ZVJsonBase.h"
#include "base/RefArray.h"

using Trace = std::vector<std::pair<int, std::string>>;

inline Trace traceOf(const zorviks::ZVJsonBase* base) {
  Trace out;
  if (!base->errorTrace()) return out;
  for (engine::RefObject* o : *base->errorTrace()) {
    auto* e = dynamic_cast<zorviks::ZVError*>(o);
    if (!e) {
      out.emplace_back(-1, "<not a ZVError>");
      continue;
    }
    EXPECT_STREQ(e->domain(), "ZVJsonErrorDomain");
    out.emplace_back(e->code(), e->localizedDescription() ? e->localizedDescription() : "<none>");
  }
  return out;
}
