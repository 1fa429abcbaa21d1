// Stores a dictionary in a file as enciphered compact JSON inside a one-entry property list, and reads it back.
#pragma once

namespace engine {
class RefDictionary;
class RefString;
}  // namespace engine

namespace zorviks {

class ZVKeyedArchiver {
 public:
  // False when an argument is null or empty, the tree cannot be written, or the file write fails.
  static bool archiveDictionarytoFile(engine::RefDictionary* dictionary, engine::RefString* key,
                                      engine::RefString* path);
  // The decoded dictionary (autoreleased), or null for a missing, foreign, damaged or wrongly keyed file.
  static engine::RefDictionary* unarchiveFromFile(engine::RefString* key, engine::RefString* path);
};

}  // namespace zorviks
