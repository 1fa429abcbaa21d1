// Whole games through the frame loop: stage flow, scoring feedback, the leftover bonus, the paid
// retry, the back key, quitting with a saved game, the heads-up display and its buttons.
#include <random>

#include "GameSceneFixture.h"
#include "LabelSpriteFrame.h"
#include "MagicFishLabel.h"
#include "MagicStarLayer.h"
#include "NotificationNames.h"
#include "ScoreLabel.h"
#include "StarSprite.h"
#include "StoreAlertLayer.h"
#include "ZVAlertLayer.h"
#include "core/Scheduler.h"
#include "nodes/Label.h"
#include "nodes/Menu.h"
#include "nodes/MenuItemToggle.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "services/NotificationCenter.h"
#include "support/ScriptedPlayer.h"

using namespace engine;
using namespace gamescene_test;

namespace {

// The group of n cats of kind 1 fills the board from the bottom-left, row by row; the rest is a
// chequerboard of kinds 2 and 3, so that no other group exists at the start.
std::vector<std::string> boardWithGroup(int n) {
  // Row strings run from top to bottom while y counts from the bottom, so the last string is y =
  // 0. It has to be a full ten by ten board, because the leading cells of the bottom rows are
  // overwritten by index.
  std::vector<std::string> rows(10, std::string(10, '.'));
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const int i = y * 10 + x;
      // i numbers the cells from the bottom-left corner, row by row. With n = 12 the whole of y =
      // 0 and the cells x = 0 and 1 of y = 1 become kind 1; cell (2, 1) has i = 12 and an odd x +
      // y, so it becomes kind 2. Sideways and vertical neighbours differ in the parity of x + y
      // and therefore in kind.
      rows[9 - y][x] = i < n ? '1' : ((x + y) % 2 ? '2' : '3');
    }
  }
  return rows;
}

// Compares frames, not names, and looks only at direct children. Null means either that the sheet
// holding the frame is not loaded or that no child shows it; the callers use it both to find a
// picture and to prove its absence.
Sprite* childShowingFrame(Node* parent, const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(frameName);
  if (!frame) return nullptr;
  for (Node* child : parent->getChildren()) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (sprite && sprite->isFrameDisplayed(frame)) return sprite;
  }
  return nullptr;
}

// A missing label gives a readable placeholder, so a comparison fails with a message instead of
// dereferencing null.
std::string text(LabelSpriteFrame* label) {
  return label ? std::string(label->getString()) : std::string("<none>");
}

// The child of the layer that is a picture-digit label showing the text.
LabelSpriteFrame* digitLabelWithText(Node* parent, const std::string& wanted) {
  // Returns the first match in child order. Labels that show the same number cannot be told apart
  // here, so the caller has to look for a number that is distinctive at that moment.
  for (Node* child : parent->getChildren()) {
    auto* label = dynamic_cast<LabelSpriteFrame*>(child);
    if (label && text(label) == wanted) return label;
  }
  return nullptr;
}

// The done button of the open dialog: the dialog picture is centred, its buttons 70 points above its bottom.
Point doneButton() {
  // The sprite is made only to read the picture's size. The dialog's centre is (240, 400), so for
  // a picture 300 points high the bottom edge lies at 250 and the button at (320, 320).
  const Size bg = Sprite::createWithSpriteFrameName("MainMenu/AlertBG.png")->getContentSize();
  return Point(240 + 80, 400 - bg.height / 2 + 70);
}

// Finds the button by elimination: the first menu item that is neither the sound toggle nor the
// magic star item. Another item added to this menu could be returned instead, depending on the
// child order.
MenuItem* quitButton(GameLayer* layer) {
  for (Node* child : layer->getMenu()->getChildren()) {
    auto* item = dynamic_cast<MenuItem*>(child);
    if (item && item != layer->getSoundToggle() && item != layer->getMagicStarItem()) return item;
  }
  return nullptr;
}

// Half the content size is the centre in the node's own space; converting that to world space
// gives a point that can be passed to tap() even when the node's parents are moved.
Point worldCentre(Node* node) {
  const Size size = node->getContentSize();
  return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

// GoogleTest takes the suite name from the fixture class, so this empty subclass is what makes the
// tests appear as GameScene.
class GameScene : public GameSceneFixture {};

// The texture a new dialog's picture is drawn from.
Texture2D* dialogTexture() {
  // The dialog is never added to a scene; it exists only to show which sheet a newly made one
  // draws from. The caller has to run a frame later so that it is released.
  ZVAlertLayer* alert = ZVAlertLayer::create("?");
  SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName("MainMenu/AlertBG.png");
  EXPECT_TRUE(alert && frame && alert->getBackground()->isFrameDisplayed(frame)) << "the dialog shows its picture";
  return alert ? alert->getBackground()->getTexture() : nullptr;
}

// A scene's own pictures leave the caches with the scene (the renderer then frees what it uploaded), the
// digits both scenes draw stay, and the game's dialogs keep their pictures once the menu's sheet has gone:
// from their own small sheet, also after the menu came back and went again.
TEST_F(GameScene, AScenesPicturesGoWithItAndDialogsKeepTheirs) {
  SpriteFrameCache& sheets = SpriteFrameCache::shared();
  TextureCache& textures = TextureCache::shared();
  ASSERT_TRUE(mainMenuRuns());
  ASSERT_TRUE(sheets.isSheetLoaded("MainMenu/MainMenu.plist"));
  EXPECT_EQ(dialogTexture(), textures.textureForKey("MainMenu/MainMenu.pvr.ccz")) << "over the menu, its sheet";

  // The second round repeats the whole cycle after the menu has loaded its sheet again, which
  // catches a dialog picture that was resolved correctly only the first time.
  for (int round = 1; round <= 2; ++round) {
    // Five fish is the price of going on. With fewer, the failed stage would go straight to game
    // over and there would be no dialog to inspect.
    user()->setMagicStarNumber(5);
    GameLayer* layer = startGameWithBoard(kFailingBoard);
    ASSERT_NE(layer, nullptr);
    frames(1);
    EXPECT_FALSE(sheets.isSheetLoaded("MainMenu/MainMenu.plist")) << round;
    for (const char* gone : {"MainMenu/MainMenu.pvr.ccz", "MainMenu/MainLight.pvr.ccz", "Splash/Splash.jpg"})
      EXPECT_EQ(textures.textureForKey(gone), nullptr) << gone << ", round " << round;
    EXPECT_NE(textures.textureForKey("Normal/ScoreNumber.png"), nullptr);
    ASSERT_TRUE(waitUnlocked());
    clearAt(0, 1);
    ASSERT_TRUE(runUntil([&] { return layer->getAlertLayer() != nullptr; }, 8)) << round;
    // The frame name is the same as over the menu, but the lookup now has to yield the frame from
    // the small dialog sheet, since the menu's sheet was shown to be unloaded above.
    SpriteFrame* bg = sheets.spriteFrameByName("MainMenu/AlertBG.png");
    ASSERT_NE(bg, nullptr) << round;
    EXPECT_TRUE(layer->getAlertLayer()->getBackground()->isFrameDisplayed(bg));
    EXPECT_EQ(bg->getTexture(), textures.textureForKey("MainMenu/Alert.pvr.ccz")) << "the dialog's own sheet";

    // The back key is ignored while the dialog fades in, so the fade has to finish before the
    // cancel below can take effect.
    advance(0.6f);
    backKey();  // cancel: game over, then back to the menu
    ASSERT_TRUE(runUntil(mainMenuRuns, 8)) << round;
    frames(1);
    EXPECT_FALSE(sheets.isSheetLoaded("Game/Game.plist")) << round;
    EXPECT_EQ(textures.textureForKey("Game/GameBG.pvr.ccz"), nullptr) << round;
    EXPECT_TRUE(sheets.isSheetLoaded("Normal/ScoreNumber.plist")) << "the menu draws the digits too";
    EXPECT_EQ(dialogTexture(), textures.textureForKey("MainMenu/MainMenu.pvr.ccz")) << round;
  }
  frames(1);  // the dialogs made only to look at go with the frame's pool
}

// Plays the layer's game with the scripted player until the stage number passes last or the game ends.
void playThrough(int last, std::vector<int>* clearsAtStageEnd, std::vector<int>* fishAtStageStart) {
  // Zero matches no stage label, so the first pass records the opening stage's fish count. No
  // clear count is stored then, because no stage has ended yet.
  int stage = 0;
  // Bounds the loop at 24000 passes, so a stuck game ends the run instead of hanging it. A pass
  // that only waits is one frame, so waiting alone would amount to 400 s of game time.
  for (int guard = 0; guard < 60 * 400; ++guard) {
    GameLayer* layer = GameSceneFixture::gameLayer();
    if (!layer) return;
    GameData* game = layer->getGameData();
    if (game->getIsGameOver()) return;
    // The label is compared, not the model's stage, because the model moves on as soon as the
    // score is settled while the display still shows the old stage. Waiting for the label means
    // the clear count and any fish gained are read once the new stage is on show.
    if (text(layer->getStageLabel()) != std::to_string(stage)) {
      if (stage > 0) clearsAtStageEnd->push_back(layer->getStageClearCount());
      stage = game->getStage();
      fishAtStageStart->push_back(GameSceneFixture::user()->getMagicStarNumber());
      // The check comes after the fish count is stored, so the stage after the last one still gets
      // its entry. With last = 2 the result is two clear counts and three fish counts.
      if (stage > last) return;
    }
    scripted::Cell cell;
    // The player is asked for a move only while the board is unlocked, since taps on a locked
    // board are lost. When it is locked or no move is left, a frame passes so that the animations
    // and the stage change can proceed.
    if (GameSceneFixture::boardUnlocked() && scripted::nextMove(*game, scripted::Strategy::kBestRollout, &cell)) {
      GameSceneFixture::clearAt(cell.x, cell.y);
    } else {
      GameSceneFixture::frames(1);
    }
  }
}

}  // namespace

TEST_F(GameScene, ScriptedPlayerClearsStageOneAndTwoWithOneClearEachAndAFishAfterTheSecond) {
  GameData* game = new GameData();
  GameLayer* layer = startGame(game);
  // Drops the reference from new; the game lives on as the user's current game. The same pattern
  // is used wherever a test builds its own GameData.
  game->release();
  ASSERT_NE(layer, nullptr);
  ASSERT_FALSE(boardUnlocked()) << "locked during the stage start";

  std::vector<int> clears, fish;
  playThrough(2, &clears, &fish);
  // playThrough also returns when the game ends, so this tells a lost game from a completed run
  // before the recorded numbers are compared.
  ASSERT_FALSE(layer->getGameData()->getIsGameOver())
      << "the scripted player failed stage " << layer->getGameData()->getStage();
  EXPECT_EQ(layer->getGameData()->getStage(), 3);
  EXPECT_EQ(clears, (std::vector<int>{1, 2})) << "one stage clear per stage";
  // The counts are taken at the start of stages 1, 2 and 3, beginning with the 10 fish given in
  // SetUp.
  EXPECT_EQ(fish, (std::vector<int>{10, 10, 11})) << "no fish for the first clear, one for the second";
  EXPECT_EQ(effectCount("EffectLevelCleared.wav"), 2);
  EXPECT_EQ(effectCount("EffectReplace.wav"), 1);
  EXPECT_EQ(text(layer->getStageLabel()), "3");
  EXPECT_EQ(text(layer->getTargetLabel()), std::to_string(GameData::targetScoreForStage(3)));
  EXPECT_EQ(user()->getHighScore(), layer->getGameData()->getScore());
}

// Above 2^20 a float drops the last steps of the count (2 points per second is below its resolution):
// the display must end on the very score and stop asking for frames.
TEST_F(GameScene, LargeScoresCountUpToTheExactScoreAndTheLabelGoesIdle) {
  // At 60 frames per second, 2 points per second is about 0.033 per frame. Floats just above 2^20
  // are 0.125 apart, so adding that step changes nothing; near 9000000 they are 1 apart and near
  // 99999000 they are 8 apart.
  const struct { int score, group; } cases[] = {{1234567, 5}, {9000000, 4}, {99999000, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    std::vector<std::string> rows = boardWithGroup(c.group);
    // The pair sits at the top of columns 0 and 1. The group lies in the bottom row and takes one
    // cat from each of these columns, so both cats of the pair drop by one cell and stay
    // neighbours.
    rows[0][0] = rows[0][1] = '4';  // a pair left over, so that the stage goes on after the clear
    GameData* game = new GameData();
    fillBoard(game, rows);
    game->setStage(29);
    game->setScore(c.score);
    game->setStageStartScore(c.score);
    GameLayer* layer = startGame(game);
    game->release();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(waitUnlocked());
    clearAt(0, 0);
    // For the first case this is 1234567 + 5 x 5 x 5 = 1234692.
    const int expected = c.score + GameData::scoreWithStarNumber(c.group);
    EXPECT_EQ(layer->getGameData()->getScore(), expected);
    ASSERT_TRUE(runUntil([&] { return text(layer->getScoreLabel()) == std::to_string(expected); }, 10))
        << "the display stopped at " << text(layer->getScoreLabel());
    // Gives the label frames in which to notice that it has arrived and to unschedule itself; the
    // text alone would not show whether it still asks for updates.
    frames(2);
    EXPECT_EQ(layer->getScoreLabel()->getCurrentShowScore(), expected);
    EXPECT_FALSE(Director::shared().getScheduler()->isUpdateScheduled(layer->getScoreLabel()))
        << "a label with nothing to count keeps the frame loop awake";
  }
}

// The sizes are the two ends of each band: 8 to 11, 12 to 15 and 16 to 19, then 20 as the start of
// the last, with 7 just below the first. An off-by-one in a threshold changes the banner of at
// least one case.
TEST_F(GameScene, PraiseBannerAndGroupScoreFollowTheGroupSize) {
  const struct {
    int n;
    const char* banner;
  } cases[] = {{7, nullptr},
               {8, "Game/Good_En.png"},
               {11, "Game/Good_En.png"},
               {12, "Game/Cool_En.png"},
               {15, "Game/Cool_En.png"},
               {16, "Game/Excellent_En.png"},
               {19, "Game/Excellent_En.png"},
               {20, "Game/Fantastic_En.png"}};
  const char* banners[] = {"Game/Good_En.png", "Game/Cool_En.png", "Game/Excellent_En.png", "Game/Fantastic_En.png"};
  for (const auto& c : cases) {
    SCOPED_TRACE("group of " + std::to_string(c.n));
    GameLayer* layer = startGameWithBoard(boardWithGroup(c.n));
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(waitUnlocked());
    // Starts the count of effects afresh, so that the single EffectGood.wav expected below belongs
    // to this group and not to an earlier case of the loop.
    audio().clear();
    // The first tap only selects and brings up the hint; the second tap on the same cell clears.
    // They are separate here, where other tests use clearAt, so that the hint can be read in
    // between.
    tapCell(0, 0);
    ASSERT_NE(layer->getPointWillGetLabel(), nullptr) << "the selection hint";
    EXPECT_EQ(layer->getPointWillGetLabel()->getString(),
              std::to_string(c.n) + " Cats " + std::to_string(5 * c.n * c.n) + " Points");
    tapCell(0, 0);
    EXPECT_EQ(layer->getGameData()->getScore(), 5 * c.n * c.n) << "scored at the touch";
    // The group's report comes 0.02 s after its last burst.
    advance(0.12f * c.n);
    // Bursts are 0.12 s apart, so for 8 cats the last comes at 0.84 s and the report at 0.86 s;
    // the 0.96 s advanced above is past it but early enough for the score label and banner to be
    // still on screen.
    EXPECT_EQ(layer->getPointWillGetLabel(), nullptr);
    EXPECT_NE(digitLabelWithText(layer, std::to_string(5 * c.n * c.n)), nullptr) << "the group's score label";
    // Every banner is looked up in every case, so a wrong banner shown next to the right one fails
    // as well.
    for (const char* banner : banners) {
      const bool expected = c.banner && std::string(c.banner) == banner;
      EXPECT_EQ(childShowingFrame(layer, banner) != nullptr, expected) << banner;
    }
    EXPECT_EQ(effectCount("EffectGood.wav"), c.banner ? 1 : 0);
  }
}

TEST_F(GameScene, FlyingNumbersCarryEachCatsShareToTheScore) {
  GameLayer* layer = startGameWithBoard(boardWithGroup(5));
  ASSERT_TRUE(waitUnlocked());
  clearAt(0, 0);
  // Within the first bursts: one number per burst so far, each 5 x 5.
  advance(0.3f);
  // Five cats score 125 in all, 25 each. The text 25 together with z-order 1 picks out the flying
  // shares and leaves out the label with the group's total.
  int flying = 0;
  for (Node* child : layer->getChildren()) {
    auto* label = dynamic_cast<LabelSpriteFrame*>(child);
    if (label && child->getZOrder() == 1 && text(label) == "25") ++flying;
  }
  // The fourth burst would come at 0.36 s, after the 0.3 s advanced, so exactly three numbers are
  // in the air.
  EXPECT_EQ(flying, 3) << "bursts at 0, 0.12 and 0.24 s";
  advance(3.0f);
  flying = 0;
  for (Node* child : layer->getChildren()) {
    auto* label = dynamic_cast<LabelSpriteFrame*>(child);
    if (label && child->getZOrder() == 1 && text(label) == "25") ++flying;
  }
  EXPECT_EQ(flying, 0) << "each number removes itself after its flight";
}

TEST_F(GameScene, ClearedBoardPaysTheFullBonusWithoutCountdownCallsThenCountsItDownInFourSeconds) {
  GameLayer* layer = startGameWithBoard({"1111111111"});
  ASSERT_TRUE(waitUnlocked());
  clearAt(0, 0);
  ASSERT_TRUE(runUntil([&] { return layer->getBonusLabel() != nullptr; }, 4));
  // The model is already on stage 2 here while the stage label still reads 1; the loop below
  // relies on that gap to follow the countdown until the display catches up.
  EXPECT_EQ(layer->getGameData()->getStage(), 2) << "the bonus lifted the score to the target: next stage";
  // Ten cats give 5 x 10 x 10 = 500, and an empty board adds the full 2000.
  EXPECT_EQ(layer->getGameData()->getScore(), 500 + 2000);
  EXPECT_EQ(layer->getStageClearCount(), 1) << "cleared through the bonus";
  EXPECT_EQ(layer->getStageClearSprite(), nullptr) << "no stage-clear picture";
  EXPECT_EQ(layer->getRemainLabel()->getString(), "0 CATS REMAINING ");
  EXPECT_EQ(user()->getMagicStarNumber(), 10) << "the first clear gives no fish";

  Label* bonus = layer->getBonusLabel();
  // The layer lets go of this label when the next stage is shown, yet the loop keeps reading its
  // text, so the test holds a reference of its own until the loop is over.
  bonus->retain();
  int frame = 0, firstChange = -1, reachedZero = -1;
  while (frame < 60 * 10 && layer->getStageLabel() && text(layer->getStageLabel()) == "1") {
    // Timing starts at the first change of the text, which leaves out the pause before the
    // countdown. Both marks are frame numbers and are set once, so later frames cannot move them.
    if (firstChange < 0 && bonus->getString() != "BONUS 2000 ") firstChange = frame;
    if (reachedZero < 0 && bonus->getString() == "BONUS 0 ") reachedZero = frame;
    if (reachedZero < 0) {
      EXPECT_GE(layer->getScoreLabel()->getCurrentShowScore(), 0);
    }
    frames(1);
    ++frame;
  }
  bonus->release();
  ASSERT_GE(firstChange, 0);
  ASSERT_GE(reachedZero, 0);
  // 4.0 s is 240 frames; the tolerance of 0.05 s allows three frames either way.
  EXPECT_NEAR((reachedZero - firstChange) / 60.0, 4.0, 0.05) << "2000 counts down in 4.0 s";
  EXPECT_EQ(text(layer->getStageLabel()), "2");
  EXPECT_EQ(text(layer->getTargetLabel()), "3000");
  EXPECT_EQ(layer->getScoreLabel()->getCurrentShowScore(), 2500) << "the display counted the bonus up";
  EXPECT_EQ(layer->getBonusLabel(), nullptr);
}

TEST_F(GameScene, TenOrMoreLeftoversCountDownToZeroOnceAndTheContinueQuestionNeedsFiveFish) {
  // The two cases lie on either side of the price: five fish are just enough to be asked, four
  // lead straight to game over.
  const struct {
    int fish;
    bool asked;
  } cases[] = {{5, true}, {4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("fish " + std::to_string(c.fish));
    user()->setMagicStarNumber(c.fish);
    GameLayer* layer = startGameWithBoard(kFailingBoard);
    ASSERT_TRUE(waitUnlocked());
    clearAt(0, 1);
    ASSERT_TRUE(runUntil([&] { return layer->getBonusLabel() != nullptr; }, 4));
    EXPECT_EQ(layer->getRemainLabel()->getString(), "18 CATS REMAINING ");
    EXPECT_TRUE(layer->getGameData()->getIsGameOver());
    EXPECT_EQ(user()->getCurrentGame(), nullptr) << "a failed stage drops the game in progress";
    EXPECT_EQ(layer->getGameData()->getScore(), 20);

    // Collects each text as it changes, starting with the one on show. A text that came back after
    // another had replaced it would be added again, so the comparison below also proves that zero
    // is reached only once.
    std::vector<std::string> shown{layer->getBonusLabel()->getString()};
    int framesAfterZero = 0;
    while (layer->getBonusLabel()) {
      if (shown.back() != layer->getBonusLabel()->getString()) shown.push_back(layer->getBonusLabel()->getString());
      // Adds one for each frame that shows zero, until the layer drops the label. From 1.8 s to
      // 4.0 s that makes 2.2 s, about 132 frames.
      framesAfterZero += shown.back() == "BONUS 0 ";
      frames(1);
    }
    // The 10th cat shows 0 at 1.8 s, the run ends at 2.0 s and the decision follows 2.0 s later.
    EXPECT_NEAR(framesAfterZero / 60.0, 2.2, 0.05);
    // After k cats the bonus is 2000 - 20 x k x k: 1980 after one, 1920 after two, 380 after nine
    // and 0 after ten. The other eight of the 18 cats change nothing more.
    EXPECT_EQ(shown, (std::vector<std::string>{"BONUS 2000 ", "BONUS 1980 ", "BONUS 1920 ", "BONUS 1820 ",
                                               "BONUS 1680 ", "BONUS 1500 ", "BONUS 1280 ", "BONUS 1020 ", "BONUS 720 ",
                                               "BONUS 380 ", "BONUS 0 "}));
    frames(1);
    if (c.asked) {
      ASSERT_NE(layer->getAlertLayer(), nullptr);
      EXPECT_EQ(layer->getAlertLayer()->getTag(), kAlertTagContinue);
      EXPECT_EQ(layer->getAlertLayer()->getParent(), layer);
      EXPECT_EQ(childShowingFrame(layer, "Game/GameOver_En.png"), nullptr);
    } else {
      EXPECT_EQ(layer->getAlertLayer(), nullptr);
      EXPECT_NE(childShowingFrame(layer, "Game/GameOver_En.png"), nullptr);
      EXPECT_EQ(effectCount("EffectGameOver.wav"), 1);
      EXPECT_TRUE(runUntil(mainMenuRuns, 6)) << "game over returns to the main menu";
    }
  }
}

TEST_F(GameScene, ContinuingPaysFiveFishAndReplaysTheStageFromItsStartingScore) {
  user()->setMagicStarNumber(5);
  // The stage begins at 1200 and stands at 1500, so clearing the pair brings 1520. The two
  // different numbers show that the replay returns to the stage's start and not to the score
  // before the last move.
  GameLayer* layer = startStageAboutToFail();
  ASSERT_TRUE(waitUnlocked());
  StarLayer* failedBoard = layer->getStarLayer();
  failedBoard->retain();  // so that the new board cannot take its address
  clearAt(0, 1);
  ASSERT_TRUE(runUntil([&] { return layer->getAlertLayer() != nullptr; }, 8));
  advance(0.6f);  // the dialog's fade-in
  tap(doneButton());
  EXPECT_EQ(user()->getMagicStarNumber(), 0);
  // The failure had dropped the game from the user; paying has to put the same object back, or a
  // later quit would have no game in progress to save.
  EXPECT_EQ(user()->getCurrentGame(), layer->getGameData()) << "the game is in progress again";
  EXPECT_EQ(layer->getGameData()->getScore(), 1200);
  EXPECT_EQ(layer->getGameData()->getStage(), 2);
  EXPECT_FALSE(layer->getGameData()->getIsGameOver());
  EXPECT_NE(layer->getStarLayer(), failedBoard) << "a new board";
  EXPECT_EQ(failedBoard->getParent(), nullptr);
  failedBoard->release();
  EXPECT_EQ(layer->getScoreLabel()->getCurrentShowScore(), 1200);
  EXPECT_EQ(text(layer->getStageLabel()), "2");
  EXPECT_EQ(layer->getAlertLayer(), nullptr);
  EXPECT_TRUE(waitUnlocked()) << "the replayed stage starts again";
  // The replay starts on a full board of 10 x 10 cats, not on the two rows on which the stage was
  // lost.
  EXPECT_EQ(layer->getGameData()->remainStarNumber(), 100);
}

TEST_F(GameScene, BackKeyOnTheContinueQuestionWaitsForTheFadeThenAnswersCancel) {
  user()->setMagicStarNumber(5);
  GameLayer* layer = startGameWithBoard(kFailingBoard);
  ASSERT_TRUE(waitUnlocked());
  clearAt(0, 1);
  ASSERT_TRUE(runUntil([&] { return layer->getAlertLayer() != nullptr; }, 8));
  ZVAlertLayer* alert = layer->getAlertLayer();
  // Pressed as soon as the dialog exists, before its fade-in has run, so this press must be
  // swallowed and not kept for later.
  backKey();
  EXPECT_EQ(layer->getAlertLayer(), alert) << "ignored while the dialog fades in";
  EXPECT_FALSE(alert->getIsDismiss());
  advance(0.6f);
  backKey();
  EXPECT_EQ(layer->getAlertLayer(), nullptr);
  EXPECT_NE(childShowingFrame(layer, "Game/GameOver_En.png"), nullptr) << "cancel leads to game over";
  EXPECT_EQ(user()->getMagicStarNumber(), 5) << "nothing paid";
  backKey();  // a back key during the game-over banner changes nothing (the board is locked)
  EXPECT_FALSE(layer->getIsBackingToMainMenu());
  EXPECT_TRUE(runUntil(mainMenuRuns, 6));
  EXPECT_EQ(user()->getCurrentGame(), nullptr);
}

TEST_F(GameScene, QuitSavesTheGameAndContinuingRestoresItAlsoAfterARestart) {
  GameData* game = new GameData();
  GameLayer* layer = startGame(game);
  game->release();
  ASSERT_TRUE(waitUnlocked());
  // The quit button does nothing while the board is locked.
  scripted::Cell cell;
  ASSERT_TRUE(scripted::nextMove(*layer->getGameData(), scripted::Strategy::kLargest, &cell));
  clearAt(cell.x, cell.y);
  tap(worldCentre(quitButton(layer)));
  EXPECT_FALSE(layer->getIsBackingToMainMenu()) << "locked while the group clears";
  ASSERT_TRUE(waitUnlocked());
  // Differs from the 10 that SetUp gives, so that the value read back after the restart can only
  // be the one that was saved.
  user()->setMagicStarNumber(7);

  // The state is copied before quitting, because quitting makes the cats on screen burst; the
  // copies are what the model and the restored game are measured against.
  const std::string board = layer->getGameData()->boardText();
  const int score = layer->getGameData()->getScore(), stage = layer->getGameData()->getStage();
  const bool cleared = layer->getGameData()->getIsStageCleared();
  tap(worldCentre(quitButton(layer)));
  EXPECT_TRUE(layer->getIsBackingToMainMenu());
  EXPECT_EQ(effectCount("EffectButton.wav"), 1);
  // The first quit is already under way, so neither this tap nor the back key may start another
  // one; the effect count shows that by staying at 1.
  tap(worldCentre(quitButton(layer)));
  backKey();
  EXPECT_EQ(effectCount("EffectButton.wav"), 1) << "a second quit does nothing";
  EXPECT_EQ(layer->getGameData()->boardText(), board) << "the cats burst, the model keeps its board";
  ASSERT_TRUE(runUntil(mainMenuRuns, 4));

  // Continuing in the same process.
  ASSERT_NE(user()->getCurrentGame(), nullptr);
  layer = startGame(user()->getCurrentGame());
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getGameData()->boardText(), board);
  ASSERT_TRUE(waitUnlocked());

  // A restart: the records come back from the settings store.
  Director::shared().replaceScene(MainMenuLayer::scene(true));
  // Lets the menu take over before the records are deleted, so that no running game layer still
  // refers to them.
  frames(2);
  delete DataSource::sharedDataSource();
  // Has to come before the next call of user(), which builds the records anew from the store;
  // otherwise they could come from what the store held in memory and not from its file.
  SettingsStore::shared().reload();
  GameData* restored = user()->getCurrentGame();
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->boardText(), board);
  EXPECT_EQ(restored->getScore(), score);
  EXPECT_EQ(restored->getStage(), stage);
  EXPECT_EQ(restored->getIsStageCleared(), cleared);
  EXPECT_EQ(user()->getMagicStarNumber(), 7);
  layer = startGame(restored);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getScoreLabel()->getCurrentShowScore(), score);
  EXPECT_EQ(text(layer->getStageLabel()), std::to_string(stage));
  EXPECT_EQ(layer->getStageClearSprite() != nullptr, cleared);
  RefDictionary* sprites = layer->getStarLayer()->getStarSprites();
  // Equal counts together with the cell by cell check below mean one sprite for each cat, and none
  // left under a key outside the board.
  EXPECT_EQ(sprites->count(), static_cast<size_t>(restored->remainStarNumber()));
  for (int x = 0; x < 10; ++x) {
    for (int y = 0; y < 10; ++y) {
      StarData* data = restored->starDataWithPos(x, y);
      auto* sprite = dynamic_cast<StarSprite*>(sprites->objectForKey(StarData::keyStringFromPos(x, y)));
      // Both must be present or both absent: a cat without a sprite would be invisible, and a
      // sprite without a cat would stand on an empty cell.
      ASSERT_EQ(data != nullptr, sprite != nullptr) << x << "_" << y;
      if (data) {
        EXPECT_EQ(sprite->getStarData()->getStarValue(), data->getStarValue());
      }
    }
  }
}

TEST_F(GameScene, HeadsUpDisplayDropsBelowTheBannerOnceAndTheSoundToggleFollowsTheSetting) {
  const struct {
    bool ad;
    float adPixels;
    bool soundOn;
  } cases[] = {{false, 0, true}, {true, 50, false}, {true, 700, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("ad " + std::to_string(c.adPixels));
    DataSource::sharedDataSource()->setDidReceiveAd(c.ad);
    DataSource::sharedDataSource()->setAdHeight(c.adPixels);
    DataSource::sharedDataSource()->getAppSetting()->setIsSoundOn(c.soundOn);
    GameLayer* layer = startGameWithBoard(boardWithGroup(2));
    ASSERT_NE(layer, nullptr);
    // Index 0 of the toggle is the sound-on picture and index 1 the sound-off one.
    EXPECT_EQ(layer->getSoundToggle()->getSelectedIndex(), c.soundOn ? 0u : 1u);
    advance(1.0f);
    // The display may only drop until it meets the board, whose ten rows of 48 points take up the
    // lower 480. What is left of 800 after the board and the display's own height is the furthest
    // it can move.
    const float room = 800 - 48 * 10 - layer->getTopNode()->getContentSize().height;
    // Makes sure that the 50 pixel banner fits, so the second case tests the plain offset, down to
    // 750, and only the 700 pixel one tests the limit.
    ASSERT_GT(room, 50);
    const float expected = 800 - (c.ad ? std::min(c.adPixels, room) : 0);
    EXPECT_NEAR(layer->getTopNode()->getPositionY(), expected, 0.01);
    EXPECT_EQ(layer->getIsTopItemsMovedForAd(), c.ad);
    // A banner reported later moves the display once, and only if it has not moved for one yet.
    DataSource::sharedDataSource()->setDidReceiveAd(true);
    DataSource::sharedDataSource()->setAdHeight(30);
    NotificationCenter::shared().postNotification(kNotificationDidReceiveAd);
    advance(1.0f);
    // Without an earlier banner the display drops by 30 to 770; if it has already moved, it stays
    // where the first banner put it.
    EXPECT_NEAR(layer->getTopNode()->getPositionY(), c.ad ? expected : 770, 0.01);
  }
}

TEST_F(GameScene, SoundButtonAndMenuFollowTheBoardLock) {
  GameLayer* layer = startGameWithBoard(boardWithGroup(4));
  advance(1.0f);
  EXPECT_FALSE(layer->getMenu()->isEnabled()) << "disabled during the stage start";
  tap(worldCentre(layer->getSoundToggle()));
  EXPECT_TRUE(DataSource::sharedDataSource()->getAppSetting()->getIsSoundOn()) << "the locked menu ignores taps";
  ASSERT_TRUE(waitUnlocked());
  EXPECT_TRUE(layer->getMenu()->isEnabled());
  tap(worldCentre(layer->getSoundToggle()));
  EXPECT_FALSE(DataSource::sharedDataSource()->getAppSetting()->getIsSoundOn());
  EXPECT_EQ(audio().currentMusic(), "");
  tap(worldCentre(layer->getSoundToggle()));
  EXPECT_TRUE(DataSource::sharedDataSource()->getAppSetting()->getIsSoundOn());
  EXPECT_NE(audio().currentMusic(), "");
  clearAt(0, 0);
  EXPECT_FALSE(layer->getMenu()->isEnabled()) << "disabled while the group clears";
}

TEST_F(GameScene, NoMixOfTapsBackKeysAndMinimisingLeavesTheFlowStuck) {
  // A fixed seed gives the same numbers on each run, so a round that gets stuck can be repeated.
  std::mt19937 random(20261222);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Round 1 plays the failing board with just enough fish for the continue question, so the
    // random input also meets the dialog; the other rounds start from a new game.
    user()->setMagicStarNumber(round == 1 ? 5 : 10);
    GameData* game = new GameData();
    if (round == 1) fillBoard(game, kFailingBoard);
    startGame(game);
    game->release();
    for (int step = 0; step < 60 * 20; ++step) {
      // Of 100 values, 12 tap somewhere on the screen, one presses the back key, one minimises and
      // resumes, and the other 86 just let a frame pass, which gives the animations time to run
      // between inputs.
      const int dice = static_cast<int>(random() % 100);
      if (dice < 12) {
        tap(Point(static_cast<float>(random() % 480), static_cast<float>(random() % 800)));
      } else if (dice == 12) {
        backKey();
      } else if (dice == 13) {
        fizzlet_pause();
        fizzlet_resume();
        frames(1);
      } else {
        frames(1);
      }
    }
    // Left alone, the game either waits for the player, asks its question, or is back at the menu.
    const bool settled = runUntil(
        [] {
          GameLayer* layer = gameLayer();
          return mainMenuRuns() || boardUnlocked() || (layer && layer->getAlertLayer());
        },
        20);
    EXPECT_TRUE(settled);
    if (GameLayer* layer = gameLayer()) {
      // Holds whichever state the round ended in: the menu and the board are locked and unlocked
      // together.
      EXPECT_EQ(layer->getMenu()->isEnabled(), boardUnlocked());
    }
  }
}

TEST_F(GameScene, MagicStarPickerRecoloursACatForOneFishAndMovesWithALateBanner) {
  GameLayer* layer = startGameWithBoard(kFailingBoard);
  ASSERT_TRUE(waitUnlocked());
  // The board has only two rows, so (9, 0) holds a cat and (5, 8) is empty.
  const struct {
    int x, y;
    bool onACat;
  } cases[] = {{9, 0, true}, {5, 8, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("cell " + std::to_string(c.x) + "_" + std::to_string(c.y));
    // Read anew in each case, because the first one spends a fish.
    const int fish = user()->getMagicStarNumber();
    tap(worldCentre(layer->getMagicStarItem()));
    MagicStarLayer* picker = layer->getMagicStarLayer();
    ASSERT_NE(picker, nullptr);
    picker->retain();  // kept to see that it left
    advance(0.4f);
    EXPECT_NEAR(picker->getPositionY(), 800 - picker->getContentSize().height, 0.01) << "hangs under the top edge";
    tap(worldCentre(picker->getMenu()->getChildByTag(5)));
    ASSERT_NE(picker->getSelectedItem(), nullptr);
    tapCell(c.x, c.y);
    if (c.onACat) {
      EXPECT_EQ(user()->getMagicStarNumber(), fish - 1);
      EXPECT_EQ(layer->getGameData()->starDataWithPos(c.x, c.y)->getStarValue(), kStarValue5);
      // The layer keeps its pointer while the picker is still leaving the screen; 0.4 s later both
      // the pointer and the parent must be gone.
      EXPECT_EQ(layer->getMagicStarLayer(), picker) << "cleared when the picker reports that it is gone";
    } else {
      EXPECT_EQ(user()->getMagicStarNumber(), fish) << "an empty cell costs nothing";
      EXPECT_EQ(layer->getMagicStarLayer(), nullptr);
    }
    advance(0.4f);
    EXPECT_EQ(layer->getMagicStarLayer(), nullptr);
    EXPECT_EQ(picker->getParent(), nullptr);
    picker->release();
  }

  // A banner while the picker is open moves the display and the picker down by the same offset.
  tap(worldCentre(layer->getMagicStarItem()));
  MagicStarLayer* picker = layer->getMagicStarLayer();
  ASSERT_NE(picker, nullptr);
  advance(0.4f);
  DataSource::sharedDataSource()->setDidReceiveAd(true);
  DataSource::sharedDataSource()->setAdHeight(40);
  NotificationCenter::shared().postNotification(kNotificationDidReceiveAd);
  advance(1.0f);
  // 800 - 40 = 760. The picker hangs by its full height from the same edge, so its position is
  // that height lower.
  EXPECT_NEAR(layer->getTopNode()->getPositionY(), 760, 0.01);
  EXPECT_NEAR(picker->getPositionY(), 760 - picker->getContentSize().height, 0.01);
}

TEST_F(GameScene, BackKeyClosesOnlyTheStorePromptOpenedFromThePicker) {
  GameLayer* layer = startGameWithBoard(boardWithGroup(4));
  ASSERT_TRUE(waitUnlocked());
  tap(worldCentre(layer->getMagicStarItem()));
  MagicStarLayer* picker = layer->getMagicStarLayer();
  ASSERT_NE(picker, nullptr);
  advance(0.4f);
  Node* shop = picker->getMenu()->getChildByTag(MagicStarLayer::kTagShop);
  // The picker's shop entry is looked up by tag and is not there in each build, so the test is
  // skipped, not failed, when it is absent.
  if (!shop) GTEST_SKIP() << "this channel offers free fish instead of the shop";
  tap(worldCentre(shop));
  ASSERT_NE(dynamic_cast<StoreAlertLayer*>(layer->getChildByTag(StoreAlertLayer::kTag)), nullptr);
  advance(1.0f);
  backKey();
  advance(1.0f);
  EXPECT_EQ(layer->getChildByTag(StoreAlertLayer::kTag), nullptr) << "the prompt closed";
  EXPECT_EQ(layer->getMagicStarLayer(), picker) << "the picker stays open";
  EXPECT_FALSE(layer->getIsBackingToMainMenu());
  // The picker is still open, which shows that it does not hold back the key; only the prompt did.
  backKey();
  EXPECT_TRUE(layer->getIsBackingToMainMenu()) << "with no prompt and no question the back key quits";
}

TEST_F(GameScene, StageStartTextsCrossTheScreenAndTheBoardUnlocksOnlyWhenEveryCatHasLanded) {
  GameLayer* layer = startGameWithBoard(boardWithGroup(4));
  // Searches afresh on each call instead of keeping the pointer, since the label removes itself
  // after its flight; null then means that it has gone. The trailing space is part of the text.
  auto stageText = [&]() -> Label* {
    for (Node* child : layer->getChildren()) {
      auto* label = dynamic_cast<Label*>(child);
      if (label && label->getString() == "STAGE 1 ") return label;
    }
    return nullptr;
  };
  Label* text = stageText();
  ASSERT_NE(text, nullptr);
  // The left edge is compared with 479, not 480, because startGame has already run a frame in
  // which the text may have moved a little.
  EXPECT_GT(text->getPositionX() - text->getContentSize().width / 2, 479) << "starts right of the screen";
  advance(0.8f);
  EXPECT_NEAR(text->getPositionX(), 240, 0.5) << "centred at 0.8 s";
  advance(2.3f);
  EXPECT_EQ(stageText(), nullptr) << "gone at 3.1 s";

  StarLayer* board = layer->getStarLayer();
  // A cat counts as landed when it has no running action and stands exactly on the position of its
  // cell, so neither a paused fall nor a cat resting slightly off its cell passes.
  auto allLanded = [&] {
    for (const auto& entry : board->getStarSprites()->entries()) {
      auto* sprite = dynamic_cast<StarSprite*>(entry.value);
      StarData* data = sprite->getStarData();
      if (sprite->numberOfRunningActions() > 0 ||
          sprite->getPosition() != board->positionWithPos(data->getPosX(), data->getPosY()))
        return false;
    }
    return true;
  };
  EXPECT_FALSE(allLanded()) << "the cats are still above the screen when the texts leave";
  ASSERT_TRUE(runUntil([&] { return !board->getIsLock(); }, 5));
  // runUntil tests its condition before each frame, so this looks at the very frame in which the
  // lock was released, with no extra frame for a late cat to land.
  EXPECT_TRUE(allLanded()) << "unlocked only after the fall";
  EXPECT_TRUE(layer->getMenu()->isEnabled());
}

TEST_F(GameScene, SceneWithoutACurrentGameStartsAFreshOneInsteadOfFailing) {
  GameLayer* layer = startGame(nullptr);
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(user()->getCurrentGame(), nullptr);
  // The fresh game must also be registered with the user, not just held by the layer, so that
  // there is a game in progress to save on quitting.
  EXPECT_EQ(layer->getGameData(), user()->getCurrentGame());
  EXPECT_EQ(layer->getGameData()->getStage(), 1);
  EXPECT_TRUE(waitUnlocked());
}

// A host that presents only changed frames draws nothing while the board waits for a touch or while the
// group's score pauses, and is asked for the next frame at once while the selection hops; once a move
// has settled, and under a dialog at rest, it is asked for none at all; the main menu's scenery asks
// for one every 1/6 s at most.
TEST_F(GameScene, FramesAreDrawnOnlyWhileSomethingOnScreenChanges) {
  // The delay is in milliseconds: -1 asks for no frame at all, 17 is one frame at 60 per second
  // rounded up, and 167 is 1/6 s rounded up.
  const auto delay = [] { return fizzlet_next_frame_delay(); };
  const auto drawnIn = [](float seconds) {
    int drawn = 0;
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
      frames(1);
      drawn += Director::shared().wasFrameDrawn() ? 1 : 0;
    }
    return drawn;
  };
  // This is a setting of the shared Director that SetUp does not reset, so the test turns it off
  // again at its end for the tests that follow.
  Director::shared().setRedrawOnlyWhenChanged(true);
  startGameWithBoard(boardWithGroup(4));
  ASSERT_TRUE(waitUnlocked());
  advance(2.0f);  // the score has counted up, the stage banner is gone
  EXPECT_EQ(drawnIn(2.0f), 0) << "the waiting board";
  EXPECT_EQ(delay(), -1) << "the waiting board";

  tapCell(0, 0);  // selects the group: the cats hop
  EXPECT_EQ(delay(), 17);
  EXPECT_EQ(drawnIn(10 / 60.0f), 10) << "the hop and the group's score growing";
  // Ten frames have passed since the selection, so this stretch ends about 3.7 s after it, still
  // within the 4 s wait.
  EXPECT_EQ(drawnIn(3.5f), 0) << "the group's score waits 4 s before it fades";
  // The 120 frames counted here contain the end of the wait, the whole fade and some rest after
  // it, so only a lower limit is checked.
  EXPECT_GT(drawnIn(2.0f), 50) << "the fade";
  EXPECT_EQ(drawnIn(1.0f), 0);
  EXPECT_EQ(delay(), -1);

  clearAt(0, 0);  // a move: the group bursts, the cats above fall, the score counts up
  EXPECT_EQ(delay(), 17);
  advance(8.0f);  // everything the move started has settled
  EXPECT_EQ(delay(), -1) << "after the move";
  EXPECT_EQ(drawnIn(10.0f), 0) << "after the move";
  EXPECT_EQ(delay(), -1) << "and it stays so";

  // A failed stage: the dialog that offers to continue, at rest once it has faded in.
  GameLayer* failed = startGameWithBoard(kFailingBoard);
  ASSERT_TRUE(waitUnlocked());
  clearAt(0, 1);
  ASSERT_TRUE(runUntil([&] { return failed->getAlertLayer() != nullptr; }, 8));
  // Waits for the request itself to stop, so the fade's length need not be known here; the five
  // seconds after that prove that the dialog really stays still.
  ASSERT_TRUE(runUntil([&] { return delay() == -1; }, 3)) << "the dialog at rest";
  EXPECT_EQ(drawnIn(5.0f), 0) << "the dialog at rest";
  EXPECT_NE(failed->getAlertLayer(), nullptr);

  Director::shared().replaceScene(MainMenuLayer::scene());
  advance(3.0f);  // the items are shown; only the light and the clouds move
  // More than 17 means that the scenery does not ask for every frame, and at most 167 that it
  // keeps moving at its 1/6 s pace.
  EXPECT_GT(delay(), 17);
  EXPECT_LE(delay(), 167);
  Director::shared().setRedrawOnlyWhenChanged(false);
}
