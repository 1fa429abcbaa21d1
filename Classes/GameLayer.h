// The game scene: the board view with the heads-up display around it and the flow of a game,
// from the stage start through scoring, stage clear, the leftover bonus and the paid retry to game over.
#pragma once
#include <string>

#include "MagicStarLayerDelegate.h"
#include "StarData.h"
#include "StarLayerDelegate.h"
#include "ZVAlertLayerDelegate.h"
#include "base/Geometry.h"
#include "nodes/Layer.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class MenuItemToggle;
class Node;
class ParticleSystemQuad;
class RefDictionary;
class RefObject;
class Scene;
class Sprite;
class Touch;
}  // namespace engine
class GameData;
class LabelSpriteFrame;
class MagicFishLabel;
class MagicStarLayer;
class ScoreLabel;
class StarEliminateParam;
class StarLayer;
class StarSprite;
class ZVAlertLayer;

enum GameLayerAlertTag { kAlertTagContinue = 102 };

class GameLayer : public engine::Layer,
                  public StarLayerDelegate,
                  public MagicStarLayerDelegate,
                  public ZVAlertLayerDelegate {
 public:
  static engine::Scene* scene();
  static GameLayer* create();
  ~GameLayer() override;

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void touchesBegan(const std::vector<engine::Touch*>& touches) override;
  void keyBackClicked() override;

  // Board view callbacks.
  void starLayerDidLock() override;
  void starLayerDidUnlock() override;
  void starLayerDidSelectStars(int n) override;
  void starLayerGetScore(engine::RefDictionary* group) override;
  void starLayerDidEliminateStar(int n, StarSprite* sprite) override;
  void starLayerWillEliminateStar(StarEliminateParam* param) override;
  void starLayerGameOver() override;
  void starLayerEliminateBonueStar(int bonus) override;
  void starLayerDidEliminateBonusStar(int bonus) override;

  // Magic-star picker callbacks.
  void magicStarLayerDidDismiss() override;
  void magicStarLayerTouch(const engine::Point& location, StarValue value) override;

  void alertLayerDidPressedButtonIndex(ZVAlertLayer* alert, int index) override;

  static void loadResources();
  static void unloadResources();

  // Flow.
  void showStageStart();
  void blinkTargetLabel();
  void showStars();
  void didShowStars();
  void showGood(int n);
  void checkAddMagicStar();
  void checkContinueGame();
  void checkSubmitScore();
  void continueGame();
  void enterNextStageGame();
  void showGameOver();
  void gameOverAction(engine::Node* sprite);
  void willBackToMainMenu();
  void backToMainMenu();

  // Heads-up display.
  void showTopItems();
  void didReceiveAd(engine::RefObject* object);
  void didGetMagicFish(engine::RefObject* object);
  void soundAction(engine::RefObject* toggle);
  void pauseAction(engine::RefObject* item);
  void magicStarAction(engine::RefObject* item);

  static void removeSender(engine::Node* node);
  void removePointWillGetLabel(engine::Node* node);
  static void stopParticle(engine::Node* particle);

  // Read access for the scene's observers (tests, the desktop player's demo).
  GameData* getGameData() const { return gameData; }
  StarLayer* getStarLayer() const { return starLayer; }
  engine::Node* getTopNode() const { return topNode; }
  engine::Menu* getMenu() const { return menu; }
  engine::MenuItemToggle* getSoundToggle() const { return soundToggle; }
  engine::MenuItem* getMagicStarItem() const { return magicStarItem; }
  engine::Sprite* getScoreBackground() const { return scoreBackground; }
  LabelSpriteFrame* getHighScoreLabel() const { return highScoreLabel; }
  LabelSpriteFrame* getStageLabel() const { return stageLabel; }
  LabelSpriteFrame* getTargetLabel() const { return targetLabel; }
  ScoreLabel* getScoreLabel() const { return scoreLabel; }
  MagicFishLabel* getMagicFishLabel() const { return magicFishLabel; }
  engine::Sprite* getStageClearSprite() const { return stageClearSprite; }
  engine::Label* getPointWillGetLabel() const { return pointWillGetLabel; }
  engine::Label* getBonusLabel() const { return bonusLabel; }
  engine::Label* getRemainLabel() const { return remainLabel; }
  ZVAlertLayer* getAlertLayer() const { return alertLayer; }
  MagicStarLayer* getMagicStarLayer() const { return magicStarLayer; }
  int getStageClearCount() const { return stageClearCount; }
  bool getIsBackingToMainMenu() const { return isBackingToMainMenu; }
  bool getIsTopItemsMovedForAd() const { return isTopItemsMovedForAd; }

 private:
  void buildLayout();
  void replaceStarLayer();
  void updateStageLabels();
  void askQuestion(int tag, const std::string& text);
  void setAlertLayer(ZVAlertLayer* alert);
  // The ad offset the display and the picker leave above themselves.
  float adOffset(bool adKnown) const;

  GameData* gameData = nullptr;
  engine::Node* topNode = nullptr;
  LabelSpriteFrame* highScoreLabel = nullptr;
  LabelSpriteFrame* stageLabel = nullptr;
  LabelSpriteFrame* targetLabel = nullptr;
  engine::Sprite* scoreBackground = nullptr;
  engine::Menu* menu = nullptr;
  engine::MenuItemToggle* soundToggle = nullptr;
  engine::MenuItem* magicStarItem = nullptr;
  ScoreLabel* scoreLabel = nullptr;
  MagicFishLabel* magicFishLabel = nullptr;
  engine::Sprite* stageClearSprite = nullptr;
  StarLayer* starLayer = nullptr;
  engine::Label* pointWillGetLabel = nullptr;
  engine::Label* bonusLabel = nullptr;
  engine::Label* remainLabel = nullptr;
  MagicStarLayer* magicStarLayer = nullptr;
  // Retained while held, so that a dialog that went away on its own never leaves a dangling reference.
  ZVAlertLayer* alertLayer = nullptr;
  int stageClearCount = 0;
  bool isBackingToMainMenu = false;
  bool isTopItemsMovedForAd = false;
  bool hasEnteredStage = false;
  bool hasLeftForMainMenu = false;
};
