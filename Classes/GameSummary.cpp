// The game's state read from the player record, for checking a replay against its recording.
#include "GameSummary.h"

#include "DataSource.h"
#include "GameData.h"
#include "GameUser.h"
#include "StarData.h"

// Flattens the shared player record and its current game into one line of text that can be
// compared as a plain string; without a user the line is empty.
std::string summariseGame() {
  GameUser* user = DataSource::sharedDataSource()->getGameUser();
  if (!user) return "";
  const std::string records =
      "fish " + std::to_string(user->getMagicStarNumber()) + " best " + std::to_string(user->getHighScore());
  GameData* game = user->getCurrentGame();
  if (!game || game->getIsGameOver()) return "no game " + records;
  std::string board;
  // Cell (x, y) lands at index x * kBoardSize + y, so a differing digit points back to its cell.
  for (int x = 0; x < GameData::kBoardSize; ++x)
    for (int y = 0; y < GameData::kBoardSize; ++y) {
      StarData* star = game->starDataWithPos(x, y);
      // One character per cell holds only while star values stay below 10.
      board += static_cast<char>('0' + (star ? static_cast<int>(star->getStarValue()) : 0));
    }
  return "score " + std::to_string(game->getScore()) + " stage " + std::to_string(game->getStage()) + " " + records +
         " board " + board;
}
