// The game scene: the board view with the heads-up display around it and the flow of a game,
// from the stage start through scoring, stage clear, the leftover bonus and the paid retry to game over.
#pragma once
#include <string>

#include "MagicStarLayerDelegate.h"
#include "PlayerNoticeHost.h"
#include "ScreenLayout.h"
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
class BoardCursor;
class GameData;
class LabelSpriteFrame;
class MagicFishLabel;
class MagicStarLayer;
class ScoreLabel;
class StarEliminateParam;
class StarLayer;
class StarSprite;
class ZVAlertLayer;

enum GameLayerAlertTag { kAlertTagContinue = 102, kAlertTagNotice = 104 };

class GameLayer : public engine::Layer,
                  public StarLayerDelegate,
                  public MagicStarLayerDelegate,
                  public ZVAlertLayerDelegate,
                  public PlayerNoticeHost {
 public:
  // The display's scales and places that its art must fit: panel titles and digits, the running
  // score, the target's title, and the stage-clear sign at rest on the score's panel.
  static constexpr ProfileValue kTitleScale = {0.8f, 1.0f, 1.0f};
  static constexpr ProfileValue kDigitScale = {0.4f, 0.22f, 0.5f, 0.6f};
  static constexpr ProfileValue kScoreScale = {0.44f, 0.25f, 0.5f, 0.6f};
  static constexpr ProfileValue kTargetTitleX = {155, 104, 230};
  static constexpr LayoutElement kStageClearSign =
      LayoutElement::node().inWindow(0, 0.5f).at({320, 190, 440}, 0).scaled(0.3f);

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
  // While the board waits for a touch and nothing else is open over it.
  bool canShowPlayerNotice() const override;
  void showPlayerNotice(const std::string& message) override;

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
  GameData* getGameData() const { return gameData_; }
  StarLayer* getStarLayer() const { return starLayer_; }
  engine::Node* getTopNode() const { return topNode_; }
  engine::Menu* getMenu() const { return menu_; }
  engine::MenuItemToggle* getSoundToggle() const { return soundToggle_; }
  engine::MenuItem* getMagicStarItem() const { return magicStarItem_; }
  engine::Sprite* getScoreBackground() const { return scoreBackground_; }
  LabelSpriteFrame* getHighScoreLabel() const { return highScoreLabel_; }
  LabelSpriteFrame* getStageLabel() const { return stageLabel_; }
  LabelSpriteFrame* getTargetLabel() const { return targetLabel_; }
  ScoreLabel* getScoreLabel() const { return scoreLabel_; }
  MagicFishLabel* getMagicFishLabel() const { return magicFishLabel_; }
  engine::Sprite* getStageClearSprite() const { return stageClearSprite_; }
  engine::Label* getPointWillGetLabel() const { return pointWillGetLabel_; }
  engine::Label* getBonusLabel() const { return bonusLabel_; }
  engine::Label* getRemainLabel() const { return remainLabel_; }
  ZVAlertLayer* getAlertLayer() const { return alertLayer_; }
  MagicStarLayer* getMagicStarLayer() const { return magicStarLayer_; }
  int getStageClearCount() const { return stageClearCount_; }
  bool getIsBackingToMainMenu() const { return isBackingToMainMenu_; }
  bool getIsTopItemsMovedForAd() const { return isTopItemsMovedForAd_; }
  BoardCursor* getBoardCursor() const { return boardCursor_; }

 private:
  // The scene's own sheet and background, dropped from the caches when the last game scene goes.
  static void releaseScenePictures();
  void buildLayout();
  void replaceStarLayer();
  void updateStageLabels();
  void askQuestion(int tag, const std::string& text);
  void setAlertLayer(ZVAlertLayer* alert);
  // The ad offset the display and the picker leave above themselves.
  float adOffset(bool adKnown) const;
  // at, moved sideways as little as needed so that a node of that half width centred there is on screen.
  engine::Point keptOnScreen(const engine::Point& at, float halfWidth) const;

  GameData* gameData_ = nullptr;
  engine::Node* topNode_ = nullptr;
  LabelSpriteFrame* highScoreLabel_ = nullptr;
  LabelSpriteFrame* stageLabel_ = nullptr;
  LabelSpriteFrame* targetLabel_ = nullptr;
  engine::Sprite* scoreBackground_ = nullptr;
  engine::Menu* menu_ = nullptr;
  engine::MenuItemToggle* soundToggle_ = nullptr;
  engine::MenuItem* magicStarItem_ = nullptr;
  ScoreLabel* scoreLabel_ = nullptr;
  MagicFishLabel* magicFishLabel_ = nullptr;
  engine::Sprite* stageClearSprite_ = nullptr;
  StarLayer* starLayer_ = nullptr;
  engine::Label* pointWillGetLabel_ = nullptr;
  engine::Label* bonusLabel_ = nullptr;
  engine::Label* remainLabel_ = nullptr;
  MagicStarLayer* magicStarLayer_ = nullptr;
  // The keyboard's cursor over the board; a child.
  BoardCursor* boardCursor_ = nullptr;
  // Retained while held, so that a dialog that went away on its own never leaves a dangling reference.
  ZVAlertLayer* alertLayer_ = nullptr;
  int stageClearCount_ = 0;
  bool isBackingToMainMenu_ = false;
  bool isTopItemsMovedForAd_ = false;
  bool hasEnteredStage_ = false;
  // Counted among the live game scenes that keep the scene's pictures loaded.
  bool holdsResources_ = false;
  bool hasLeftForMainMenu_ = false;
};
