// Fuzz target: the player record. Input lines are fiz100 to fiz102, then the in-progress flag ("1"
// sets it), then the saved game's entries g100 to g105; the record loads, saves and loads back the
// same, and takes a reward.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzStore.h"
#include "GameUser.h"
#include "base/AutoreleasePool.h"

namespace {

const int kReward = 100;
const char* const kRecord[] = {"fiz100", "fiz101", "fiz102"};

// "%f" keeps six decimals; NaN stays NaN.
bool sameScore(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  if (std::isinf(a) || std::isinf(b)) return a == b;
  return std::fabs(a - b) <= 5e-7 * (1.0 + std::fabs(a));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzstore::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzstore::Session session;
  std::vector<std::string> lines = fuzzstore::splitLines(data, size);
  for (size_t i = 0; i < lines.size() && i < 3; ++i) fuzzstore::putLine(kRecord[i], lines[i]);
  bool flag = lines.size() > 3 && lines[3] == "1";
  if (lines.size() > 3) engine::SettingsStore::shared().setBoolForKey("GameUser_CurrentGame", flag);
  fuzzstore::putSavedGameLines(lines, 4);
  // Straight from memory: what a written file reads back as is the settings target's business.

  auto* user = new GameUser();
  if ((user->getCurrentGame() != nullptr) != flag) fuzzstore::fail("game loaded against the flag", flag ? "1" : "0");
  if (user->getCurrentGame()) fuzzstore::checkGame(user->getCurrentGame());
  const bool inProgress = user->hasGameInProgress();
  user->save(false);
  fuzzstore::restart();

  auto* again = new GameUser();
  if (again->getHighScore() != user->getHighScore() || again->getMagicStarNumber() != user->getMagicStarNumber() ||
      !sameScore(again->getLeaderboardHighScore(), user->getLeaderboardHighScore()))
    fuzzstore::fail("player record does not load back the same", std::to_string(user->getLeaderboardHighScore()));
  if (again->hasGameInProgress() != inProgress) fuzzstore::fail("game in progress lost or invented", "");
  if (inProgress) fuzzstore::checkSameGame(user->getCurrentGame(), again->getCurrentGame());
  // Rewards add to whatever balance was read.
  const int fish = again->getMagicStarNumber();
  again->addMagicStarNumber(kReward);
  if (again->getMagicStarNumber() != (fish > INT_MAX - kReward ? INT_MAX : fish + kReward))
    fuzzstore::fail("reward added wrongly", std::to_string(fish));
  delete user;
  delete again;
  engine::AutoreleasePool::current().drain();
  return 0;
}
