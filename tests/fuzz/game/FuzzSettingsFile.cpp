// Fuzz target: any bytes as the settings file. The store reads it (a damaged one as empty),
// every getter answers on the game's keys, and whatever it read it must write and read back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzStore.h"
#include "base/AutoreleasePool.h"

namespace {

const char* const kKeys[] = {"ai100", "ai102", "as100", "fiz101", "fiz102", "fiz103g104", "GameUser_CurrentGame", ""};

struct Answers {
  bool has, b;
  int i;
  float f;
  double d;
  std::string s;
};

bool sameReal(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

Answers ask(const std::string& key) {
  engine::SettingsStore& store = engine::SettingsStore::shared();
  Answers a;
  a.has = store.hasKey(key);
  a.b = store.getBoolForKey(key, true);
  a.i = store.getIntegerForKey(key, 7);
  a.f = store.getFloatForKey(key, 7.5f);
  a.d = store.getDoubleForKey(key, 7.25);
  a.s = store.getStringForKey(key, "default");
  if (!a.has && (!a.b || a.i != 7 || a.f != 7.5f || a.d != 7.25 || a.s != "default"))
    fuzzstore::fail("missing key without its defaults", key);
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzstore::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bytes as the file a start reads; setting a damaged file aside is the unit tests' business.
  engine::SettingsStore& store = engine::SettingsStore::shared();
  store.loadFromData(data, size);
  std::vector<Answers> before;
  for (const char* key : kKeys) before.push_back(ask(key));

  // What was read must survive the next save: a value that cannot be written would lose every later one.
  fuzzstore::restart();
  for (size_t k = 0; k < before.size(); ++k) {
    Answers after = ask(kKeys[k]);
    const Answers& b = before[k];
    if (after.has != b.has || after.b != b.b || after.i != b.i || !sameReal(after.f, b.f) || !sameReal(after.d, b.d) ||
        after.s != b.s)
      fuzzstore::fail("value changed through a flush", std::string(kKeys[k]) + ": " + b.s + " / " + after.s);
  }
  engine::AutoreleasePool::current().drain();
  return 0;
}
