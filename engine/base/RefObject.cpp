// Reference counting and hand-over to the autorelease pool.
#include "RefObject.h"

#include <atomic>
#include <cassert>
#include <mutex>

#include "AutoreleasePool.h"
#include "ObjectArena.h"

namespace engine {

namespace {

// Objects are made on the HTTP worker thread too. Each thread counts in a cell of its own (a plain
// store, no locked instruction on the hot path of every object); the count is the sum of the cells.
// Cells are never freed, so one outlives its thread and keeps what that thread added or removed.
struct LiveCell {
  std::atomic<long> count{0};
  LiveCell* next = nullptr;
};

std::mutex g_cellsMutex;
LiveCell* g_cells = nullptr;
thread_local LiveCell* t_cell = nullptr;

LiveCell& liveCell() {
  if (!t_cell) {
    auto* cell = new LiveCell();
    std::lock_guard<std::mutex> lock(g_cellsMutex);
    cell->next = g_cells;
    g_cells = cell;
    t_cell = cell;
  }
  return *t_cell;
}

void addLive(long delta) {
  std::atomic<long>& count = liveCell().count;
  count.store(count.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}

}  // namespace

RefObject::RefObject() {
  addLive(1);
}
RefObject::~RefObject() {
  addLive(-1);
}

long RefObject::liveCount() {
  std::lock_guard<std::mutex> lock(g_cellsMutex);
  long total = 0;
  for (LiveCell* cell = g_cells; cell; cell = cell->next) total += cell->count.load(std::memory_order_relaxed);
  return total;
}

void RefObject::retain() {
  assert(referenceCount_ > 0);
  ++referenceCount_;
}

void RefObject::release() {
  assert(referenceCount_ > 0);
  if (--referenceCount_ != 0) return;
  if (madeInArena_) {
    ObjectArena::destroy(this);
  } else {
    delete this;
  }
}

RefObject* RefObject::autorelease() {
  AutoreleasePool::current().addObject(this);
  return this;
}

}  // namespace engine
