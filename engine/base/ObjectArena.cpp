// Blocks of objects: each object is preceded by its block's address (padded to the objects' alignment), and each block
// counts its living objects (plus one while it is the arena's current block).
#include "ObjectArena.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

struct ObjectArena::Block {
  size_t live;
  size_t used;
  size_t capacity;
  // The slices follow, each one a Block* and then the object.
  char* data() { return reinterpret_cast<char*>(this) + kHeaderSize; }
  static constexpr size_t kHeaderSize = (sizeof(size_t) * 3 + kAlignment - 1) & ~(kAlignment - 1);
};

namespace {

constexpr size_t roundUp(size_t n, size_t to) {
  return (n + to - 1) & ~(to - 1);
}

}  // namespace

ObjectArena::ObjectArena(size_t blockSize) : blockSize_(std::clamp(blockSize, kMinBlockSize, kMaxBlockSize)) {}

ObjectArena::~ObjectArena() {
  retireCurrent();
}

void ObjectArena::retireCurrent() {
  if (current_ && --current_->live == 0) std::free(current_);
  current_ = nullptr;
}

void* ObjectArena::allocate(size_t size) {
  const size_t header = roundUp(sizeof(Block*), kAlignment);
  const size_t slice = roundUp(header + size, kAlignment);
  if (!current_ || current_->capacity - current_->used < slice) {
    retireCurrent();
    const size_t capacity = std::max(blockSize_ - Block::kHeaderSize, slice);
    void* memory = std::malloc(Block::kHeaderSize + capacity);
    if (!memory) return nullptr;
    current_ = static_cast<Block*>(memory);
    current_->live = 1;
    current_->used = 0;
    current_->capacity = capacity;
  }
  char* at = current_->data() + current_->used;
  current_->used += slice;
  char* object = at + header;
  *reinterpret_cast<Block**>(object - sizeof(Block*)) = current_;
  return object;
}

void ObjectArena::adopt(RefObject* object) {
  object->madeInArena_ = true;
  ++current_->live;
}

void ObjectArena::destroy(RefObject* object) {
  Block* block = *reinterpret_cast<Block**>(reinterpret_cast<char*>(object) - sizeof(Block*));
  object->~RefObject();
  if (--block->live == 0) std::free(block);
}

}  // namespace engine
