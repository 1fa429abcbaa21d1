// A scripted player that reads the board model and picks the group to clear next, for the scenario
// and soak tests. It never draws from lrand48, so playing does not change the boards the game deals.
#pragma once
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "GameData.h"
#include "StarData.h"

namespace scripted {

constexpr int kSide = GameData::kBoardSize;

// Kinds by column and row (0: empty), as the model holds them.
using Grid = std::array<std::array<int, kSide>, kSide>;

struct Cell {
  int x = -1, y = -1;
};

inline Grid gridFrom(const GameData& game) {
  Grid grid{};
  for (int x = 0; x < kSide; ++x) {
    for (int y = 0; y < kSide; ++y) {
      const StarData* data = game.starDataWithPos(x, y);
      grid[x][y] = data ? static_cast<int>(data->getStarValue()) : 0;
    }
  }
  return grid;
}

// The same-kind group connected to (x, y) through left, right, upper and lower neighbours.
inline std::vector<Cell> groupAt(const Grid& grid, int x, int y) {
  std::vector<Cell> group;
  if (x < 0 || y < 0 || x >= kSide || y >= kSide || grid[x][y] == 0) return group;
  const int kind = grid[x][y];
  std::array<std::array<bool, kSide>, kSide> seen{};
  std::vector<Cell> stack{{x, y}};
  seen[x][y] = true;
  while (!stack.empty()) {
    Cell c = stack.back();
    stack.pop_back();
    group.push_back(c);
    const int dx[] = {-1, 1, 0, 0}, dy[] = {0, 0, 1, -1};
    for (int i = 0; i < 4; ++i) {
      int nx = c.x + dx[i], ny = c.y + dy[i];
      if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide || seen[nx][ny] || grid[nx][ny] != kind) continue;
      seen[nx][ny] = true;
      stack.push_back({nx, ny});
    }
  }
  return group;
}

// Every group of two or more, each once, named by its first cell in column-then-row order.
inline std::vector<std::vector<Cell>> groups(const Grid& grid) {
  std::vector<std::vector<Cell>> result;
  std::array<std::array<bool, kSide>, kSide> taken{};
  for (int x = 0; x < kSide; ++x) {
    for (int y = 0; y < kSide; ++y) {
      if (grid[x][y] == 0 || taken[x][y]) continue;
      std::vector<Cell> group = groupAt(grid, x, y);
      for (const Cell& c : group) taken[c.x][c.y] = true;
      if (group.size() >= 2) result.push_back(std::move(group));
    }
  }
  return result;
}

inline int remaining(const Grid& grid) {
  int n = 0;
  for (const auto& column : grid)
    for (int v : column) n += v != 0;
  return n;
}

// Removes the group, lets cats fall and closes empty columns, as the board does after a clear.
inline void clearGroup(Grid* grid, const std::vector<Cell>& group) {
  for (const Cell& c : group) (*grid)[c.x][c.y] = 0;
  Grid packed{};
  int column = 0;
  for (int x = 0; x < kSide; ++x) {
    int row = 0;
    for (int y = 0; y < kSide; ++y) {
      if ((*grid)[x][y] != 0) packed[column][row++] = (*grid)[x][y];
    }
    if (row > 0) ++column;
  }
  *grid = packed;
}

enum class Strategy {
  kBestRollout,  // tries every group, finishing each board greedily, and keeps the best result
  kLargest,      // the largest group first
  kSmallest,     // the smallest group first
};

// Points the rest of the board yields when the largest group is always taken, bonus included.
inline int greedyRollout(Grid grid) {
  int points = 0;
  for (;;) {
    std::vector<std::vector<Cell>> all = groups(grid);
    if (all.empty()) break;
    auto best =
        std::max_element(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    points += GameData::scoreWithStarNumber(static_cast<int>(best->size()));
    clearGroup(&grid, *best);
  }
  return points + GameData::bonusScoreWithRemain(remaining(grid));
}

// The cell to touch for the next group; false when no group is left.
inline bool nextMove(const Grid& grid, Strategy strategy, Cell* cell) {
  std::vector<std::vector<Cell>> all = groups(grid);
  if (all.empty()) return false;
  size_t pick = 0;
  int bestValue = -1;
  for (size_t i = 0; i < all.size(); ++i) {
    const int n = static_cast<int>(all[i].size());
    int value = 0;
    if (strategy == Strategy::kLargest) {
      value = n;
    } else if (strategy == Strategy::kSmallest) {
      value = kSide * kSide - n;
    } else {
      Grid after = grid;
      clearGroup(&after, all[i]);
      value = GameData::scoreWithStarNumber(n) + greedyRollout(after);
    }
    if (value > bestValue) {
      bestValue = value;
      pick = i;
    }
  }
  *cell = all[pick].front();
  return true;
}

inline bool nextMove(const GameData& game, Strategy strategy, Cell* cell) {
  return nextMove(gridFrom(game), strategy, cell);
}

}  // namespace scripted
