// The sparkle of a cat turned into another kind (or of a magic fish given): 300 particles at once.
#pragma once
#include "ResolutionHelper.h"
#include "nodes/ParticleSystemQuad.h"

class ReplaceParticle : public engine::ParticleSystemQuad {
 public:
  // Settings of the current profile, texture "Normal/Replace.png".
  static ReplaceParticle* create();
  static ReplaceParticle* createForResolution(ResolutionType type);
  bool init() override;
  bool initForResolution(ResolutionType type);
};
