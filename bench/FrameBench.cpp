// One headless frame of a busy scene: 100 sprites on repeating three-step eased sequences and 600
// live particles, through Director::mainLoop with the null renderer.
#include <benchmark/benchmark.h>

#include <vector>

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/IntervalActions.h"
#include "base/AutoreleasePool.h"
#include "core/Director.h"
#include "nodes/ParticleSystemQuad.h"
#include "nodes/Scene.h"
#include "nodes/Sprite.h"
#include "resources/Image.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"

using namespace engine;

namespace {

// Builds a fixed scene, runs it until the particle load is steady, then times single calls of
// mainLoop. Each frame advances by the same step rather than by the clock, so the simulated time
// depends only on the number of frames. The benchmark library may call BM_Frame several times with
// different iteration counts, so the function starts from a reset director and ends by removing
// what it set up.
constexpr float kStep = 1.0f / 60.0f;

Texture2D* makeTexture() {
  std::vector<uint8_t> rgba(32 * 32 * 4, 200);
  Image* image = Image::createWithStraightRGBA(32, 32, rgba);
  // The cache key must match the one removed at the end of BM_Frame.
  return image ? TextureCache::shared().addImage(image, "bench-frame-texture") : nullptr;
}

ParticleSystemQuad* makeBurst(Point at) {
  // Steady state of a little over 300 live particles: room for 310, a 1 s life, 310 emitted per
  // second; about 5 die and 5 are born in every frame.
  ParticleSystemQuad* system = ParticleSystemQuad::create(310);
  system->setDuration(ParticleSystemQuad::kDurationInfinity);
  system->setLife(1.0f);
  // With no variation every particle lives exactly one second, which keeps births and deaths
  // balanced.
  system->setLifeVar(0.0f);
  system->setEmissionRate(310);
  system->setAngle(90);
  system->setAngleVar(180);
  system->setSpeed(200);
  system->setSpeedVar(50);
  system->setGravity(Point(0, -400));
  system->setStartSize(16);
  system->setStartSizeVar(4);
  system->setEndSize(4);
  system->setStartSpinVar(90);
  system->setEndColor(Color4F(1, 1, 1, 0.3f));
  system->setPosition(at);
  return system;
}

void BM_Frame(benchmark::State& state) {
  Director& director = Director::shared();
  director.reset();
  Scene* scene = Scene::create();
  director.runWithScene(scene);
  director.mainLoop(kStep);
  Texture2D* texture = makeTexture();
  for (int i = 0; i < 100; ++i) {
    Sprite* sprite = texture ? Sprite::createWithTexture(texture) : Sprite::create();
    // Ten columns by ten rows: sprite 0 sits at (24, 60) and sprite 99 at (420, 636).
    sprite->setPosition(Point(24.0f + 44.0f * (i % 10), 60.0f + 64.0f * (i / 10)));
    scene->addChild(sprite);
    // Offsets run from 0 to 0.3 s, so a sequence lasts between 1.2 and 1.5 s and the sprites do
    // not all change step in the same frame.
    float offset = 0.05f * (i % 7);
    sprite->runAction(RepeatForever::create(
        Sequence::create(EaseSineInOut::create(MoveBy::create(0.4f + offset, Point(0, 20))),
                         EaseExponentialOut::create(ScaleTo::create(0.3f, 0.6f)),
                         EaseIn::create(FadeTo::create(0.5f, static_cast<uint8_t>(100 + i)), 2.0f))));
  }
  ParticleSystemQuad* bursts[2] = {makeBurst(Point(120, 400)), makeBurst(Point(360, 400))};
  for (ParticleSystemQuad* burst : bursts) scene->addChild(burst);
  // Warm up until both systems are full.
  for (int i = 0; i < 90; ++i) director.mainLoop(kStep);

  // The 90 warm-up frames cover 1.5 s, longer than the one-second particle life, so timing starts
  // with both systems full.
  for (auto _ : state) director.mainLoop(kStep);

  state.counters["particles"] = bursts[0]->getParticleCount() + bursts[1]->getParticleCount();
  // Sprites were added before the bursts, so the first child is a sprite; its count stands for all
  // 100, and the factor must follow the loop that creates them.
  state.counters["actions"] = static_cast<double>(scene->getChildren()[0]->numberOfRunningActions() * 100);
  // The counters are read before this reset because the burst pointers hold no reference of their
  // own.
  director.reset();
  AutoreleasePool::current().drain();
  TextureCache::shared().removeTextureForKey("bench-frame-texture");
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
