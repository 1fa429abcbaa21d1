// Touch dispatch: priorities, claiming and swallowing, menus, standard handlers, changes mid-dispatch.
#include <gtest/gtest.h>

#include <functional>

#include "RuntimeFixture.h"
#include "core/Touch.h"
#include "core/TouchDispatcher.h"
#include "nodes/Layer.h"
#include "nodes/LayerColor.h"
#include "nodes/Menu.h"
#include "nodes/MenuItemSprite.h"

using namespace engine;
using runtime_test::RuntimeTest;

namespace {

// Claims (and swallows) every touch as a targeted handler at the given priority.
class Blocker : public Layer {
 public:
  static Blocker* create(int priority) {
    Blocker* b = createAutoreleased<Blocker>();
    // The priority is stored before touch is enabled, so registration reads the right value
    // whenever it takes place.
    b->priority = priority;
    b->setTouchEnabled(true);
    return b;
  }
  void registerWithTouchDispatcher() override {
    Director::shared().getTouchDispatcher()->addTargetedDelegate(this, priority, true);
  }
  bool touchBegan(Touch*) override {
    ++began;
    return true;
  }
  void touchEnded(Touch*) override { ++ended; }
  int priority = 0;
  int began = 0, ended = 0;
};

// A plain layer with the default standard registration.
class Listener : public Layer {
 public:
  static Listener* create() {
    Listener* l = createAutoreleased<Listener>();
    l->setTouchEnabled(true);
    return l;
  }
  // A standard handler gets the touches of a frame as a group, so it counts touches and not calls.
  void touchesBegan(const std::vector<Touch*>& touches) override { began += static_cast<int>(touches.size()); }
  void touchesEnded(const std::vector<Touch*>& touches) override { ended += static_cast<int>(touches.size()); }
  int began = 0, ended = 0;
};

// Sets up one 100x50 item in the middle of a 480x800 view, with red as its normal image and green
// as its pressed one. The fields are plain pointers to nodes that the running scene keeps alive.
class MenuTest : public RuntimeTest {
 public:
  void SetUp() override {
    RuntimeTest::SetUp();
    scene = runScene();
    normal = LayerColor::create(Color4B(255, 0, 0, 255), 100, 50);
    pressed = LayerColor::create(Color4B(0, 255, 0, 255), 100, 50);
    item = MenuItemSprite::create(normal, pressed, [this](RefObject* sender) {
      ++fired;
      // The item is read when the call-back runs, long after this assignment is done, so comparing
      // the sender with it is sound.
      EXPECT_EQ(sender, item);
    });
    menu = Menu::create(item);
    scene->addChild(menu);  // centred: the item covers x 190..290, y 375..425
  }
  Scene* scene = nullptr;
  LayerColor *normal = nullptr, *pressed = nullptr;
  MenuItemSprite* item = nullptr;
  Menu* menu = nullptr;
  int fired = 0;
};

}  // namespace

TEST_F(MenuTest, PressAndReleaseInsideFiresOnceAndShowsThePressedImageMeanwhile) {
  touchDown(1, 240, 400);
  frame();
  EXPECT_TRUE(item->isSelected());
  EXPECT_TRUE(pressed->isVisible());
  EXPECT_FALSE(normal->isVisible());
  EXPECT_EQ(fired, 0) << "nothing fires on press";
  // Pixel (250, 410) is design point (250, 390), still inside the item's 375..425, so the press
  // holds.
  touchMove(1, 250, 410);
  frame();
  touchUp(1, 250, 410);
  frame();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(item->isSelected());
  EXPECT_TRUE(normal->isVisible());
  // Further frames without input must not fire the item a second time.
  frames(3);
  EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, ReleasingOutsideTheItemDoesNotFire) {
  touchDown(1, 240, 400);
  frame();
  // This is design point (10, 790), far from the item. The menu keeps the touch it claimed, but
  // the release there selects nothing.
  touchMove(1, 10, 10);
  frame();
  EXPECT_FALSE(item->isSelected()) << "moving off the item unselects it";
  touchUp(1, 10, 10);
  frame();
  EXPECT_EQ(fired, 0);

  // Pressing outside and sliding in claims nothing either.
  touchDown(2, 10, 10);
  frame();
  touchMove(2, 240, 400);
  frame();
  touchUp(2, 240, 400);
  frame();
  EXPECT_EQ(fired, 0);
}

TEST_F(MenuTest, DisabledMenusAndItemsDoNothing) {
  menu->setEnabled(false);
  tap(240, 400);
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(item->isSelected());
  menu->setEnabled(true);
  // An enabled menu with a disabled item must also stay quiet. The last tap shows that both
  // switches can be turned back on.
  item->setEnabled(false);
  tap(240, 400);
  EXPECT_EQ(fired, 0);
  item->setEnabled(true);
  tap(240, 400);
  EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, ASwallowingHandlerWithALowerValueHidesTouchesFromTheMenu) {
  // Lower values are served first, and -300 comes ahead of the menu's own priority, while the -100
  // used further down comes after it.
  Blocker* blocker = Blocker::create(-300);
  scene->addChild(blocker);
  tap(240, 400);
  EXPECT_EQ(blocker->began, 1);
  EXPECT_EQ(blocker->ended, 1);
  EXPECT_EQ(fired, 0);

  // A handler served after the menu does not stop it.
  blocker->removeFromParent();
  Blocker* late = Blocker::create(-100);
  scene->addChild(late);
  tap(240, 400);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(late->began, 0) << "the menu swallowed the touch";
  tap(10, 10);
  EXPECT_EQ(late->began, 1) << "touches off the menu's items go on";

  // Raising the menu's priority value past the blocker's hands the touch to the blocker.
  menu->setHandlerPriority(0);
  tap(240, 400);
  // The count stays at 1 because the blocker at -100 now comes before the menu at 0 and swallows
  // the tap.
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(late->began, 2);
}

TEST_F(MenuTest, StandardHandlersGetOnlyTheTouchesNobodySwallowed) {
  Listener* listener = Listener::create();
  scene->addChild(listener);
  tap(240, 400);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(listener->began, 0);
  EXPECT_EQ(listener->ended, 0) << "the end of a swallowed touch goes only to its claimer";
  tap(10, 10);
  EXPECT_EQ(listener->began, 1);
  EXPECT_EQ(listener->ended, 1);

  // Turning touch off ends the registration, so the third tap leaves the count where it was.
  listener->setTouchEnabled(false);
  tap(10, 10);
  EXPECT_EQ(listener->began, 1);
}

TEST_F(MenuTest, ACallBackMayRemoveItsOwnMenu) {
  // Replaces the fixture's counting call-back, so this one has to count for itself. It removes the
  // menu while that menu's item is still handling the release, which must finish without using
  // anything already freed.
  item->setCallback([this](RefObject*) {
    ++fired;
    menu->removeFromParent();
  });
  tap(240, 400);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  // The removed menu no longer listens, so a tap at its old place does nothing.
  tap(240, 400);
  EXPECT_EQ(fired, 1);
}

namespace {
// A targeted handler whose answer each test can script. With no script it counts the touch and
// leaves it unclaimed.
class ScriptedTarget : public TargetedTouchDelegate {
 public:
  std::function<bool(Touch*)> onBegan;
  int began = 0;
  bool touchBegan(Touch* t) override {
    ++began;
    return onBegan ? onBegan(t) : false;
  }
};
}  // namespace

TEST_F(RuntimeTest, HandlersAddedOrRemovedDuringADispatchChangeOnlyLaterDispatches) {
  TouchDispatcher* dispatcher = Director::shared().getTouchDispatcher();
  // These handlers live on the stack while the shared dispatcher knows their addresses, so they
  // have to be removed before the test returns.
  ScriptedTarget first, added, removed;
  added.onBegan = [](Touch*) { return true; };
  first.onBegan = [&](Touch*) {
    // At -500 the new handler sorts ahead of the one now running, so a list changed in place could
    // skip or repeat entries.
    dispatcher->addTargetedDelegate(&added, -500, true);
    dispatcher->removeDelegate(&removed);
    return false;
  };
  dispatcher->addTargetedDelegate(&first, 0, false);
  dispatcher->addTargetedDelegate(&removed, 10, false);
  tap(10, 10);
  EXPECT_EQ(first.began, 1);
  // The new handler waits for the next touch, while the removal takes effect at once, even though
  // the removed handler at 10 was next in line.
  EXPECT_EQ(added.began, 0);
  EXPECT_EQ(removed.began, 0) << "a handler removed mid-dispatch hears nothing more";
  first.onBegan = nullptr;
  tap(10, 10);
  EXPECT_EQ(added.began, 1);
  EXPECT_EQ(first.began, 1) << "the new swallowing handler at -500 hides it";
  // Must come before the local handlers go out of scope, as the dispatcher outlives them.
  dispatcher->removeAllDelegates();
}

TEST_F(RuntimeTest, TouchesCarryDesignLocationsAndTheirHistory) {
  view()->setFrameSize(540, 960);  // letterboxed: scale 1.125, 30-pixel bars top and bottom
  TouchDispatcher* dispatcher = Director::shared().getTouchDispatcher();
  ScriptedTarget target;
  Point start, previous, location, inView;
  target.onBegan = [&](Touch* t) {
    start = t->getStartLocation();
    return true;
  };
  // Claims the touch when it begins, since only a handler that claimed it is sent the moves. The
  // move function must be set before the first move arrives, because calling an empty one throws.
  struct Mover : TargetedTouchDelegate {
    std::function<void(Touch*)> moved;
    void touchMoved(Touch* t) override { moved(t); }
    bool touchBegan(Touch*) override { return true; }
  } mover;
  mover.moved = [&](Touch* t) {
    previous = t->getPreviousLocation();
    location = t->getLocation();
    inView = t->getLocationInView();
  };
  // Neither handler swallows, so the one at 1 still sees a touch that the one at 0 has claimed.
  dispatcher->addTargetedDelegate(&target, 0, false);
  dispatcher->addTargetedDelegate(&mover, 1, false);
  touchDown(3, 270, 930);  // bottom bar edge: design y 0
  frame();
  touchMove(3, 540, 30);  // top-right corner of the design area
  frame();
  // The scale is the smaller of 540 / 480 = 1.125 and 960 / 800 = 1.2. The design area is then 900
  // pixels high, leaving 60 for two bars. So x is 270 / 1.125 = 240, and y is 800 - (930 - 30) /
  // 1.125 = 0.
  EXPECT_NEAR(start.x, 240, 1e-3);
  EXPECT_NEAR(start.y, 0, 1e-3);
  // At the move, the previous location is still the point where the finger went down.
  EXPECT_NEAR(previous.y, 0, 1e-3);
  EXPECT_NEAR(location.x, 480, 1e-3);
  EXPECT_NEAR(location.y, 800, 1e-3);
  // The location in the view stays in raw pixels from the top left, with neither scale nor flip
  // applied.
  EXPECT_FLOAT_EQ(inView.x, 540);
  EXPECT_FLOAT_EQ(inView.y, 30);
  touchUp(3, 540, 30);
  frame();
  dispatcher->removeAllDelegates();
}

TEST_F(MenuTest, FingersOfOneFrameAreSplitBetweenTheMenuAndTheStandardHandlers) {
  Listener* listener = Listener::create();
  scene->addChild(listener);
  const int ids[] = {4, 5};
  // Finger 4 lands on the item at its centre, and finger 5 lands near the top left corner, off the
  // item.
  const float xs[] = {240, 20}, ys[] = {400, 30};
  view()->handleTouchesBegin(2, ids, xs, ys);
  view()->handleTouchesBegin(1, ids, xs, ys);  // a repeated "down" for finger 4 is ignored
  frame();
  EXPECT_TRUE(item->isSelected());
  EXPECT_EQ(listener->began, 1) << "only the finger the menu did not claim";
  view()->handleTouchesEnd(2, ids, xs, ys);
  const int unknown = 9;
  // It reuses the first pair of coordinates, which lie on the item, so a dispatcher that let
  // unknown fingers through could disturb the counts below.
  view()->handleTouchesEnd(1, &unknown, xs, ys);  // a finger never seen going down
  frame();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(listener->ended, 1);
}
