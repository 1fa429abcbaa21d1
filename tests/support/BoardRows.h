// Boards written as text rows from the top down: '1'..'5' a cat of that kind, anything else an empty
// cell; the last row is row 0.
#pragma once
#include <string>
#include <vector>

#include "GameData.h"
#include "StarData.h"
#include "base/RefDictionary.h"

// Empties the game's board and fills it from the rows. Cells are stored column by column, as a new
// board is.
inline void fillBoard(GameData* game, const std::vector<std::string>& rows) {
  game->getStars()->removeAllObjects();
  const int height = static_cast<int>(rows.size());
  for (int x = 0; x < GameData::kBoardSize; ++x) {
    for (int y = 0; y < height && y < GameData::kBoardSize; ++y) {
      const std::string& row = rows[static_cast<size_t>(height - 1 - y)];
      if (x >= static_cast<int>(row.size())) continue;
      const char c = row[static_cast<size_t>(x)];
      if (c < '1' || c > '5') continue;
      StarData* star = StarData::create(static_cast<StarValue>(c - '0'), x, y);
      game->setStarForKey(star, star->getKey());
    }
  }
}

// A new model (autoreleased) on the board the rows draw.
inline GameData* boardFromRows(const std::vector<std::string>& rows) {
  auto* game = new GameData();
  game->autorelease();
  fillBoard(game, rows);
  return game;
}
