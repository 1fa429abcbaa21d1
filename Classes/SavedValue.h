// Reading the enciphered values of the player record and the saved game by their rules, with damage repaired.
#pragma once
#include <string>

// A stored value is damaged when it is not Base64 or its deciphered text breaks the value's rule (not a
// whole number, out of range). A damaged value is taken from the settings' last good copy when that
// holds a sound one (and stored again, so that the next save keeps it); otherwise the caller's default
// applies. Either way the store logs the key and tells the player once.
class SavedValue {
 public:
  // False when the key is missing or empty, or damaged without a sound copy: *value is then untouched.
  static bool readWhole(const std::string& key, long long min, long long max, long long* value);
  // A decimal number of at least min (the leaderboard's score, written with "%f").
  static bool readDecimal(const std::string& key, double min, double* value);
  // Any deciphered text; only Base64 is checked (the board's items have rules of their own).
  static bool readText(const std::string& key, std::string* plain);
};
