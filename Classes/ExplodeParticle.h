// The burst of a cat being cleared: 30 particles thrown upwards at once; the caller sets the texture.
#pragma once
#include "ResolutionHelper.h"
#include "nodes/ParticleSystemQuad.h"

class ExplodeParticle : public engine::ParticleSystemQuad {
 public:
  // Settings of the current profile.
  static ExplodeParticle* create();
  // Settings of the given profile.
  static ExplodeParticle* createForResolution(ResolutionType type);
  bool init() override;
  bool initForResolution(ResolutionType type);
};
