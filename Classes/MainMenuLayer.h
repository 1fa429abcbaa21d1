// The main menu: the night landscape, the logo and high score, the game buttons, the entry rule
// (rating prompt, interstitial, feature alert), the banner layout and the back key.
#pragma once
#include "PlayerNoticeHost.h"
#include "ScreenLayout.h"
#include "ZVAlertLayerDelegate.h"
#include "nodes/Layer.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class MenuItemToggle;
class RefObject;
class Scene;
class Sprite;
}  // namespace engine

class ZVAlertLayer;

class MainMenuLayer : public engine::Layer, public ZVAlertLayerDelegate, public PlayerNoticeHost {
 public:
  // Pending actions, set just before the items are dismissed.
  static constexpr int kPendingNone = 0;
  static constexpr int kPendingNewGame = 100;
  static constexpr int kPendingContinue = 101;
  // Child tags of the layer.
  static constexpr int kTagRatingPrompt = 102;
  static constexpr int kTagNewGameConfirm = 103;
  static constexpr int kTagDefaultAlert = 2333;
  static constexpr int kTagFeatureAlert = 2433;
  static constexpr int kTagStorePrompt = 1000;

  // A new scene holding a new menu that tries an interstitial on entry (coming back from a game).
  // The scale of the high score's digits on the menu's panel.
  static constexpr ProfileValue kHighScoreDigitScale = {0.4f, 0.25f, 0.5f, 0.6f};

  static engine::Scene* scene();
  // The same with the interstitial flag given; the splash passes false.
  static engine::Scene* scene(bool shouldShowInterstitialAd);
  static MainMenuLayer* create();
  ~MainMenuLayer() override;

  bool init() override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void keyBackClicked() override;
  void alertLayerDidPressedButtonIndex(ZVAlertLayer* alert, int index) override;
  // Once the items have come in and while no dialog, prompt or feature alert is open.
  bool canShowPlayerNotice() const override;
  void showPlayerNotice(const std::string& message) override;

  void setShouldShowInterstitialAd(bool show) { shouldShowInterstitialAd_ = show; }
  bool getShouldShowInterstitialAd() const { return shouldShowInterstitialAd_; }

  // Menu call-backs.
  void soundAction(engine::RefObject* sender);
  void newGameAction(engine::RefObject* sender);
  void continueGameAction(engine::RefObject* sender);
  void leaderboardAction(engine::RefObject* sender);
  void supportAction(engine::RefObject* sender);
  void reviewAction(engine::RefObject* sender);
  void giftAction(engine::RefObject* sender);

  void showAllItems();
  void dismissAllItems();
  void didShowItems();
  void didDismissItems();
  void startNewGame();
  void continueGame();
  void loadResources();
  // Drops the menu's own sheet and pictures from the caches; the last menu to go calls it.
  static void unloadResources();
  // object: a NumberInt (or any boxed integer) holding 1, 2 or 3.
  void showCloud(engine::RefObject* number);
  // The observer of kNotificationDidReceiveAd; the object is ignored.
  void didReceiveAd(engine::RefObject* object);

  // What the scene shows, for the scenes that follow it and for checks.
  engine::Menu* getMenu() const { return menu_; }
  engine::Sprite* getHighScorePanel() const { return highScoreBG_; }
  engine::Sprite* getHighScoreTitle() const { return highScoreTitle_; }
  engine::Node* getHighScoreNumber() const { return highScoreNumber_; }
  engine::Sprite* getLogo() const { return logo_; }
  engine::Sprite* getMoon() const { return moon_; }
  engine::Sprite* getHouse() const { return house_; }
  engine::Sprite* getLight() const { return light_; }
  engine::Sprite* getStar(int n) const;
  // n = 1, 2, 3; null before the cloud is made or for other numbers.
  engine::Sprite* getCloud(int n) const;
  engine::MenuItemToggle* getSoundItem() const { return soundItem_; }
  engine::MenuItemSprite* getNewGameItem() const { return newGameItem_; }
  engine::MenuItemSprite* getContinueItem() const { return continueItem_; }
  engine::MenuItemSprite* getStoreItem() const { return storeItem_; }
  engine::MenuItemSprite* getSupportItem() const { return supportItem_; }
  engine::MenuItemSprite* getReviewItem() const { return reviewItem_; }
  engine::MenuItemSprite* getGiftItem() const { return giftItem_; }
  engine::Label* getVersionLabel() const { return versionLabel_; }
  bool getLaidOutForAd() const { return laidOutForAd_; }
  int getPendingAction() const { return pendingAction_; }
  // How often this menu asked the ad kit for a feature alert (whether or not one could be shown).
  int getFeatureAlertRequests() const { return featureAlertRequests_; }

 private:
  // Asks the ad kit to show a feature alert in this layer; true when one was shown.
  bool showFeatureAlert(bool onRequest);
  void showAlert(const char* chinese, const char* english, int tag);
  void showRatingPromptWhenFree();
  void leaveWith(int pendingAction);
  float adHeight() const;
  float panelY(float a) const;

  engine::Sprite* highScoreBG_ = nullptr;
  engine::Sprite* highScoreTitle_ = nullptr;
  engine::Sprite* logo_ = nullptr;
  engine::Menu* menu_ = nullptr;
  engine::MenuItemToggle* soundItem_ = nullptr;
  engine::MenuItemSprite* newGameItem_ = nullptr;
  engine::MenuItemSprite* continueItem_ = nullptr;
  engine::MenuItemSprite* storeItem_ = nullptr;
  engine::Node* highScoreNumber_ = nullptr;
  engine::Sprite* star1_ = nullptr;
  engine::Sprite* star2_ = nullptr;
  engine::Sprite* star3_ = nullptr;
  engine::Sprite* moon_ = nullptr;
  engine::Sprite* house_ = nullptr;
  engine::Sprite* light_ = nullptr;
  engine::Sprite* clouds_[3] = {nullptr, nullptr, nullptr};
  engine::MenuItemSprite* supportItem_ = nullptr;
  engine::MenuItemSprite* reviewItem_ = nullptr;
  engine::MenuItemSprite* giftItem_ = nullptr;
  engine::Label* versionLabel_ = nullptr;
  bool laidOutForAd_ = false;
  bool shouldShowInterstitialAd_ = true;
  int pendingAction_ = kPendingNone;
  int featureAlertRequests_ = 0;
  // Counted among the live menus that keep the menu's pictures loaded.
  bool holdsResources_ = false;
};
