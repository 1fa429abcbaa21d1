// Reference counting, the autorelease pool and container ownership and order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "Probe.h"
#include "base/AutoreleasePool.h"
#include "base/RefArray.h"
#include "base/RefDictionary.h"
#include "base/RefInteger.h"
#include "base/RefString.h"

using namespace engine;

namespace {

// Exercises ownership in the reference-counted containers, mostly by watching the living Probe
// count rise and fall. That count and the current autorelease pool are shared between tests, so a
// test has to release or drain what it made before the next one counts. The dictionary tests also
// compare key order, through a helper that turns keys into text, and a long pseudo-random run
// checks the dictionary against a plain vector.
std::vector<std::string> keyTexts(const RefDictionary* d) {
  std::vector<std::string> out;
  for (RefObject* k : *d->allKeys()) {
    if (auto* s = dynamic_cast<RefString*>(k)) out.push_back(s->getString());
    // The "#" keeps the kinds apart in the result: integer 7 becomes "#7", text "7" stays "7".
    if (auto* i = dynamic_cast<RefInteger*>(k)) out.push_back("#" + std::to_string(i->getValue()));
  }
  return out;
}

}  // namespace

TEST(AutoreleasePool, AutoreleasedObjectDiesAtDrainUnlessRetained) {
  // Empties the pool of anything left by earlier tests, so that the drains below act on this
  // test's objects alone.
  AutoreleasePool::current().drain();
  auto* kept = new Probe();
  kept->autorelease();
  // The count goes from 1 to 2 here. The drain takes back the pool's reference and leaves 1, which
  // the release below gives up.
  kept->retain();
  (new Probe())->autorelease();
  EXPECT_EQ(Probe::alive, 2);
  AutoreleasePool::current().drain();
  EXPECT_EQ(Probe::alive, 1);
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept->release();
  EXPECT_EQ(Probe::alive, 0);
}

TEST(AutoreleasePool, ObjectsAutoreleasedDuringDrainWaitForNextDrain) {
  struct Chain : RefObject {
    // Runs inside the first drain and adds to the pool being drained. The new Probe must survive
    // that drain, hence one alive after it and none after the second.
    ~Chain() override { (new Probe())->autorelease(); }
  };
  (new Chain())->autorelease();
  AutoreleasePool::current().drain();
  EXPECT_EQ(Probe::alive, 1);
  AutoreleasePool::current().drain();
  EXPECT_EQ(Probe::alive, 0);
}

// Caches hold retained objects in maps: the entry leaves the map before the object is released, so
// that a destructor reaching back into its cache finds it gone.
TEST(EraseAndRelease, TheEntryGoesBeforeTheObjectAndAMissingKeyChangesNothing) {
  struct Held : Probe {
    std::map<std::string, RefObject*>* cache = nullptr;
    bool* goneFromCache = nullptr;
    // Runs within the release, before Probe's own destructor. It records true only if the entry
    // had already been erased by then.
    ~Held() override { *goneFromCache = cache->count("held") == 0; }
  };
  std::map<std::string, RefObject*> cache;
  bool goneFromCache = false;
  auto* held = new Held();
  held->cache = &cache;
  held->goneFromCache = &goneFromCache;
  cache["held"] = held;
  cache["other"] = new Probe();

  eraseAndRelease(cache, "missing");
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(Probe::alive, 2);
  eraseAndRelease(cache, "held");
  EXPECT_EQ(Probe::alive, 1);
  EXPECT_TRUE(goneFromCache);
  // Checked first because operator[] would insert a null pointer for a missing key, and the
  // release below would then go through it.
  ASSERT_EQ(cache.count("other"), 1u);
  // The map holds plain pointers and releases nothing when it is destroyed, so the last reference
  // is given up by hand.
  cache["other"]->release();
}

TEST(RefArray, RetainsElementsAndReleasesOnRemoval) {
  auto* array = new RefArray();
  auto* p = new Probe();
  array->addObject(p);
  array->addObject(nullptr);
  // The array took its own reference, so the Probe lives on with a count of 1. The null added
  // above was ignored, which is why the array's count is 1 and not 2.
  p->release();
  ASSERT_EQ(array->count(), 1u);
  EXPECT_EQ(Probe::alive, 1);
  // An index far past the end is no error: the element still goes in and the count becomes 2.
  array->insertObject(RefString::create("a"), 99);
  EXPECT_EQ(array->count(), 2u);
  EXPECT_EQ(array->objectAtIndex(5), nullptr);
  // Drops the last reference, so p dangles from here on.
  array->removeObject(p);
  EXPECT_EQ(Probe::alive, 0);
  array->release();
  AutoreleasePool::current().drain();
}

TEST(RefDictionary, KeysInInsertionOrderAndReStoredKeyGoesToEnd) {
  auto* d = RefDictionary::create();
  d->setObject(RefString::create("1"), "b");
  d->setObject(RefString::create("2"), "a");
  d->setObject(RefString::create("3"), 7);
  d->setObject(RefString::create("4"), "c");
  EXPECT_EQ(keyTexts(d), (std::vector<std::string>{"b", "a", "#7", "c"}));
  // Replacing keeps the place; removing and storing again moves to the end.
  d->setObject(RefString::create("5"), "b");
  EXPECT_EQ(keyTexts(d), (std::vector<std::string>{"b", "a", "#7", "c"}));
  EXPECT_EQ(d->valueForKey("b")->getString(), "5");
  d->removeObjectForKey("b");
  d->setObject(RefString::create("6"), "b");
  EXPECT_EQ(keyTexts(d), (std::vector<std::string>{"a", "#7", "c", "b"}));
  // "7" and 7 are different keys.
  EXPECT_EQ(d->objectForKey("7"), nullptr);
  EXPECT_NE(d->objectForKey(7), nullptr);
  AutoreleasePool::current().drain();
}

TEST(RefDictionary, ReleasesValuesWhenReplacedRemovedOrDestroyed) {
  auto* d = new RefDictionary();
  auto* a = new Probe();
  auto* b = new Probe();
  d->setObject(a, "k");
  a->release();
  d->setObject(b, "k");
  b->release();
  EXPECT_EQ(Probe::alive, 1);  // a released when replaced
  // The dictionary holds the only reference to b. Releasing the old value before retaining the new
  // one would destroy b in the middle of the store.
  d->setObject(b, "k");        // same value again must not free it
  EXPECT_EQ(Probe::alive, 1);
  d->setObject(new Probe(), "x");
  // Gives up the reference that new made, reaching the object through the dictionary. What remains
  // is the dictionary's own, which ends with d.
  d->objectForKey("x")->release();
  d->release();
  EXPECT_EQ(Probe::alive, 0);
}

// Small dictionaries are searched in order, large ones through an index that removals renumber: a
// long mixed run of stores, replacements and removals over text and integer keys, against a plain
// list of pairs, must agree on every lookup and on the key order at every size.
TEST(RefDictionary, AgreesWithAnOrderedListThroughGrowthAndRemovals) {
  // Values here are borrowed: the dictionary's reference keeps them alive across the drains, and
  // they are compared by address.
  struct ModelEntry {
    RefDictionary::Key key;
    RefObject* value;
  };
  std::vector<ModelEntry> model;
  auto* d = new RefDictionary();
  uint32_t state = 12345;
  // Unsigned arithmetic wraps, so the sequence is the same in every run. The shift discards the
  // weak low bits: the lowest one merely alternates, and with two calls per step the key number
  // would otherwise always be even.
  auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 8; };
  auto keyOf = [](uint32_t n) {
    RefDictionary::Key k;
    // Numbers 0 to 119 give 40 integer keys from -60 to 57 and 80 text keys: 9 becomes the integer
    // -51, 10 the text "k10".
    k.isInteger = n % 3 == 0;
    if (k.isInteger)
      k.integer = static_cast<int64_t>(n) - 60;
    else
      k.text = "k" + std::to_string(n);
    return k;
  };
  for (int step = 0; step < 6000; ++step) {
    // Phases of growth and of shrinking, so that the index is built, used and dropped again.
    const bool growing = (step / 1000) % 2 == 0;
    RefDictionary::Key key = keyOf(next() % 120);
    auto found = std::find_if(model.begin(), model.end(), [&](const ModelEntry& e) { return e.key == key; });
    // Stores make up about seven steps in ten while growing and three in ten while shrinking. The
    // rest are removals, which often name a key that isn't there and must then change nothing.
    if (next() % 10 < (growing ? 7u : 3u)) {
      RefString* value = RefString::create(std::to_string(step));
      if (key.isInteger)
        d->setObject(value, key.integer);
      else
        d->setObject(value, key.text);
      // The model follows the dictionary's order rule: a known key keeps its place, a new one goes
      // to the end.
      if (found != model.end())
        found->value = value;
      else
        model.push_back({key, value});
    } else {
      if (key.isInteger)
        d->removeObjectForKey(key.integer);
      else
        d->removeObjectForKey(key.text);
      if (found != model.end()) model.erase(found);
    }
    // Must hold before the walks below, since the order check indexes the model by the
    // dictionary's entries.
    ASSERT_EQ(d->count(), model.size()) << "step " << step;
    for (const ModelEntry& e : model) {
      RefObject* got = e.key.isInteger ? d->objectForKey(e.key.integer) : d->objectForKey(e.key.text);
      ASSERT_EQ(got, e.value) << "step " << step << " key " << e.key.text << e.key.integer;
    }
    // Numbers 1000 to 1006 lie outside the stored range and cover both kinds of miss: 1002 is the
    // integer 942, 1000 the text "k1000".
    const RefDictionary::Key absent = keyOf(1000 + step % 7);
    EXPECT_EQ(absent.isInteger ? d->objectForKey(absent.integer) : d->objectForKey(absent.text), nullptr);
    size_t i = 0;
    for (const RefDictionary::Entry& e : d->entries()) ASSERT_TRUE(e.key == model[i++].key) << "step " << step;
    // Frees replaced and removed strings, which the pool would otherwise hold to the end. Stored
    // ones survive by the dictionary's reference.
    if (step % 500 == 0) AutoreleasePool::current().drain();
  }
  d->release();
  AutoreleasePool::current().drain();
}

TEST(RefString, DecimalConversions) {
  struct Case {
    const char* text;
    int i;
    double d;
    bool b;
  };
  // Numbers are read from the front and the rest is ignored, so "-7abc" gives -7. The truth value
  // isn't taken from the number alone: "true" reads as 0 yet is true.
  const Case cases[] = {
      {"42", 42, 42.0, true}, {"-7abc", -7, -7.0, true}, {"", 0, 0.0, false},
      {"0", 0, 0.0, false},   {"2.5", 2, 2.5, true},     {"true", 0, 0.0, true},
  };
  for (const Case& c : cases) {
    RefString s(c.text);
    EXPECT_EQ(s.intValue(), c.i) << c.text;
    EXPECT_DOUBLE_EQ(s.doubleValue(), c.d) << c.text;
    EXPECT_EQ(s.boolValue(), c.b) << c.text;
  }
  EXPECT_EQ(RefString::createWithFormat("%d_%d", 3, 9)->getString(), "3_9");
  AutoreleasePool::current().drain();
}
