// Fuzz target: the saved game. Input lines are the entries g100 to g105 under "fiz103" (missing
// lines are missing entries); the game loads from the store, must hold the model's invariants,
// and must load back the same after it saved itself.
#include <cstddef>
#include <cstdint>

#include "FuzzStore.h"
#include "base/AutoreleasePool.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzstore::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzstore::Session session;
  std::vector<std::string> lines = fuzzstore::splitLines(data, size);
  fuzzstore::putSavedGameLines(lines, 0);
  // Straight from memory: what a written file reads back as is the settings target's business.

  auto* loaded = new GameData(true, fuzzstore::kSavedGamePrefix);
  fuzzstore::checkGame(loaded);
  loaded->save(false, fuzzstore::kSavedGamePrefix);
  fuzzstore::restart();
  auto* again = new GameData(true, fuzzstore::kSavedGamePrefix);
  fuzzstore::checkGame(again);
  fuzzstore::checkSameGame(loaded, again);
  loaded->release();
  again->release();
  engine::AutoreleasePool::current().drain();
  return 0;
}
