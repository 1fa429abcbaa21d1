// Structural equality of JSON trees, for round-trip checks in tests and fuzz targets.
#pragma once
#include <string>

#include "ZVJsonWriter.h"
#include "ZVNull.h"
#include "ZVNumber.h"
#include "base/RefArray.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"

namespace zvtest {

// A number's text as the writer spells it; numbers are compared by it, since the writer's fixed six
// decimals are all a round trip can keep.
inline std::string writtenNumber(zorviks::ZVNumber* n) {
  auto* writer = new zorviks::ZVJsonWriter();
  auto* box = new engine::RefArray();
  box->addObject(n);
  engine::RefString* text = writer->stringWithObject(box);
  std::string out = text ? text->getString() : std::string("<unwritable>");
  box->release();
  writer->release();
  return out;
}

// Same kinds, same dictionary keys in the same order, same array lengths, same bytes in strings.
inline bool treeEqual(engine::RefObject* a, engine::RefObject* b) {
  using engine::RefArray;
  using engine::RefDictionary;
  using engine::RefString;
  if (auto* da = dynamic_cast<RefDictionary*>(a)) {
    auto* db = dynamic_cast<RefDictionary*>(b);
    if (!db || da->count() != db->count()) return false;
    auto ia = da->entries().begin();
    auto ib = db->entries().begin();
    for (; ia != da->entries().end(); ++ia, ++ib) {
      if (!(ia->key == ib->key) || !treeEqual(ia->value, ib->value)) return false;
    }
    return true;
  }
  if (auto* aa = dynamic_cast<RefArray*>(a)) {
    auto* ab = dynamic_cast<RefArray*>(b);
    if (!ab || aa->count() != ab->count()) return false;
    for (size_t i = 0; i < aa->count(); ++i) {
      if (!treeEqual(aa->objectAtIndex(i), ab->objectAtIndex(i))) return false;
    }
    return true;
  }
  if (auto* sa = dynamic_cast<RefString*>(a)) {
    auto* sb = dynamic_cast<RefString*>(b);
    return sb && sa->getString() == sb->getString();
  }
  if (auto* na = dynamic_cast<zorviks::ZVNumber*>(a)) {
    auto* nb = dynamic_cast<zorviks::ZVNumber*>(b);
    return nb && writtenNumber(na) == writtenNumber(nb);
  }
  if (dynamic_cast<zorviks::ZVNull*>(a)) return dynamic_cast<zorviks::ZVNull*>(b) != nullptr;
  return false;
}

}  // namespace zvtest
