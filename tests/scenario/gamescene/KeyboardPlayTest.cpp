// Keyboard play on the game scene: the cursor's presses are the touches a finger would make (same
// score, board and sounds), Tab and Enter work the buttons and the picker, and the pointer's hover lights
// a button and hides the keyboard's marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardCursor.h"
#include "GameSceneFixture.h"
#include "MagicStarLayer.h"
#include "core/KeyNavigator.h"
#include "nodes/Menu.h"
#include "nodes/MenuItem.h"

using namespace engine;
using namespace gamescene_test;

namespace {

// Two groups of two, a group of three and a larger group; several cells of each kind elsewhere.
const std::vector<std::string> kBoard = {
    "1123451234", "2345123451", "3451234512", "4512345123", "5123451234",
    "1234512345", "2345123451", "3455534512", "4512345123", "1123451244",
};
// Cells (column, row from the bottom) whose groups the player clears, in order.
const std::vector<std::pair<int, int>> kMoves = {{0, 0}, {8, 0}, {2, 2}, {0, 9}};

std::string boardText(GameData* game) {
  std::string s;
  for (int x = 0; x < GameData::kBoardSize; ++x)
    for (int y = 0; y < GameData::kBoardSize; ++y) {
      StarData* star = game->starDataWithPos(x, y);
      s += static_cast<char>('0' + (star ? star->getStarValue() : 0));
    }
  return s;
}

std::vector<std::string> effects() {
  std::vector<std::string> out;
  for (const auto& call : GameSceneFixture::audio().calls())
    if (call.op == "playEffect") out.push_back(call.file);
  return out;
}

void press(NavigationKey key) {
  KeyNavigator::shared().key(key);
  GameSceneFixture::frames(1);
}

// Walks the cursor to the cell with the arrows, then presses it.
void pressCell(int x, int y) {
  BoardCursor* cursor = GameSceneFixture::gameLayer()->getBoardCursor();
  if (!cursor->keyCursorShown()) press(NavigationKey::Down);  // the first arrow only shows it
  while (cursor->getColumn() < x) press(NavigationKey::Right);
  while (cursor->getColumn() > x) press(NavigationKey::Left);
  while (cursor->getRow() < y) press(NavigationKey::Up);
  while (cursor->getRow() > y) press(NavigationKey::Down);
  press(NavigationKey::Activate);
  GameSceneFixture::frames(1);
}

class KeyboardPlay : public GameSceneFixture {};

struct Outcome {
  int score;
  std::string board;
  std::vector<std::string> sounds;
};

}  // namespace

TEST_F(KeyboardPlay, KeyboardMakesTheSameTouchesAsAFinger) {
  Outcome results[2];
  for (int byKeys = 0; byKeys < 2; ++byKeys) {
    SCOPED_TRACE(byKeys ? "keys" : "touches");
    GameLayer* layer = startGameWithBoard(kBoard);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(waitUnlocked());
    audio().clear();
    for (const auto& move : kMoves) {
      if (byKeys) {
        pressCell(move.first, move.second);
        pressCell(move.first, move.second);
      } else {
        clearAt(move.first, move.second);
      }
      ASSERT_TRUE(waitUnlocked()) << "cell " << move.first << "_" << move.second;
    }
    results[byKeys] = {layer->getGameData()->getScore(), boardText(layer->getGameData()), effects()};
  }
  EXPECT_GT(results[0].score, 0);
  EXPECT_EQ(results[1].score, results[0].score);
  EXPECT_EQ(results[1].board, results[0].board);
  EXPECT_EQ(results[1].sounds, results[0].sounds);
}

TEST_F(KeyboardPlay, CursorShowsOnAKeyStaysOnTheBoardAndHidesWhenThePointerIsUsed) {
  GameLayer* layer = startGameWithBoard(kBoard);
  ASSERT_TRUE(waitUnlocked());
  BoardCursor* cursor = layer->getBoardCursor();
  ASSERT_NE(cursor, nullptr);
  EXPECT_FALSE(cursor->isVisible()) << "hidden until a key";
  press(NavigationKey::Left);
  EXPECT_TRUE(cursor->isVisible());
  EXPECT_EQ(cursor->getColumn(), 4) << "the first key shows it where it was";
  for (int i = 0; i < 12; ++i) press(NavigationKey::Left);
  for (int i = 0; i < 12; ++i) press(NavigationKey::Up);
  EXPECT_EQ(cursor->getColumn(), 0);
  EXPECT_EQ(cursor->getRow(), 9) << "it stays on the board";
  KeyNavigator::shared().pointerMoved(10, 10);
  EXPECT_FALSE(cursor->isVisible()) << "the mouse hides it";
  press(NavigationKey::Right);
  EXPECT_TRUE(cursor->isVisible()) << "and a key brings it back";
  EXPECT_EQ(cursor->getColumn(), 0) << "unmoved by the key that brought it back";
}

TEST_F(KeyboardPlay, TabAndEnterWorkTheButtonsAndThePickerAsTouchesWould) {
  GameLayer* layer = startGameWithBoard(kBoard);
  ASSERT_TRUE(waitUnlocked());
  // Tab goes over the display's buttons, top row first, then back to the board.
  Menu* hud = layer->getMenu();
  const std::vector<MenuItem*> order = hud->focusableItems();
  ASSERT_EQ(order.size(), 3u);
  for (MenuItem* expected : order) {
    press(NavigationKey::Next);
    EXPECT_EQ(hud->getFocusedItem(), expected);
    EXPECT_TRUE(expected->isFocused());
  }
  press(NavigationKey::Next);
  EXPECT_EQ(hud->getFocusedItem(), nullptr);
  EXPECT_TRUE(layer->getBoardCursor()->keyCursorShown()) << "after the last button comes the board";

  // The magic-star button by keys opens the picker; its colours take the focus; one is picked.
  while (hud->getFocusedItem() != layer->getMagicStarItem()) press(NavigationKey::Next);
  press(NavigationKey::Activate);
  MagicStarLayer* picker = layer->getMagicStarLayer();
  ASSERT_NE(picker, nullptr) << "Enter pressed the magic-star button";
  advance(0.4f);
  EXPECT_EQ(KeyNavigator::shared().activeMenu(), picker->getMenu());
  press(NavigationKey::Next);
  EXPECT_EQ(hud->getFocusedItem(), nullptr) << "focus lives in the picker now";
  MenuItem* first = picker->getMenu()->getFocusedItem();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getTag(), 1) << "the first colour comes first: the colours and the shop make one row";
  press(NavigationKey::Activate);
  EXPECT_EQ(picker->getSelectedItem(), first) << "Enter picked the colour";

  // Past the picker's buttons lies the board: Enter there recolours the cat under the cursor.
  while (picker->getMenu()->getFocusedItem()) press(NavigationKey::Next);
  BoardCursor* cursor = layer->getBoardCursor();
  ASSERT_TRUE(cursor->keyCursorShown());
  while (cursor->getRow() > 0) press(NavigationKey::Down);
  const int fish = user()->getMagicStarNumber();
  press(NavigationKey::Activate);
  frames(1);
  EXPECT_EQ(user()->getMagicStarNumber(), fish - 1);
  EXPECT_EQ(layer->getGameData()->starDataWithPos(cursor->getColumn(), 0)->getStarValue(), first->getTag());
}

TEST_F(KeyboardPlay, HoverLightsTheButtonUnderThePointer) {
  GameLayer* layer = startGameWithBoard(kBoard);
  ASSERT_TRUE(waitUnlocked());
  MenuItem* star = layer->getMagicStarItem();
  const Size size = star->getContentSize();
  const Point centre = star->convertToWorldSpace(Point(size.width / 2, size.height / 2));
  KeyNavigator::shared().pointerMoved(centre.x, 800 - centre.y);
  EXPECT_TRUE(star->isHovered());
  EXPECT_EQ(layer->getMenu()->getHoveredItem(), star);
  KeyNavigator::shared().pointerMoved(240, 700);
  EXPECT_FALSE(star->isHovered()) << "off the button, the light goes";
  EXPECT_EQ(layer->getGameData()->getScore(), 0) << "hovering presses nothing";
}

TEST_F(KeyboardPlay, TheContinueQuestionTakesTheFocusAndEnterAnswersIt) {
  user()->setMagicStarNumber(5);
  GameLayer* layer = startStageAboutToFail();
  ASSERT_TRUE(waitUnlocked());
  pressCell(0, 1);
  pressCell(0, 1);
  ASSERT_TRUE(runUntil([&] { return layer->getAlertLayer() != nullptr; }, 8));
  advance(0.6f);  // the dialog's fade-in
  Menu* dialog = KeyNavigator::shared().activeMenu();
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(dialog, layer->getMenu()) << "the dialog's buttons, not the display's";
  EXPECT_FALSE(layer->getBoardCursor()->keyCursorAvailable()) << "the board is covered";
  press(NavigationKey::Right);  // from nothing: the first button (cancel, on the left)
  ASSERT_NE(dialog->getFocusedItem(), nullptr);
  EXPECT_EQ(dialog->getFocusedItem()->getTag(), 0);
  press(NavigationKey::Right);
  EXPECT_EQ(dialog->getFocusedItem()->getTag(), 1) << "then done, to its right";
  press(NavigationKey::Activate);
  frames(1);
  EXPECT_EQ(user()->getMagicStarNumber(), 0) << "done: five fish paid";
  EXPECT_EQ(layer->getGameData()->getScore(), 1200) << "and the stage replays from its start";
}

// The cursor goes with the board: when the stage ends (its texts show, its cats go) it hides by itself,
// and the next stage's board brings it back for the keyboard player.
TEST_F(KeyboardPlay, CursorHidesWhileTheStageEndsAndComesBackWithTheNextBoard) {
  GameLayer* layer = startGameWithBoard({"1111111111", "1111111111"});
  ASSERT_TRUE(waitUnlocked());
  BoardCursor* cursor = layer->getBoardCursor();
  pressCell(3, 1);
  pressCell(3, 1);  // the whole board, 2000 points: the stage is won and ends
  ASSERT_TRUE(runUntil([&] { return layer->getBonusLabel() != nullptr; }, 8)) << "the stage's end";
  frames(1);
  EXPECT_FALSE(cursor->keyCursorShown()) << "no cursor over a board that is gone";
  EXPECT_FALSE(cursor->isVisible());
  ASSERT_TRUE(runUntil([&] { return layer->getGameData()->getStage() == 2 && !layer->getBonusLabel(); }, 12));
  frames(1);
  EXPECT_TRUE(cursor->keyCursorShown()) << "the next board brings the cursor back";
  EXPECT_TRUE(cursor->isVisible());
}
