// Insertion-ordered dictionary.
#include "RefDictionary.h"

#include "RefArray.h"
#include "RefInteger.h"
#include "RefString.h"

namespace engine {

RefDictionary::~RefDictionary() { removeAllObjects(); }

RefDictionary* RefDictionary::create() {
  auto* d = new RefDictionary();
  d->autorelease();
  return d;
}

RefDictionary* RefDictionary::createWithDictionary(const RefDictionary* other) {
  RefDictionary* d = create();
  if (other) {
    for (const Entry& e : other->entries_) d->set(e.key, e.value);
  }
  return d;
}

void RefDictionary::set(Key key, RefObject* value) {
  if (!value) return;
  auto found = index_.find(key);
  if (found != index_.end()) {
    RefObject*& slot = found->second->value;
    assignRetained(slot, value);
    return;
  }
  value->retain();
  entries_.push_back(Entry{key, value});
  index_.emplace(std::move(key), std::prev(entries_.end()));
}

RefObject* RefDictionary::get(const Key& key) const {
  auto found = index_.find(key);
  return found == index_.end() ? nullptr : found->second->value;
}

void RefDictionary::remove(const Key& key) {
  auto found = index_.find(key);
  if (found == index_.end()) return;
  RefObject* value = found->second->value;
  entries_.erase(found->second);
  index_.erase(found);
  value->release();
}

void RefDictionary::setObject(RefObject* value, const std::string& key) { set(Key{false, 0, key}, value); }
void RefDictionary::setObject(RefObject* value, int64_t key) { set(Key{true, key, std::string()}, value); }
RefObject* RefDictionary::objectForKey(const std::string& key) const { return get(Key{false, 0, key}); }
RefObject* RefDictionary::objectForKey(int64_t key) const { return get(Key{true, key, std::string()}); }

const RefString* RefDictionary::valueForKey(const std::string& key) const {
  return dynamic_cast<const RefString*>(objectForKey(key));
}

void RefDictionary::removeObjectForKey(const std::string& key) { remove(Key{false, 0, key}); }
void RefDictionary::removeObjectForKey(int64_t key) { remove(Key{true, key, std::string()}); }

void RefDictionary::removeAllObjects() {
  std::list<Entry> old;
  old.swap(entries_);
  index_.clear();
  for (Entry& e : old) e.value->release();
}

RefArray* RefDictionary::allKeys() const {
  RefArray* keys = RefArray::createWithCapacity(entries_.size());
  for (const Entry& e : entries_) {
    if (e.key.isInteger) {
      keys->addObject(RefInteger::create(static_cast<int>(e.key.integer)));
    } else {
      keys->addObject(RefString::create(e.key.text));
    }
  }
  return keys;
}

}  // namespace engine
