// The player record: high score, magic fish, the leaderboard's score and the game in progress,
// each value stored enciphered.
#pragma once

class GameData;

class GameUser {
 public:
  // Reads the record and, when the store says a game is in progress, loads it.
  GameUser();
  ~GameUser();
  GameUser(const GameUser&) = delete;
  GameUser& operator=(const GameUser&) = delete;

  GameData* getCurrentGame() const { return currentGame_; }
  // Nothing happens when given the current game; otherwise the old one is released and the new one
  // (null allowed) retained.
  void setCurrentGame(GameData* game);
  // A current game that is not over.
  bool hasGameInProgress() const;

  int getHighScore() const { return highScore_; }
  void setHighScore(int score) { highScore_ = score; }
  int getMagicStarNumber() const { return magicStarNumber_; }
  void setMagicStarNumber(int n) { magicStarNumber_ = n; }
  // Saturates: rewards come from the host and the balance from a stored record.
  void addMagicStarNumber(int n);
  double getLeaderboardHighScore() const { return leaderboardHighScore_; }
  void setLeaderboardHighScore(double score) { leaderboardHighScore_ = score; }

  void save(bool flush);

 private:
  GameData* currentGame_ = nullptr;
  int highScore_ = 0;
  int magicStarNumber_ = 10;
  double leaderboardHighScore_ = 0;
};
