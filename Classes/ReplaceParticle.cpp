// Sparkle settings per profile (type 0 / types 1-2 / type 3).
#include "ReplaceParticle.h"

#include <limits>

#include "resources/TextureCache.h"

using namespace engine;

ReplaceParticle* ReplaceParticle::create() {
  return createAutoreleased<ReplaceParticle>();
}

ReplaceParticle* ReplaceParticle::createForResolution(ResolutionType type) {
  return createInitialised<ReplaceParticle>(&ReplaceParticle::initForResolution, type);
}

bool ReplaceParticle::init() {
  return initForResolution(ResolutionHelper::sharedResolutionHelper()->getCurrentResolutionType());
}

bool ReplaceParticle::initForResolution(ResolutionType t) {
  const int total = 300;
  if (!initWithTotalParticles(total)) return false;
  // Negative but not "infinite": the system stops at its first update, after emitting.
  setDuration(-0.55f);
  setAngle(360);
  setAngleVar(360);
  setSpeed(ResolutionHelper::valueFor(t, 300, 201, 500));
  setSpeedVar(ResolutionHelper::valueFor(t, 50, 45, 100));
  setLife(0);
  setLifeVar(0.58f);
  setStartSize(ResolutionHelper::valueFor(t, 18, 12, 40));
  setStartSizeVar(ResolutionHelper::valueFor(t, 18, 12, 40));
  setEndSize(ResolutionHelper::valueFor(t, 18, 12, 40));
  setStartColor(Color4F(1, 1, 1, 1));
  setStartColorVar(Color4F(0, 0, 0, 0));
  setEndColor(Color4F(1, 1, 1, 0.3f));
  setEndColorVar(Color4F(0, 0, 0, 0));
  // total / life with a life of 0: unbounded, so every particle leaves at the first update.
  setEmissionRate(std::numeric_limits<float>::infinity());
  setTexture(TextureCache::shared().addImage("Normal/Replace.png"));
  return true;
}
