// Drains the autorelease pool at the end of a scope, as the frame loop would.
#pragma once
#include "base/AutoreleasePool.h"

struct DrainPool {
  ~DrainPool() { engine::AutoreleasePool::current().drain(); }
};
