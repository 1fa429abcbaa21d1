// Keys (texts, or integers) to objects, listed in insertion order; retains its values.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "RefObject.h"

namespace engine {

class RefArray;
class RefString;

// Keys are listed in insertion order. Storing under an existing key replaces the value in place;
// a key that is removed and stored again goes to the end. Text keys and integer keys are distinct
// ("3" and 3 are two keys).
//
// The entries live in one vector in key order. Small dictionaries (most of them: records, list
// entries, property-list nodes) are searched linearly; beyond kLinearLimit entries a hash index of
// positions is kept beside them.
class RefDictionary : public RefObject {
 public:
  struct Key {
    bool isInteger = false;
    int64_t integer = 0;
    std::string text;
    bool operator==(const Key& o) const {
      return isInteger == o.isInteger && (isInteger ? integer == o.integer : text == o.text);
    }
  };
  struct Entry {
    Key key;
    RefObject* value;
  };

  RefDictionary() = default;
  ~RefDictionary() override;

  static RefDictionary* create();
  static RefDictionary* createWithDictionary(const RefDictionary* other);

  size_t count() const { return entries_.size(); }
  // Room for that many entries, so that a dictionary built at once grows once.
  void reserve(size_t capacity) { entries_.reserve(capacity); }

  // Null values are ignored (nothing is stored, the old value stays).
  void setObject(RefObject* value, std::string_view key);
  void setObject(RefObject* value, int64_t key);
  RefObject* objectForKey(std::string_view key) const;
  RefObject* objectForKey(int64_t key) const;
  // Convenience typed lookups: the value when it is of that kind, else null.
  const RefString* valueForKey(std::string_view key) const;
  void removeObjectForKey(std::string_view key);
  void removeObjectForKey(int64_t key);
  void removeAllObjects();

  // A new autoreleased array of the keys in order: RefString for text keys, RefInteger for integer keys.
  RefArray* allKeys() const;
  // Entries in key order, for iteration without allocation. Valid until the dictionary changes.
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  static constexpr size_t kLinearLimit = 16;
  static constexpr size_t kNotFound = static_cast<size_t>(-1);

  size_t findText(std::string_view text) const;
  size_t findInteger(int64_t integer) const;
  // The position of the entry whose key matches, or kNotFound; hash() gives the key's hash.
  template <typename Matches, typename Hash>
  size_t findKey(Matches matches, Hash hash) const;
  // Storing is a lookup, then either a replacement in place or an entry at the end; the key is
  // made only for a new entry.
  void replace(size_t position, RefObject* value);
  // A new last entry holding the value, whose key the caller fills in, then indexAppended().
  Key& append(RefObject* value);
  void indexAppended();
  void remove(size_t position);
  void indexInsert(size_t position);
  void indexErase(size_t position);
  void rebuildIndex();

  std::vector<Entry> entries_;
  // Open addressing with linear probing: each slot holds an entry's position + 1, 0 when free.
  // Empty while the dictionary is small.
  std::vector<uint32_t> index_;
};

}  // namespace engine
