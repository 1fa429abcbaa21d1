// Gravity-mode particle emitter: emission, simulation, property-list loading and batched drawing.
#include "nodes/ParticleSystemQuad.h"

#include <cmath>
#include <cstring>

#include "base/Base64.h"
#include "base/Log.h"
#include "base/RefBool.h"
#include "base/RefDictionary.h"
#include "base/RefDouble.h"
#include "base/RefFloat.h"
#include "base/RefInteger.h"
#include "base/RefString.h"
#include "core/Director.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "resources/PropertyList.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"
#include "resources/Zlib.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
// Embedded pictures larger than this once inflated are refused (a damaged or hostile file).
constexpr size_t kMaxEmbeddedImageBytes = 16u << 20;

float clamp01(float v) {
  return v < 0 ? 0.0f : (v > 1 ? 1.0f : v);
}

// Clamping first keeps the result within 0 to 255, and rounding to nearest turns 0.5 into 128.
uint8_t toByte(float v) {
  return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f));
}

// A number stored under key in any of the forms property lists use; fallback when absent or not a number.
float numberFor(const RefDictionary* dict, const char* key, float fallback) {
  RefObject* value = dict->objectForKey(key);
  float result = fallback;
  // A missing key gives a null pointer, which fails each cast and leaves the fallback in place.
  // Numbers and flags may also arrive as text, depending on the tool that wrote the list.
  if (auto* d = dynamic_cast<RefDouble*>(value)) {
    result = static_cast<float>(d->getValue());
  } else if (auto* f = dynamic_cast<RefFloat*>(value)) {
    result = f->getValue();
  } else if (auto* i = dynamic_cast<RefInteger*>(value)) {
    result = static_cast<float>(i->getValue());
  } else if (auto* b = dynamic_cast<RefBool*>(value)) {
    result = b->getValue() ? 1.0f : 0.0f;
  } else if (auto* s = dynamic_cast<RefString*>(value)) {
    result = s->floatValue();
  }
  // Infinity and NaN are replaced as well, since one such setting would spread through the
  // simulation.
  return std::isfinite(result) ? result : fallback;
}

std::string stringFor(const RefDictionary* dict, const char* key) {
  // A value of another type counts as absent and gives an empty string.
  auto* s = dynamic_cast<RefString*>(dict->objectForKey(key));
  return s ? s->getString() : std::string();
}

Color4F colorFor(const RefDictionary* dict, const std::string& prefix, const Color4F& fallback) {
  // Each channel falls back separately, so a list with just the red entry still gives a complete
  // colour.
  return Color4F(
      numberFor(dict, (prefix + "Red").c_str(), fallback.r), numberFor(dict, (prefix + "Green").c_str(), fallback.g),
      numberFor(dict, (prefix + "Blue").c_str(), fallback.b), numberFor(dict, (prefix + "Alpha").c_str(), fallback.a));
}

// The embedded picture's bytes; false when the text is not strict Base64 or holds nothing.
bool decodeBase64(const std::string& text, std::vector<unsigned char>* out) {
  // The buffer is sized for the largest possible result, then cut to the bytes written. It is
  // changed even when the function returns false.
  out->resize(base64DecodedCapacity(text.size()));
  size_t written = 0;
  const Base64Error error = base64Decode(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                         Base64Rule::kStrict, out->data(), &written);
  out->resize(written);
  return error == Base64Error::kNone && !out->empty();
}

}  // namespace

ParticleSystemQuad::~ParticleSystemQuad() {
  releaseAndClear(texture_);
}

ParticleSystemQuad* ParticleSystemQuad::create(int totalParticles) {
  return createInitialised<ParticleSystemQuad>(&ParticleSystemQuad::initWithTotalParticles, totalParticles);
}

ParticleSystemQuad* ParticleSystemQuad::createWithFile(const std::string& plistFile) {
  return createInitialised<ParticleSystemQuad>(&ParticleSystemQuad::initWithFile, plistFile);
}

bool ParticleSystemQuad::init() {
  return initWithTotalParticles(150);
}

bool ParticleSystemQuad::initWithTotalParticles(int totalParticles) {
  if (!Node::init()) return false;
  // Sizes the storage before anything can emit; the rate is left alone and must be set separately.
  setTotalParticles(totalParticles);
  active_ = true;
  elapsed_ = 0;
  emitAccumulator_ = 0;
  return true;
}

void ParticleSystemQuad::setTotalParticles(int totalParticles) {
  // Out-of-range counts are corrected rather than refused, so a bad request does not fail the
  // initialisation.
  if (totalParticles < 0) totalParticles = 0;
  if (totalParticles > kMaxParticles) {
    logWarning("ParticleSystemQuad: %d particles requested, limited to %d", totalParticles, kMaxParticles);
    totalParticles = kMaxParticles;
  }
  total_ = totalParticles;
  // Sized once here, never in a frame.
  if (particles_.size() < static_cast<size_t>(total_)) {
    particles_.resize(static_cast<size_t>(total_));
    quads_.resize(static_cast<size_t>(total_));
  }
  // Particles beyond a lowered total are dropped at once, keeping count_ within total_.
  if (count_ > total_) count_ = total_;
}

bool ParticleSystemQuad::initWithFile(const std::string& plistFile) {
  std::string fullPath = FileUtils::shared().fullPathForFilename(plistFile);
  RefDictionary* dict = fullPath.empty() ? nullptr : PropertyList::dictionaryWithContentsOfFile(fullPath);
  if (!dict) {
    logWarning("ParticleSystemQuad: cannot read the particle file %s", plistFile.c_str());
    return false;
  }
  // Keeps the directory with its slash, so "fx/fire.plist" gives "fx/" and a texture can be looked
  // for beside the list.
  size_t slash = plistFile.find_last_of('/');
  return initWithDictionary(dict, slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1));
}

bool ParticleSystemQuad::initWithDictionary(const RefDictionary* dict, const std::string& directory) {
  if (!dict) return false;
  float maxParticles = numberFor(dict, "maxParticles", 0);
  // The value is bounded while still a float, because converting one that does not fit an int is
  // undefined. The bound is one above the limit so that setTotalParticles still notices the excess
  // and logs it.
  if (!initWithTotalParticles(static_cast<int>(std::fmin(std::fmax(maxParticles, 0.0f), float(kMaxParticles) + 1)))) {
    return false;
  }
  if (numberFor(dict, "emitterType", 0) != 0) {
    // Loading goes on after the warning with the gravity settings.
    logWarning("ParticleSystemQuad: only the gravity emitter is supported; radius settings ignored");
  }
  // A list without a duration makes an emitter that runs until stopSystem is called.
  duration_ = numberFor(dict, "duration", kDurationInfinity);
  angle_ = numberFor(dict, "angle", 0);
  angleVar_ = numberFor(dict, "angleVariance", 0);
  gravity_ = Point(numberFor(dict, "gravityx", 0), numberFor(dict, "gravityy", 0));
  speed_ = numberFor(dict, "speed", 0);
  speedVar_ = numberFor(dict, "speedVariance", 0);
  radialAccel_ = numberFor(dict, "radialAcceleration", 0);
  radialAccelVar_ = numberFor(dict, "radialAccelVariance", 0);
  tangentialAccel_ = numberFor(dict, "tangentialAcceleration", 0);
  tangentialAccelVar_ = numberFor(dict, "tangentialAccelVariance", 0);
  life_ = numberFor(dict, "particleLifespan", 0);
  lifeVar_ = numberFor(dict, "particleLifespanVariance", 0);
  startSize_ = numberFor(dict, "startParticleSize", 0);
  startSizeVar_ = numberFor(dict, "startParticleSizeVariance", 0);
  // When the entry is missing, the marker value makes addParticle reuse the starting size, so
  // particles keep a constant size.
  endSize_ = numberFor(dict, "finishParticleSize", kEndSizeEqualToStart);
  endSizeVar_ = numberFor(dict, "finishParticleSizeVariance", 0);
  startSpin_ = numberFor(dict, "rotationStart", 0);
  startSpinVar_ = numberFor(dict, "rotationStartVariance", 0);
  endSpin_ = numberFor(dict, "rotationEnd", 0);
  endSpinVar_ = numberFor(dict, "rotationEndVariance", 0);
  startColor_ = colorFor(dict, "startColor", Color4F(1, 1, 1, 1));
  startColorVar_ = colorFor(dict, "startColorVariance", Color4F(0, 0, 0, 0));
  endColor_ = colorFor(dict, "finishColor", Color4F(1, 1, 1, 1));
  endColorVar_ = colorFor(dict, "finishColorVariance", Color4F(0, 0, 0, 0));
  posVar_ = Point(numberFor(dict, "sourcePositionVariancex", 0), numberFor(dict, "sourcePositionVariancey", 0));
  blendFunc_.src =
      static_cast<uint32_t>(numberFor(dict, "blendFuncSource", static_cast<float>(kBlendPremultiplied.src)));
  blendFunc_.dst =
      static_cast<uint32_t>(numberFor(dict, "blendFuncDestination", static_cast<float>(kBlendPremultiplied.dst)));
  // All particles alive at once when the system is full: total / life per second.
  setEmissionRate(life_ != 0 ? static_cast<float>(total_) / life_ : 0.0f);
  // Particles with no life cannot give a finite rate, so the emitter refills to the total in each
  // update. For an ordinary life, 150 particles living 3 seconds give 50 per second.
  if (life_ == 0 && total_ > 0) setEmissionRate(INFINITY);

  std::string textureName = stringFor(dict, "textureFileName");
  Texture2D* texture = nullptr;
  if (!textureName.empty()) {
    std::string local = directory + textureName;
    // A picture beside the list comes before one found by its bare name; an absolute name skips
    // the first attempt. Each name is resolved before it goes to the cache.
    if (!directory.empty() && textureName[0] != '/' && !FileUtils::shared().fullPathForFilename(local).empty()) {
      texture = TextureCache::shared().addImage(local);
    } else if (!FileUtils::shared().fullPathForFilename(textureName).empty()) {
      texture = TextureCache::shared().addImage(textureName);
    }
  }
  std::string embedded = stringFor(dict, "textureImageData");
  // The embedded picture is a fallback, used when no name is given or the named file did not yield
  // a texture.
  if (!texture && !embedded.empty()) {
    std::string key = textureName.empty() ? directory + "#embedded-particle" : textureName;
    // The cache is asked before decoding, so loading the same effect again does not repeat the
    // work.
    texture = TextureCache::shared().textureForKey(key);
    std::vector<unsigned char> raw, inflated;
    if (!texture && decodeBase64(embedded, &raw)) {
      const std::vector<unsigned char>* bytes = &raw;
      // The decoded bytes may be a compressed picture or the picture itself. A failed or oversized
      // inflation gives a null pointer, which skips the image step and leads to the warning below.
      if (Zlib::looksLikeGzipOrZlib(raw.data(), raw.size()))
        bytes =
            Zlib::inflateGzipOrZlib(raw.data(), raw.size(), kMaxEmbeddedImageBytes, &inflated) ? &inflated : nullptr;
      Image* image = bytes ? Image::createWithData(bytes->data(), bytes->size(), key) : nullptr;
      if (image) texture = TextureCache::shared().addImage(image, key);
    }
    if (!texture) logWarning("ParticleSystemQuad: the embedded particle picture cannot be decoded");
  }
  if (!texture && !textureName.empty()) {
    logWarning("ParticleSystemQuad: particle texture %s not found", textureName.c_str());
  }
  // A missing picture does not fail the load: the emitter is still initialised and texture_
  // becomes null.
  setTexture(texture);
  return true;
}

void ParticleSystemQuad::onEnter() {
  Node::onEnter();
  // Scheduled after the base call has marked the node as running; in the other order the update
  // would be registered as paused.
  scheduleUpdate();
}

void ParticleSystemQuad::setEmissionRate(float rate) {
  emissionRate_ = (rate > 0) ? rate : 0.0f;  // NaN fails the comparison
  // Fractions of a particle saved up at the old rate are dropped, so a change of rate starts from
  // zero.
  emitAccumulator_ = 0;
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
  assignRetained(texture_, texture);
}

void ParticleSystemQuad::setRandomSeed(uint32_t seed) {
  // Zero is replaced because xorshift maps zero to itself and would return the same number for
  // ever. An equal seed starts an equal sequence.
  randomState_ = seed ? seed : 0x9E3779B9u;
}

float ParticleSystemQuad::random11() {
  // xorshift32: small, fast, and independent of the C library's generators.
  uint32_t x = randomState_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  randomState_ = x;
  // The top 24 bits fit a float exactly and are scaled to the range from -1 up to but not
  // including 1. A shifted value of 12582912 gives 1.5 - 1 = 0.5.
  return static_cast<float>(x >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

void ParticleSystemQuad::stopSystem() {
  // Only emission ends here; update goes on moving the live particles until they die.
  active_ = false;
  elapsed_ = duration_;
  emitAccumulator_ = 0;
}

void ParticleSystemQuad::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitAccumulator_ = 0;
  // Live particles vanish at once; their slots are simply overwritten by new ones.
  count_ = 0;
}

Point ParticleSystemQuad::currentReference() const {
  // The point that draw measures emitter movement against: the node's origin in the world, its
  // position in the parent, or zero when particles move along with the node.
  switch (positionType_) {
    case PositionType::Free:
      return convertToWorldSpace(Point());
    case PositionType::Relative:
      return getPosition();
    case PositionType::Grouped:
      break;
  }
  return Point();
}

void ParticleSystemQuad::addParticle(const Point& reference) {
  // The caller must make sure that count_ is below total_. The slot may still hold a dead
  // particle's values, so the fields are set again below.
  Particle& p = particles_[static_cast<size_t>(count_++)];
  // Each variance spreads a setting to both sides: a life of 2 with a variance of 0.5 gives 1.5 up
  // to 2.5 seconds. A negative result becomes 0.
  p.timeToLive = std::fmax(0.0f, life_ + lifeVar_ * random11());
  p.pos = Point(posVar_.x * random11(), posVar_.y * random11());
  p.startPos = reference;

  Color4F start(
      clamp01(startColor_.r + startColorVar_.r * random11()), clamp01(startColor_.g + startColorVar_.g * random11()),
      clamp01(startColor_.b + startColorVar_.b * random11()), clamp01(startColor_.a + startColorVar_.a * random11()));
  Color4F end(clamp01(endColor_.r + endColorVar_.r * random11()), clamp01(endColor_.g + endColorVar_.g * random11()),
              clamp01(endColor_.b + endColorVar_.b * random11()), clamp01(endColor_.a + endColorVar_.a * random11()));
  float startSize = std::fmax(0.0f, startSize_ + startSizeVar_ * random11());
  float endSize = endSize_ == kEndSizeEqualToStart ? startSize : std::fmax(0.0f, endSize_ + endSizeVar_ * random11());
  float startSpin = startSpin_ + startSpinVar_ * random11();
  float endSpin = endSpin_ + endSpinVar_ * random11();
  // Changes per second; a particle with no life is removed in this same update and never drawn.
  float perSecond = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
  p.color = start;
  // Fixed rates carry each value from start to end over the life: alpha going from 1 to 0 in 2
  // seconds changes by -0.5 per second.
  p.deltaColor = Color4F((end.r - start.r) * perSecond, (end.g - start.g) * perSecond, (end.b - start.b) * perSecond,
                         (end.a - start.a) * perSecond);
  p.size = startSize;
  p.deltaSize = (endSize - startSize) * perSecond;
  p.rotation = startSpin;
  p.deltaRotation = (endSpin - startSpin) * perSecond;

  float direction = (angle_ + angleVar_ * random11()) * kDegreesToRadians;
  float speed = speed_ + speedVar_ * random11();
  // The angle runs counter-clockwise from the x axis, unlike the spin, so 90 degrees sends a
  // particle straight up.
  p.dir = Point(std::cos(direction) * speed, std::sin(direction) * speed);
  p.radialAccel = radialAccel_ + radialAccelVar_ * random11();
  p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * random11();
}

void ParticleSystemQuad::update(float dt) {
  // Written as a negation so that NaN is refused too, along with zero, negative and infinite
  // steps.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  if (active_) {
    // A full system saves up no further emission, so freed slots are not followed by a burst for
    // the time spent waiting.
    if (emissionRate_ > 0 && count_ < total_) {
      // Whole particles are emitted and the fraction is kept. At 50 per second and 60 frames, the
      // first frame reaches 0.83 and emits none; the second reaches 1.67, emits one and keeps
      // 0.67. With an infinite rate the sum stays infinite and the free slots end the loop.
      emitAccumulator_ += dt * emissionRate_;
      // Taken once, so particles born in the same step share one reference point.
      Point reference = currentReference();
      // The small tolerance lets rates that divide the frame rate emit on the frame they are due.
      while (count_ < total_ && emitAccumulator_ + 1e-4f >= 1.0f) {
        addParticle(reference);
        emitAccumulator_ -= 1.0f;
      }
    }
    elapsed_ += dt;
    // Checked after emission, so the step that passes the duration still emits in full.
    if (duration_ != kDurationInfinity && duration_ < elapsed_) stopSystem();
  }

  int i = 0;
  while (i < count_) {
    Particle& p = particles_[static_cast<size_t>(i)];
    p.timeToLive -= dt;
    if (p.timeToLive > 0) {
      Point radial;
      // At the emitter's origin there is no outward direction, and dividing by the zero length
      // would give NaN; the radial and tangential pulls are then zero.
      if (p.pos.x != 0 || p.pos.y != 0) {
        float length = p.pos.length();
        radial = Point(p.pos.x / length, p.pos.y / length);
      }
      // Must come before radial is scaled, as it needs the unit vector, here turned a quarter
      // counter-clockwise. At (3, 4) the length is 5, radial is (0.6, 0.8) and the tangential
      // direction is (-0.8, 0.6).
      Point tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
      radial = radial * p.radialAccel;
      Point acceleration = radial + tangential + gravity_;
      p.dir += acceleration * dt;
      // The position uses the velocity just updated, so the order of these two lines affects the
      // path.
      p.pos += p.dir * dt;
      p.color.r += p.deltaColor.r * dt;
      p.color.g += p.deltaColor.g * dt;
      p.color.b += p.deltaColor.b * dt;
      p.color.a += p.deltaColor.a * dt;
      p.size = std::fmax(0.0f, p.size + p.deltaSize * dt);
      p.rotation += p.deltaRotation * dt;
      ++i;
    } else {
      // Order does not matter for additive-looking bursts; swap-remove keeps the array dense.
      particles_[static_cast<size_t>(i)] = particles_[static_cast<size_t>(count_ - 1)];
      // The index stays put, because the particle moved into this slot has not been simulated in
      // this pass yet.
      --count_;
    }
  }

  if (count_ == 0 && !active_ && autoRemoveOnFinish_) {
    // Done explicitly because the removal below does nothing for a node without a parent, which
    // would otherwise go on being updated.
    unscheduleUpdate();
    // Kept alive to the end of the frame: the scheduler is still inside this call.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
  }
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  if (count_ == 0) return;
  // The same reference kind as at birth, but measured now, so the difference is how far the
  // emitter has moved since.
  Point reference = currentReference();
  float opacity = getDisplayedOpacity() / 255.0f;
  for (int i = 0; i < count_; ++i) {
    const Particle& p = particles_[static_cast<size_t>(i)];
    Point center = p.pos;
    // Cancels the emitter's movement so the particle stays behind: born with the node at x 100 and
    // drawn with it at 130, it shifts by -30. Grouped particles skip this and follow the node.
    if (positionType_ != PositionType::Grouped) center += p.startPos - reference;
    float half = p.size * 0.5f;
    // Spin is clockwise in degrees, like node rotation.
    float cs = 1, sn = 0;
    if (p.rotation != 0) {
      // Negated because the sine and cosine formulas turn counter-clockwise for positive angles.
      float r = -p.rotation * kDegreesToRadians;
      cs = std::cos(r);
      sn = std::sin(r);
    }
    auto corner = [&](float x, float y) {
      // The corner is turned about the particle's centre in node space first; the node's own
      // transform then applies to the result.
      return nodeToWorld.apply(Point(center.x + x * cs - y * sn, center.y + x * sn + y * cs));
    };
    float a = clamp01(p.color.a) * opacity;
    // Colour is multiplied by alpha here, as premultiplied blending expects. Full red at alpha 0.5
    // in a node at opacity 128 gives 64 for both red and alpha.
    Color4B color(toByte(p.color.r * a), toByte(p.color.g * a), toByte(p.color.b * a), toByte(a));
    Quad& q = quads_[static_cast<size_t>(i)];
    Point bl = corner(-half, -half), br = corner(half, -half), tl = corner(-half, half), tr = corner(half, half);
    // The texture's v coordinate is 1 at the bottom corners and 0 at the top ones.
    q.bl = {bl.x, bl.y, 0, 1, color};
    q.br = {br.x, br.y, 1, 1, color};
    q.tl = {tl.x, tl.y, 0, 0, color};
    q.tr = {tr.x, tr.y, 1, 0, color};
  }
  // One call draws the whole system, so its particles share a texture and blend function. Only the
  // first count_ quads are current; later ones may be left from earlier frames.
  renderer.drawQuads(texture_, quads_.data(), static_cast<size_t>(count_), blendFunc_);
}

void ParticleSystemQuad::setBlendFunc(const BlendFunc& blend) {
  // An unchanged blend function asks for no redraw.
  if (blend == blendFunc_) return;
  blendFunc_ = blend;
  Director::shared().setNeedsRedraw();
}

}  // namespace engine
