// The board on screen and the controller of play: cat sprites, selection, timed clearing, settling
// and the end of a stage, reported to the game scene through StarLayerDelegate.
#pragma once
#include "StarData.h"
#include "base/Geometry.h"
#include "nodes/Layer.h"

namespace engine {
class RefArray;
class RefDictionary;
class ParticleSystemQuad;
}  // namespace engine
class EliminateRowsAndNumber;
class GameData;
class NumberInt;
class StarEliminateParam;
class StarLayerDelegate;
class StarSprite;

class StarLayer : public engine::Layer {
 public:
  ~StarLayer() override;
  // One sprite per cat of the model, each one screen above its cell; null for a null model.
  static StarLayer* create(GameData* data);
  bool initWithGameData(GameData* data);

  // Not retained; may be null.
  void setStarLayerDelegate(StarLayerDelegate* delegate) { delegate_ = delegate; }
  StarLayerDelegate* getStarLayerDelegate() const { return delegate_; }
  GameData* getGameData() const { return gameData_; }
  // Cell key to the sprite of every cat on the board.
  engine::RefDictionary* getStarSprites() const { return starSprites_; }
  // Cell key to the sprites of the current selection, in the order they were found.
  engine::RefDictionary* getSelectedStars() const { return selectedStars_; }

  // Centre of cell (x, y) in layer coordinates.
  engine::Point positionWithPos(int x, int y) const;
  // Drops every cat into its cell; returns the time after which the board may be unlocked.
  float showStars();

  void starLayerLock();
  void starLayerUnlock();
  bool getIsLock() const { return isLock_; }

  // One touch in layer coordinates: select a group, clear the selected one, or drop the selection.
  void touchAtPosition(const engine::Point& position);
  void unselectAllSelectedStars();
  // The magic star: the point's integer x and y name the cell; value must be a kind from 1 to 5.
  void replaceStarAtPos(const engine::Point& position, StarValue value);
  // Bursts the board's picture away; the model and starSprites stay as they are.
  void eliminateAllStarSprites();

  // Steps of selection and clearing, and the targets of their call-backs.
  void addSpriteToSelected(StarData* data);
  void checkNearSame(StarData* data);
  void eliminateSelectedStars();
  bool containsRows(engine::RefArray* rows, NumberInt* row) const;
  void setDefaultDisplayTexture(StarSprite* sprite);
  void playEliminateEffect(NumberInt* number);
  void showExplodeParticle(StarSprite* sprite);
  void stopParticle(engine::ParticleSystemQuad* particle);
  void willEliminateStar(StarEliminateParam* param);
  void removeSender(engine::Node* sender);
  void playFallEffect();
  void playReplaceEffect();
  void showReplaceParticle(StarSprite* sprite);

  // Settling after a cleared group, and the end of the stage.
  void didEliminateStarRows(EliminateRowsAndNumber* record);
  // Lets the cats of one column fall into its gaps; returns the longest fall time.
  float repairRow(int column);
  // Moves a cat to another cell in the model and in the sprite dictionary; its sprite, if it has one.
  StarSprite* moveStarTo(StarData* star, int x, int y);
  void repairColumn();
  void didRepair();
  bool checkGameOver() const;
  void gameOver();
  // Leftover order: by row, then by column; -1, 0 or 1.
  static int sortStarSprite(StarSprite* a, StarSprite* b);
  void eliminateBonusStarSprites();
  void willEliminateBonusStar(NumberInt* bonus);
  void didEliminateBonusStar();

 private:
  // The sprite's scale that fits it into a cell.
  float normalScaleFor(engine::Node* sprite) const;
  float cellSize() const;

  GameData* gameData_ = nullptr;
  StarLayerDelegate* delegate_ = nullptr;
  engine::RefDictionary* starSprites_ = nullptr;
  engine::RefDictionary* selectedStars_ = nullptr;
  bool isLock_ = false;
};
