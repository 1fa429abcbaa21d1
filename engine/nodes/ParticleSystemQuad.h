// A CPU-simulated particle emitter in gravity mode, drawn as one batch of textured quads.
// Particles live in a fixed array sized by totalParticles: nothing is allocated per frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Types.h"
#include "nodes/Node.h"
#include "render/Renderer.h"

namespace engine {

class RefDictionary;
class Texture2D;

class ParticleSystemQuad : public Node {
 public:
  // How emitted particles follow the emitter: Free (they stay where they were emitted in the world),
  // Relative (they follow the emitter's parent), Grouped (they follow the emitter itself).
  enum class PositionType { Free, Relative, Grouped };
  static constexpr float kDurationInfinity = -1;
  static constexpr float kEndSizeEqualToStart = -1;
  // Upper bound for totalParticles (larger requests are clamped, with a log line).
  static constexpr int kMaxParticles = 20000;

  ~ParticleSystemQuad() override;
  static ParticleSystemQuad* create(int totalParticles);
  // A particle property list, looked up through FileUtils; null (and a log line) when unreadable.
  static ParticleSystemQuad* createWithFile(const std::string& plistFile);

  bool init() override;
  bool initWithTotalParticles(int totalParticles);
  bool initWithFile(const std::string& plistFile);
  // directory: where textureFileName is looked up first (the property list's folder, or empty).
  bool initWithDictionary(const RefDictionary* dictionary, const std::string& directory);

  void update(float dt) override;
  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
  void onEnter() override;

  // Emission stops; live particles finish their lives.
  void stopSystem();
  // Removes every particle and starts emitting again from time 0.
  void resetSystem();
  bool isActive() const { return active_; }
  bool isFull() const { return count_ >= total_; }
  int getParticleCount() const { return count_; }

  int getTotalParticles() const { return total_; }
  void setTotalParticles(int totalParticles);
  float getDuration() const { return duration_; }
  void setDuration(float duration) { duration_ = duration; }
  float getEmissionRate() const { return emissionRate_; }
  // Per second; NaN and negative values become 0, +infinity fills the system at the next update.
  void setEmissionRate(float rate);
  bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
  void setAutoRemoveOnFinish(bool value) { autoRemoveOnFinish_ = value; }
  PositionType getPositionType() const { return positionType_; }
  void setPositionType(PositionType type) { positionType_ = type; }
  const BlendFunc& getBlendFunc() const { return blendFunc_; }
  void setBlendFunc(const BlendFunc& blend);
  Texture2D* getTexture() const { return texture_; }
  // Retained; null draws untextured quads.
  void setTexture(Texture2D* texture);
  // The emitter's own random generator, so that it never disturbs anyone else's sequence.
  void setRandomSeed(uint32_t seed);

  // Emission direction in degrees (counter-clockwise from +x) and its variance.
  float getAngle() const { return angle_; }
  void setAngle(float v) { angle_ = v; }
  float getAngleVar() const { return angleVar_; }
  void setAngleVar(float v) { angleVar_ = v; }
  const Point& getGravity() const { return gravity_; }
  void setGravity(const Point& v) { gravity_ = v; }
  float getSpeed() const { return speed_; }
  void setSpeed(float v) { speed_ = v; }
  float getSpeedVar() const { return speedVar_; }
  void setSpeedVar(float v) { speedVar_ = v; }
  float getRadialAccel() const { return radialAccel_; }
  void setRadialAccel(float v) { radialAccel_ = v; }
  float getRadialAccelVar() const { return radialAccelVar_; }
  void setRadialAccelVar(float v) { radialAccelVar_ = v; }
  float getTangentialAccel() const { return tangentialAccel_; }
  void setTangentialAccel(float v) { tangentialAccel_ = v; }
  float getTangentialAccelVar() const { return tangentialAccelVar_; }
  void setTangentialAccelVar(float v) { tangentialAccelVar_ = v; }
  float getLife() const { return life_; }
  void setLife(float v) { life_ = v; }
  float getLifeVar() const { return lifeVar_; }
  void setLifeVar(float v) { lifeVar_ = v; }
  float getStartSize() const { return startSize_; }
  void setStartSize(float v) { startSize_ = v; }
  float getStartSizeVar() const { return startSizeVar_; }
  void setStartSizeVar(float v) { startSizeVar_ = v; }
  float getEndSize() const { return endSize_; }
  void setEndSize(float v) { endSize_ = v; }
  float getEndSizeVar() const { return endSizeVar_; }
  void setEndSizeVar(float v) { endSizeVar_ = v; }
  float getStartSpin() const { return startSpin_; }
  void setStartSpin(float v) { startSpin_ = v; }
  float getStartSpinVar() const { return startSpinVar_; }
  void setStartSpinVar(float v) { startSpinVar_ = v; }
  float getEndSpin() const { return endSpin_; }
  void setEndSpin(float v) { endSpin_ = v; }
  float getEndSpinVar() const { return endSpinVar_; }
  void setEndSpinVar(float v) { endSpinVar_ = v; }
  const Color4F& getStartColor() const { return startColor_; }
  void setStartColor(const Color4F& v) { startColor_ = v; }
  const Color4F& getStartColorVar() const { return startColorVar_; }
  void setStartColorVar(const Color4F& v) { startColorVar_ = v; }
  const Color4F& getEndColor() const { return endColor_; }
  void setEndColor(const Color4F& v) { endColor_ = v; }
  const Color4F& getEndColorVar() const { return endColorVar_; }
  void setEndColorVar(const Color4F& v) { endColorVar_ = v; }
  // Emission area: particles start at ± posVar around the emitter.
  const Point& getPosVar() const { return posVar_; }
  void setPosVar(const Point& v) { posVar_ = v; }

 private:
  struct Particle {
    Point pos;       // relative to the emitter
    Point startPos;  // the reference point at emission (world or parent space, by position type)
    Point dir;
    Color4F color, deltaColor;
    float size, deltaSize;
    float rotation, deltaRotation;
    float timeToLive;
    float radialAccel, tangentialAccel;
  };

  void addParticle(const Point& reference);
  Point currentReference() const;
  // Uniform in [-1, 1].
  float random11();

  std::vector<Particle> particles_;
  std::vector<Quad> quads_;
  int total_ = 0;
  int count_ = 0;
  bool active_ = true;
  float elapsed_ = 0;
  float emitAccumulator_ = 0;
  uint32_t randomState_ = 0x9E3779B9u;

  float duration_ = kDurationInfinity;
  float emissionRate_ = 0;
  bool autoRemoveOnFinish_ = false;
  PositionType positionType_ = PositionType::Free;
  BlendFunc blendFunc_ = kBlendPremultiplied;
  Texture2D* texture_ = nullptr;

  float angle_ = 0, angleVar_ = 0;
  Point gravity_;
  float speed_ = 0, speedVar_ = 0;
  float radialAccel_ = 0, radialAccelVar_ = 0;
  float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
  float life_ = 0, lifeVar_ = 0;
  float startSize_ = 0, startSizeVar_ = 0;
  float endSize_ = kEndSizeEqualToStart, endSizeVar_ = 0;
  float startSpin_ = 0, startSpinVar_ = 0;
  float endSpin_ = 0, endSpinVar_ = 0;
  Color4F startColor_{1, 1, 1, 1}, startColorVar_{0, 0, 0, 0};
  Color4F endColor_{1, 1, 1, 1}, endColorVar_{0, 0, 0, 0};
  Point posVar_;
};

}  // namespace engine
