// Keys (texts, or integers) to objects, listed in insertion order; retains its values.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "RefObject.h"

namespace engine {

class RefArray;
class RefString;

// Keys are listed in insertion order. Storing under an existing key replaces the value in place;
// a key that is removed and stored again goes to the end. Text keys and integer keys are distinct
// ("3" and 3 are two keys).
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

  // Null values are ignored (nothing is stored, the old value stays).
  void setObject(RefObject* value, const std::string& key);
  void setObject(RefObject* value, int64_t key);
  RefObject* objectForKey(const std::string& key) const;
  RefObject* objectForKey(int64_t key) const;
  // Convenience typed lookups: the value when it is of that kind, else null.
  const RefString* valueForKey(const std::string& key) const;
  void removeObjectForKey(const std::string& key);
  void removeObjectForKey(int64_t key);
  void removeAllObjects();

  // A new autoreleased array of the keys in order: RefString for text keys, RefInteger for integer keys.
  RefArray* allKeys() const;
  // Entries in key order, for iteration without allocation.
  const std::list<Entry>& entries() const { return entries_; }

 private:
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return k.isInteger ? std::hash<int64_t>()(k.integer) * 31u + 1u : std::hash<std::string>()(k.text);
    }
  };
  void set(Key key, RefObject* value);
  RefObject* get(const Key& key) const;
  void remove(const Key& key);

  std::list<Entry> entries_;
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace engine
