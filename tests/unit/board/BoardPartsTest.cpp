// The board's building blocks: fall, rise and horizontal-move actions, burst settings per profile,
// boxed numbers and the records handed to the scene.
#include <gtest/gtest.h>

#include <cmath>

#include "EliminateRowsAndNumber.h"
#include "ExplodeParticle.h"
#include "FreeFallAction.h"
#include "MoveX.h"
#include "NumberFloat.h"
#include "NumberInt.h"
#include "ReplaceParticle.h"
#include "SlowFallActionY.h"
#include "StarEliminateParam.h"
#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/RefArray.h"
#include "core/Director.h"
#include "nodes/Node.h"

using namespace engine;

namespace {

// Pins down the timing, end points and settings of the board's actions, particle bursts, boxed
// numbers and records. Actions run on a bare node through the Director's action manager, which the
// tests step by hand with this fixed frame time, so results do not depend on the clock. Expected
// durations follow from the laws of uniform acceleration. The burst, number and record tests need
// no node; they work without the fixture and drain the autorelease pool themselves.
constexpr float kStep = 1.0f / 60.0f;

// The Director is shared, so it is reset on both sides of each test. The node is retained because
// create hands it to the autorelease pool, and a drain would otherwise free it.
class BoardParts : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::shared().reset();
    node = Node::create();
    node->retain();
  }
  void TearDown() override {
    // A test may end with an action still running on the node, so the Director is reset before the
    // node is given up.
    Director::shared().reset();
    node->release();
    AutoreleasePool::current().drain();
  }
  // Runs the action on the node through the action manager until it is done; returns the frames used.
  int run(Action* action, int maxFrames = 600) {
    ActionManager* manager = Director::shared().getActionManager();
    manager->addAction(action, node, false);
    int frames = 0;
    // The frame limit ends the loop for an action that never finishes. It raises no failure
    // itself; the caller notices through the node's position. The default 600 frames are 10
    // seconds.
    while (manager->numberOfRunningActionsInTarget(node) > 0 && frames < maxFrames) {
      manager->update(kStep);
      ++frames;
    }
    return frames;
  }
  Node* node = nullptr;
};

}  // namespace

TEST_F(BoardParts, FreeFallDurationsAndEnds) {
  struct Case {
    const char* name;
    Point start, end;
    float gravity;
    float duration, gravityUsed;
  };
  // Duration is the square root of 2 × distance / gravity: 480 points at 2400 give √0.4, about
  // 0.63 s. The direction and the sign of gravity do not matter. Gravity of zero or not a number
  // is replaced by 1, hence √(2 × 50 / 1) = 10 s in the last case. Without a vertical distance the
  // fall still lasts one frame, so the duration is never zero.
  const Case cases[] = {
      {"same height lasts one frame", {10, 300}, {40, 300}, 2400, 1.0f / 60, 2400},
      {"480 points at 2400", {0, 600}, {0, 120}, 2400, std::sqrt(0.4f), 2400},
      {"zero gravity and no distance", {5, 5}, {7, 5}, 0, 1.0f / 60, 1},
      {"negative gravity counts as its size", {0, 600}, {0, 120}, -2400, std::sqrt(0.4f), 2400},
      {"upwards", {0, 0}, {0, 480}, 2400, std::sqrt(0.4f), 2400},
      {"not a number", {0, 100}, {0, 50}, NAN, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreeFallAction* fall = FreeFallAction::create(c.start, c.end, c.gravity);
    ASSERT_NE(fall, nullptr);
    EXPECT_NEAR(fall->getDuration(), c.duration, 1e-5);
    EXPECT_EQ(fall->getGravity(), c.gravityUsed);
    EXPECT_EQ(fall->getEndPosition(), c.end);
    node->setPosition(c.start);
    // The 10 s case needs about 600 frames, right at the default limit, so a larger one is passed
    // to leave room for rounding.
    run(fall, 1000);
    // Compared exactly, x included: the last step must set the end point itself instead of a
    // computed height close to it.
    EXPECT_EQ(node->getPosition(), c.end) << "ends exactly on the end point";
  }
}

TEST_F(BoardParts, FreeFallStartsAtRestAndAcceleratesUniformly) {
  FreeFallAction* fall = FreeFallAction::create(Point(30, 600), Point(90, 120), 2400);
  node->setPosition(30, 600);
  Director::shared().getActionManager()->addAction(fall, node, false);
  // After 0.2 s: 2400 × 0.04 / 2 = 48 points down, and x untouched until the end.
  for (int i = 0; i < 12; ++i) Director::shared().getActionManager()->update(kStep);
  // The first update already counts as a full step. With 11 steps instead of 12 the drop would be
  // about 40 points, far outside the tolerance.
  EXPECT_NEAR(node->getPositionY(), 600 - 48, 0.05);
  EXPECT_EQ(node->getPositionX(), 30);
  EXPECT_EQ(FreeFallAction::create(Point(), Point(0, -10))->getGravity(), 2400) << "the 480x800 profile's gravity";
}

TEST_F(BoardParts, RiseDurationsAndHeights) {
  struct Case {
    float speed, acceleration;
    float duration, rise;
  };
  // The rise slows evenly to a stop: duration is speed / acceleration and height is speed² / (2 ×
  // acceleration). For 300 and 3000 that is 0.1 s and 90000 / 6000 = 15 points. Signs are ignored,
  // so two negative values also rise by 15. A speed of zero lasts one frame and stays in place.
  const Case cases[] = {
      {300, 3000, 0.1f, 15}, {300, 2000, 0.15f, 22.5f}, {-300, -3000, 0.1f, 15}, {0, 3000, 1.0f / 60, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    SlowFallActionY* rise = SlowFallActionY::create(c.speed, c.acceleration, Point(20, 100));
    EXPECT_NEAR(rise->getDuration(), c.duration, 1e-6);
    EXPECT_NEAR(rise->getEndPosition().y, 100 + c.rise, 1e-4);
    EXPECT_EQ(rise->getEndPosition().x, 20);
    node->setPosition(20, 100);
    run(rise);
    EXPECT_NEAR(node->getPositionY(), 100 + c.rise, 1e-4);
  }
  EXPECT_NEAR(SlowFallActionY::create(300, Point())->getDuration(), 0.15f, 1e-6) << "acceleration 2000 by default";
}

// Two nodes make the same fall, one of them with a MoveX on top. Equal heights in each frame show
// that MoveX writes x alone and that the fall leaves x to it until its last step.
TEST_F(BoardParts, HorizontalMoveLeavesAVerticalFallIntact) {
  node->setPosition(200, 400);
  ActionManager* manager = Director::shared().getActionManager();
  // Just the x of this point may matter to the move; if MoveX also steered towards y = 40, the
  // node would leave the reference's height.
  Point end(100, 40);
  manager->addAction(FreeFallAction::create(Point(200, 400), Point(200, 40), 2400), node, false);
  manager->addAction(MoveX::create(0.3f, end), node, false);
  FreeFallAction* reference = FreeFallAction::create(Point(200, 400), Point(200, 40), 2400);
  // Not retained: the autorelease pool keeps this node until the fixture drains it.
  Node* alone = Node::create();
  alone->setPosition(200, 400);
  manager->addAction(reference, alone, false);
  // The fall of 360 points takes √0.3, about 0.55 s or 33 frames, so 60 frames see both actions to
  // their end.
  for (int i = 1; i <= 60; ++i) {
    manager->update(kStep);
    ASSERT_FLOAT_EQ(node->getPositionY(), alone->getPositionY()) << "frame " << i;
    // 18 frames of 1/60 s are the 0.3 s of the move, while the fall is still under way.
    if (i == 18) {
      EXPECT_EQ(node->getPositionX(), end.x) << "the move has reached its x";
    }
  }
  // The fall's last step places the node on the fall's own end point, both coordinates.
  EXPECT_EQ(node->getPosition(), Point(200, 40));
}

TEST(BoardBursts, SettingsPerProfile) {
  struct Profile {
    ResolutionType type;
    float gravity, speed, speedVar, size;
    float replaceSpeed, replaceSpeedVar, replaceSize;
  };
  // The middle two profiles share one set of values although their resolutions differ.
  const Profile profiles[] = {{kResolution480x800, -1000, 500, 300, 24, 300, 50, 18},
                              {kResolution320x480, -800, 350, 200, 18, 201, 45, 12},
                              {kResolution640x960, -800, 350, 200, 18, 201, 45, 12},
                              {kResolution720x1280, -1600, 800, 400, 40, 500, 100, 40}};
  for (const Profile& p : profiles) {
    SCOPED_TRACE(p.type);
    ExplodeParticle* burst = ExplodeParticle::createForResolution(p.type);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getTotalParticles(), 30);
    EXPECT_FLOAT_EQ(burst->getDuration(), 0.03f);
    EXPECT_EQ(burst->getAngle(), 90);
    EXPECT_EQ(burst->getAngleVar(), 90);
    EXPECT_EQ(burst->getGravity(), Point(0, p.gravity));
    EXPECT_EQ(burst->getSpeed(), p.speed);
    EXPECT_EQ(burst->getSpeedVar(), p.speedVar);
    EXPECT_FLOAT_EQ(burst->getLife(), 0.001f);
    EXPECT_EQ(burst->getLifeVar(), 2.0f);
    EXPECT_EQ(burst->getStartSize(), p.size);
    EXPECT_EQ(burst->getEndSize(), 0);
    // The rate is particles divided by life: 30 / 0.001 = 30000 per second. The tolerance covers
    // 0.001 not being exact as a float.
    EXPECT_NEAR(burst->getEmissionRate(), 30000, 1);
    EXPECT_EQ(burst->getBlendFunc(), (BlendFunc{blend::kOne, blend::kOneMinusSrcAlpha}));

    ReplaceParticle* sparkle = ReplaceParticle::createForResolution(p.type);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getTotalParticles(), 300);
    EXPECT_FLOAT_EQ(sparkle->getDuration(), -0.55f);
    EXPECT_EQ(sparkle->getAngle(), 360);
    EXPECT_EQ(sparkle->getAngleVar(), 360);
    EXPECT_EQ(sparkle->getGravity(), Point(0, 0));
    EXPECT_EQ(sparkle->getSpeed(), p.replaceSpeed);
    EXPECT_EQ(sparkle->getSpeedVar(), p.replaceSpeedVar);
    EXPECT_EQ(sparkle->getLife(), 0);
    EXPECT_FLOAT_EQ(sparkle->getLifeVar(), 0.58f);
    EXPECT_EQ(sparkle->getStartSize(), p.replaceSize);
    EXPECT_EQ(sparkle->getStartSizeVar(), p.replaceSize);
    EXPECT_EQ(sparkle->getEndSize(), p.replaceSize);
    EXPECT_FLOAT_EQ(sparkle->getEndColor().a, 0.3f);
    // A life of zero makes the rate 300 / 0, which is infinite in floating point, so code that
    // uses the rate must cope with infinity.
    EXPECT_TRUE(std::isinf(sparkle->getEmissionRate()));
  }
  AutoreleasePool::current().drain();
}

// At 30000 particles per second one frame has time for 500, far more than the 30 the burst holds,
// so the first update can emit them all.
TEST(BoardBursts, EveryParticleLeavesAtTheFirstUpdate) {
  ExplodeParticle* burst = ExplodeParticle::createForResolution(kResolution480x800);
  burst->update(kStep);
  EXPECT_TRUE(burst->isActive()) << "still within its 0.03 s";
  // Two frames are 0.033 s, just past the duration of 0.03 s.
  burst->update(kStep);
  EXPECT_FALSE(burst->isActive());
  ReplaceParticle* sparkle = ReplaceParticle::createForResolution(kResolution480x800);
  sparkle->update(kStep);
  EXPECT_FALSE(sparkle->isActive()) << "a negative duration stops at the first update";
  // The emitter has stopped, yet particles are alive: emission has to come before the duration
  // check within the same update.
  EXPECT_GT(sparkle->getParticleCount(), 0);
  AutoreleasePool::current().drain();
}

// The type counts as well as the value, in both directions: an int 3 and a float 3.0 differ.
// Floats are compared without tolerance, so 3.0001 is not 3, and null is equal to neither kind.
TEST(BoardNumbers, EqualOnlyToTheSameKindAndValue) {
  NumberInt* three = NumberInt::create(3);
  NumberFloat* threeF = NumberFloat::create(3.0f);
  EXPECT_TRUE(three->isEqual(NumberInt::create(3)));
  EXPECT_FALSE(three->isEqual(NumberInt::create(4)));
  EXPECT_FALSE(three->isEqual(threeF));
  EXPECT_FALSE(three->isEqual(nullptr));
  EXPECT_TRUE(threeF->isEqual(NumberFloat::create(3.0f)));
  EXPECT_FALSE(threeF->isEqual(NumberFloat::create(3.0001f)));
  EXPECT_FALSE(threeF->isEqual(three));
  EXPECT_FALSE(threeF->isEqual(nullptr));
  EXPECT_EQ(NumberInt().getIntValue(), 0);
  EXPECT_EQ(NumberFloat().getFloatValue(), 0);
  AutoreleasePool::current().drain();
}

TEST(BoardRecords, SettersRetainTheNewAndReleaseTheOld) {
  RefArray* a = RefArray::create();
  RefArray* b = RefArray::create();
  EliminateRowsAndNumber* record = EliminateRowsAndNumber::create(3, a, nullptr);
  // One reference belongs to the autorelease pool since create, the other to the record.
  EXPECT_EQ(a->getReferenceCount(), 2u);
  record->setRows(a);
  EXPECT_EQ(a->getReferenceCount(), 2u) << "the value already held changes nothing";
  record->setRows(b);
  // The record has let go of the old array, which now lives by the pool's reference alone; no
  // pointer to it may be used after the drain.
  EXPECT_EQ(a->getReferenceCount(), 1u);
  EXPECT_EQ(b->getReferenceCount(), 2u);
  EXPECT_EQ(record->getNumber(), 3);
  StarEliminateParam* param = StarEliminateParam::create(nullptr, 50);
  EXPECT_EQ(param->getNumber(), 50);
  EXPECT_EQ(param->getStarSprite(), nullptr);
  AutoreleasePool::current().drain();
}
