// The game in progress without drawing: stage, score, flags and the board's cells, with the rules.
#pragma once
#include <string>

#include "base/RefObject.h"

namespace engine {
class RefDictionary;
class RefString;
}  // namespace engine
class StarData;

class GameData : public engine::RefObject {
 public:
  static constexpr int kBoardSize = 10;

  // A new game: stage 1, score 0, a fresh board drawn from lrand48.
  GameData();
  // load false: as GameData(); load true: read from the settings store under the key prefix.
  GameData(bool load, const std::string& prefix);
  ~GameData() override;

  // Writes the six enciphered entries under the prefix; flushes the store when asked.
  void save(bool flush, const std::string& prefix) const;

  bool getIsGameOver() const { return isGameOver_; }
  void setIsGameOver(bool value) { isGameOver_ = value; }
  int getScore() const { return score_; }
  void setScore(int value) { score_ = value; }
  int getStage() const { return stage_; }
  void setStage(int value) { stage_ = value; }
  bool getIsStageCleared() const { return isStageCleared_; }
  void setIsStageCleared(bool value) { isStageCleared_ = value; }
  int getStageStartScore() const { return stageStartScore_; }
  void setStageStartScore(int value) { stageStartScore_ = value; }
  engine::RefDictionary* getStars() const { return stars_; }
  float getCellSize() const { return cellSize_; }

  // Null when the cell is empty or outside the board.
  StarData* starDataWithPos(int x, int y) const;
  void setStarForKey(StarData* data, engine::RefString* key);
  void removeStarForKey(engine::RefString* key);
  int remainStarNumber() const;

  static int scoreWithStarNumber(int n);
  static int perscoreWithStarNumber(int n);
  static int bonusScoreWithRemain(int r);
  static int targetScoreForStage(int stage);
  int getTargetScore() const { return targetScoreForStage(stage_); }

  void goToNextStage();
  void backToBeginGameState();
  // True when no two same-kind cats are orthogonal neighbours (an empty board included).
  bool checkGameOver() const;

  // The saved board text: "x_y:v;" for every cat, columns then rows.
  std::string boardText() const;

 private:
  void newRandomBoard();
  void loadFromStore(const std::string& prefix);

  bool isGameOver_ = false;
  int score_ = 0;
  int stage_ = 1;
  bool isStageCleared_ = false;
  int stageStartScore_ = 0;
  engine::RefDictionary* stars_ = nullptr;
  float cellSize_ = 48;
};
