// Burst settings per profile (type 0 / types 1-2 / type 3).
#include "ExplodeParticle.h"

using namespace engine;

ExplodeParticle* ExplodeParticle::create() {
  return createAutoreleased<ExplodeParticle>();
}

ExplodeParticle* ExplodeParticle::createForResolution(ResolutionType type) {
  return createInitialised<ExplodeParticle>(&ExplodeParticle::initForResolution, type);
}

// The current profile is looked up here, so create() and createForResolution() end in the same
// settings code.
bool ExplodeParticle::init() {
  return initForResolution(ResolutionHelper::sharedResolutionHelper()->getCurrentResolutionType());
}

bool ExplodeParticle::initForResolution(ResolutionType t) {
  const int total = 30;
  // The total is both the particle capacity and the numerator of the emission rate below.
  if (!initWithTotalParticles(total)) return false;
  setDuration(0.03f);
  setBlendFunc(BlendFunc{blend::kOne, blend::kOneMinusSrcAlpha});
  setAngle(90);
  setAngleVar(90);
  setGravity(Point(0, ResolutionHelper::valueFor(t, -1000, -800, -1600)));
  setSpeed(ResolutionHelper::valueFor(t, 500, 350, 800));
  setSpeedVar(ResolutionHelper::valueFor(t, 300, 200, 400));
  // Must be set before the emission rate, which divides by it, and must stay above zero: 30 /
  // 0.001 asks for about 30000 particles a second, so one frame of 1/60 s asks for some 500, far
  // beyond the 30 there are.
  setLife(0.001f);
  setLifeVar(2.0f);
  setStartSize(ResolutionHelper::valueFor(t, 24, 18, 40));
  setEndSize(0);
  setEndSizeVar(0);
  setStartColor(Color4F(1, 1, 1, 1));
  setStartColorVar(Color4F(0, 0, 0, 0));
  setEndColor(Color4F(1, 1, 1, 1));
  setEndColorVar(Color4F(0, 0, 0, 0));
  // Every particle leaves at the first update.
  setEmissionRate(total / getLife());
  return true;
}
