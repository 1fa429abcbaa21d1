// Insertion-ordered dictionary: a vector of entries, with a hash index of positions once it grows.
#include "RefDictionary.h"

#include <functional>
#include <string_view>

#include "RefArray.h"
#include "RefInteger.h"
#include "RefString.h"

namespace engine {

namespace {

// Maps text and integer keys to retained objects and keeps them in insertion order. Small
// dictionaries are searched linearly; past kLinearLimit an open-addressing index with linear
// probing finds positions in the entry vector. Adding goes through append, then filling in the
// key, then indexAppended, which hashes that key. Index slots hold position plus one, with 0 for
// free, so a removal has to correct the index as well as the entries.
size_t hashText(std::string_view text) {
  return std::hash<std::string_view>()(text);
}

size_t hashInteger(int64_t integer) {
  // A 64-bit mix (splitmix64's finaliser), so that consecutive integers spread over the slots.
  uint64_t x = static_cast<uint64_t>(integer) + 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return static_cast<size_t>(x ^ (x >> 31));
}

size_t hashKey(const RefDictionary::Key& key) {
  return key.isInteger ? hashInteger(key.integer) : hashText(key.text);
}

}  // namespace

RefDictionary::~RefDictionary() {
  removeAllObjects();
}

RefDictionary* RefDictionary::create() {
  return autoreleased(new RefDictionary());
}

RefDictionary* RefDictionary::createWithDictionary(const RefDictionary* other) {
  RefDictionary* d = create();
  if (other) {
    d->reserve(other->count());
    for (const Entry& e : other->entries_) {
      // The source's keys are already unique, so entries are appended without a search; the key
      // must be in place before indexAppended hashes it.
      d->append(e.value) = e.key;
      d->indexAppended();
    }
  }
  return d;
}

// Small dictionaries are searched in order; larger ones probe the index from the key's slot. The
// hash is computed only for the index.
template <typename Matches, typename Hash>
size_t RefDictionary::findKey(Matches matches, Hash hash) const {
  if (index_.empty()) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (matches(entries_[i].key)) return i;
    return kNotFound;
  }
  const size_t mask = index_.size() - 1;
  for (size_t slot = hash() & mask;; slot = (slot + 1) & mask) {
    uint32_t p = index_[slot];
    if (p == 0) return kNotFound;
    if (matches(entries_[p - 1].key)) return p - 1;
  }
}

size_t RefDictionary::findText(std::string_view text) const {
  // Length and first byte first: most keys of a small dictionary differ there.
  auto matches = [text](const Key& k) {
    return k.text.size() == text.size() && !k.isInteger && (text.empty() || k.text[0] == text[0]) && k.text == text;
  };
  return findKey(matches, [text] { return hashText(text); });
}

size_t RefDictionary::findInteger(int64_t integer) const {
  auto matches = [integer](const Key& k) { return k.isInteger && k.integer == integer; };
  return findKey(matches, [integer] { return hashInteger(integer); });
}

void RefDictionary::replace(size_t position, RefObject* value) {
  // The old value goes last: its destructor may touch this dictionary.
  RefObject* old = entries_[position].value;
  // Comes before the release so that storing the same object again cannot destroy it.
  value->retain();
  entries_[position].value = value;
  old->release();
}

// The returned key is blank and must be filled before the next append, which may move the entries
// and invalidate the reference.
RefDictionary::Key& RefDictionary::append(RefObject* value) {
  value->retain();
  entries_.push_back(Entry{Key(), value});
  return entries_.back().key;
}

void RefDictionary::indexAppended() {
  if (index_.empty() && entries_.size() <= kLinearLimit) return;
  // The index stays at most half full.
  if (index_.size() >= 2 * entries_.size()) {
    indexInsert(entries_.size() - 1);
  } else {
    rebuildIndex();
  }
}

// Does not look for an equal key: callers pass positions that are not indexed yet, and the index
// must have a free slot.
void RefDictionary::indexInsert(size_t position) {
  const size_t mask = index_.size() - 1;
  size_t slot = hashKey(entries_[position].key) & mask;
  while (index_[slot] != 0) slot = (slot + 1) & mask;
  index_[slot] = static_cast<uint32_t>(position + 1);
}

void RefDictionary::rebuildIndex() {
  size_t size = 64;
  while (size < 4 * entries_.size()) size *= 2;
  index_.assign(size, 0);
  for (size_t i = 0; i < entries_.size(); ++i) indexInsert(i);
}

// Backward-shift deletion from the probe sequence, then every later position moves down by one:
// renumbering costs less than rehashing the keys.
void RefDictionary::indexErase(size_t position) {
  // Needs the entry still in entries_, since both its own key and those of its neighbours are
  // hashed through their old positions.
  const size_t mask = index_.size() - 1;
  const uint32_t stored = static_cast<uint32_t>(position + 1);
  size_t hole = hashKey(entries_[position].key) & mask;
  while (index_[hole] != stored) hole = (hole + 1) & mask;
  for (size_t j = (hole + 1) & mask; index_[j] != 0; j = (j + 1) & mask) {
    // With the hole at 5 and j at 7, an entry whose home is 4 moves (3 >= 2), while one whose home
    // is 6 stays (1 < 2), as a probe from 6 would miss it at 5. Masked unsigned subtraction keeps
    // this right across the wrap.
    size_t home = hashKey(entries_[index_[j] - 1].key) & mask;
    // The entry at j may fill the hole unless its home lies cyclically after the hole, up to j.
    if (((j - home) & mask) >= ((j - hole) & mask)) {
      index_[hole] = index_[j];
      hole = j;
    }
  }
  // Cleared before the renumbering, so that no slot still holds the removed position.
  index_[hole] = 0;
  for (uint32_t& p : index_)
    if (p > stored) --p;
}

void RefDictionary::remove(size_t position) {
  if (position == kNotFound) return;
  RefObject* value = entries_[position].value;
  if (!index_.empty()) indexErase(position);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
  // Back at the linear limit the index is dropped; an empty index_ is what switches the lookups to
  // the linear search.
  if (!index_.empty() && entries_.size() <= kLinearLimit) {
    index_.clear();
    index_.shrink_to_fit();
  }
  // Released last, when entries and index agree again, because the destructor may use this
  // dictionary.
  value->release();
}

void RefDictionary::setObject(RefObject* value, std::string_view key) {
  if (!value) return;
  size_t found = findText(key);
  if (found != kNotFound) {
    // The entry keeps its place in the order; only a new key goes to the end.
    replace(found, value);
  } else {
    append(value).text.assign(key.data(), key.size());
    indexAppended();
  }
}

void RefDictionary::setObject(RefObject* value, int64_t key) {
  if (!value) return;
  size_t found = findInteger(key);
  if (found != kNotFound) {
    replace(found, value);
  } else {
    Key& k = append(value);
    k.isInteger = true;
    k.integer = key;
    indexAppended();
  }
}

RefObject* RefDictionary::objectForKey(std::string_view key) const {
  size_t found = findText(key);
  return found == kNotFound ? nullptr : entries_[found].value;
}

RefObject* RefDictionary::objectForKey(int64_t key) const {
  size_t found = findInteger(key);
  return found == kNotFound ? nullptr : entries_[found].value;
}

const RefString* RefDictionary::valueForKey(std::string_view key) const {
  // Null both for an absent key and for a value that is not a RefString.
  return dynamic_cast<const RefString*>(objectForKey(key));
}

void RefDictionary::removeObjectForKey(std::string_view key) {
  remove(findText(key));
}
void RefDictionary::removeObjectForKey(int64_t key) {
  remove(findInteger(key));
}

void RefDictionary::removeAllObjects() {
  std::vector<Entry> old;
  // Detaches the entries and clears the index first, so destructors run by the releases find a
  // consistent, empty dictionary.
  old.swap(entries_);
  index_.clear();
  index_.shrink_to_fit();
  for (Entry& e : old) e.value->release();
}

RefArray* RefDictionary::allKeys() const {
  // Keys come back as newly boxed objects in insertion order, in an autoreleased array that later
  // changes to the dictionary do not affect.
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
