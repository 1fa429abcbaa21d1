// The recipes of the game's sounds: effects, the rising burst series and the looping background tune.
#pragma once
#include <string>
#include <vector>

#include "Synth.h"

namespace synth {

class SoundRecipes {
 public:
  // Every sound file name made (the ".wav" effects, then "GameBG.wav", which is encoded to MP3 later).
  static std::vector<std::string> names();
  // False for an unknown name.
  static bool make(const std::string& name, Synth* out);
  static constexpr double kMusicSeconds = 64.0;
  static constexpr int kBursts = 14;
};

}  // namespace synth
