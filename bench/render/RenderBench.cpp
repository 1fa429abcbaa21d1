// Rendering benchmarks: the busiest moment of play (about 100 sprites, 13 bursts of 30 particles and one of
// 300) drawn offscreen at 480x800 and 720x1280, as bare quads and as live nodes, and the desktop player's
// start-up to its first drawn frame.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/SdlWindow.h"
#include "base/AutoreleasePool.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "nodes/ParticleSystemQuad.h"
#include "nodes/Scene.h"
#include "nodes/Sprite.h"
#include "render/gles/Gles2Renderer.h"
#include "resources/Image.h"
#include "resources/Texture2D.h"
#include "support/OffscreenWindow.h"

// POSIX leaves this declaration to the program; the player benchmark copies its child's
// environment from it.
extern char** environ;

using namespace engine;

namespace {

// Fills a w x h image with a colour pattern, opaque or as a soft disc, and returns a texture the
// caller must release, or null when none could be made.
Texture2D* makeTexture(int w, int h, bool disc) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      float a = 1;
      if (disc) {
        // The half pixel measures from pixel centres, so the disc is symmetric; both distances run
        // from about -0.5 to 0.5 whatever the size.
        const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
        // Alpha falls evenly from the centre to 0 at the middle of each edge. Corners lie farther
        // out, at about 0.7, where the formula gives about -0.4, so it is clamped to 0.
        a = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) * 2);
      }
      // The colours are multiplied by alpha here because the image is created from premultiplied
      // data. The mask makes the gradient repeat: x = 37 gives 259, which wraps to 3.
      p[0] = static_cast<uint8_t>(((x * 7) & 255) * a);
      p[1] = static_cast<uint8_t>(((y * 5) & 255) * a);
      p[2] = static_cast<uint8_t>(200 * a);
      p[3] = static_cast<uint8_t>(255 * a);
    }
  }
  Texture2D* t = Texture2D::createWithImage(Image::createWithPremultipliedRGBA(w, h, rgba), "bench");
  // This reference keeps the texture alive when the autorelease pool is drained; the benchmarks
  // give it back at their end.
  if (t) t->retain();
  return t;
}

// The show-all rectangle of the 480x800 design area in a drawable of w x h pixels.
Rect showAll(float w, float h) {
  // The smaller ratio fits the whole design area and the rest becomes even margins. For 720x1280
  // the ratios are 1.5 and 1.6, so the area is 720x1200 with 40 pixels above and below.
  const float scale = std::min(w / 480.0f, h / 800.0f);
  return Rect((w - 480 * scale) / 2, (h - 800 * scale) / 2, 480 * scale, 800 * scale);
}

double minOf(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}
double maxOf(const std::vector<double>& v) {
  return *std::max_element(v.begin(), v.end());
}

// The two screens a frame is timed on, in milliseconds, with the fastest and slowest repetition.
void onBothScreens(benchmark::internal::Benchmark* b) {
  b->Args({480, 800})
      ->Args({720, 1280})
      ->Unit(benchmark::kMillisecond)
      ->ComputeStatistics("min", minOf)
      ->ComputeStatistics("max", maxOf)
      ->ReportAggregatesOnly(true);
}

// Builds a square around its centre. The y axis points up while v0 is the upper edge of the
// texture area, so the top corners take v0 and the bottom ones v1.
Quad quad(float cx, float cy, float size, float u0, float v0, float u1, float v1, Color4B c) {
  const float h = size / 2;
  Quad q;
  q.bl = {cx - h, cy - h, u0, v1, c};
  q.br = {cx + h, cy - h, u1, v1, c};
  q.tl = {cx - h, cy + h, u0, v0, c};
  q.tr = {cx + h, cy + h, u1, v0, c};
  return q;
}

// An offscreen window of the benchmark's size with a GLES2 renderer on its context.
struct OffscreenGl {
  SdlWindow::Options options;
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<Renderer> renderer;
  explicit OffscreenGl(const benchmark::State& state) {
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    options.vsync = false;
    window = offscreen::openWindow(options.width, options.height);
    if (window) renderer = Gles2Renderer::createForCurrentContext();
  }
  // False, and the benchmark skipped, where this machine gives no GLES2 context.
  bool ready(benchmark::State& state) const {
    if (!renderer) state.SkipWithError("no GLES2 context");
    return renderer != nullptr;
  }
};

// The busiest moment's pictures: a background, a sheet of cats and a round particle. Released with
// the frame's objects when the benchmark ends.
struct BusiestTextures {
  Texture2D* background = makeTexture(480, 800, false);
  Texture2D* sheet = makeTexture(512, 512, false);
  Texture2D* particle = makeTexture(32, 32, true);
  BusiestTextures() = default;
  BusiestTextures(const BusiestTextures&) = delete;
  BusiestTextures& operator=(const BusiestTextures&) = delete;
  ~BusiestTextures() {
    for (Texture2D* t : {background, sheet, particle})
      if (t) t->release();
    AutoreleasePool::current().drain();
  }
};

void BM_BusiestFrame(benchmark::State& state) {
  OffscreenGl gl(state);
  if (!gl.ready(state)) return;
  const SdlWindow::Options& options = gl.options;
  std::unique_ptr<Renderer>& renderer = gl.renderer;
  const BusiestTextures textures;

  // A board of 10x10 cats from one sheet, 48 points each.
  std::vector<Quad> cats;
  for (int i = 0; i < 100; ++i) {
    const int col = i % 10, row = i / 10, kind = i % 5;
    cats.push_back(quad(24 + col * 48.0f, 160 + row * 48.0f, 48, kind * 0.2f, 0, kind * 0.2f + 0.2f, 0.2f,
                        Color4B(255, 255, 255, 255)));
  }
  // 13 bursts of 30 and one of 300, spread over the board, fading.
  std::vector<std::vector<Quad>> bursts;
  srand48(7);
  for (int b = 0; b < 14; ++b) {
    const int n = b == 13 ? 300 : 30;
    const float cx = 40 + static_cast<float>(drand48()) * 400, cy = 200 + static_cast<float>(drand48()) * 400;
    std::vector<Quad> quads;
    for (int i = 0; i < n; ++i) {
      const float angle = static_cast<float>(drand48()) * 6.2832f, r = static_cast<float>(drand48()) * 80;
      const uint8_t a = static_cast<uint8_t>(80 + drand48() * 175);
      quads.push_back(quad(cx + std::cos(angle) * r, cy + std::sin(angle) * r, 8 + static_cast<float>(drand48()) * 24,
                           0, 0, 1, 1, Color4B(a, a, a, a)));
    }
    bursts.push_back(std::move(quads));
  }
  const Quad full = quad(240, 400, 800, 0, 0, 1, 1, Color4B(255, 255, 255, 255));
  Quad backgroundQuad = full;
  backgroundQuad.bl.x = backgroundQuad.tl.x = 0;
  backgroundQuad.br.x = backgroundQuad.tr.x = 480;
  const BlendFunc particleBlend{blend::kOne, blend::kOneMinusSrcAlpha};

  FrameInfo frame;
  frame.designSize = Size(480, 800);
  frame.framebufferPixels = Size(static_cast<float>(options.width), static_cast<float>(options.height));
  frame.viewportPixels = showAll(frame.framebufferPixels.width, frame.framebufferPixels.height);
  for (auto _ : state) {
    renderer->beginFrame(frame);
    renderer->drawQuads(textures.background, &backgroundQuad, 1, kBlendPremultiplied);
    renderer->drawQuads(textures.sheet, cats.data(), cats.size(), kBlendPremultiplied);
    for (const auto& burst : bursts) renderer->drawQuads(textures.particle, burst.data(), burst.size(), particleBlend);
    renderer->endFrame();
    gl.window->swap();
    // Software GL draws when it must; wait for the pixels so the time is the whole frame's.
    glFinish();
  }
  state.counters["quads"] = static_cast<double>(renderer->quadsThisFrame());
  state.counters["draw_calls"] = static_cast<double>(renderer->drawCallsThisFrame());
  renderer.reset();
}
BENCHMARK(BM_BusiestFrame)->Apply(onBothScreens);

// The same moment as real nodes through the frame loop: a background, 100 cat sprites from one sheet,
// 13 live bursts of 30 particles and one of 300, updated and drawn by Director::mainLoop.
ParticleSystemQuad* burst(int count, Texture2D* texture, const Point& where) {
  ParticleSystemQuad* p = ParticleSystemQuad::create(count);
  p->setTexture(texture);
  // The emitter must not run out, however many iterations the benchmark library chooses.
  p->setDuration(ParticleSystemQuad::kDurationInfinity);
  p->setLife(0.8f);
  p->setLifeVar(0.2f);
  // New particles balance those that die: a count of 30 gives 37.5 a second, and with a mean life
  // of 0.8 seconds about 30 are alive at once.
  p->setEmissionRate(count / 0.8f);
  // A variance of 180 degrees either way sends particles in all directions.
  p->setAngleVar(180);
  p->setSpeed(120);
  p->setSpeedVar(40);
  p->setGravity(Point(0, -300));
  p->setStartSize(24);
  p->setStartSizeVar(8);
  p->setEndSize(4);
  p->setStartColor(Color4F(1, 0.8f, 0.3f, 1));
  p->setEndColor(Color4F(1, 0.3f, 0.1f, 0));
  p->setBlendFunc(BlendFunc{blend::kOne, blend::kOneMinusSrcAlpha});
  p->setPosition(where);
  return p;
}

void BM_BusiestSceneFrame(benchmark::State& state) {
  OffscreenGl gl(state);
  if (!gl.ready(state)) return;
  const SdlWindow::Options& options = gl.options;
  std::unique_ptr<Renderer>& renderer = gl.renderer;
  GLView::shared()->setFrameSize(static_cast<float>(options.width), static_cast<float>(options.height));
  GLView::shared()->setDesignResolutionSize(480, 800, ResolutionPolicy::ShowAll);
  Director& director = Director::shared();
  director.setView(GLView::shared());
  director.setRenderer(std::move(renderer));

  const BusiestTextures textures;
  Scene* scene = Scene::create();
  Sprite* back = Sprite::createWithTexture(textures.background);
  back->setPosition(240, 400);
  scene->addChild(back);
  for (int i = 0; i < 100; ++i) {
    const int kind = i % 5;
    Sprite* cat = Sprite::createWithTexture(textures.sheet, Rect(kind * 96.0f, 0, 96, 96));
    cat->setScale(0.5f);
    cat->setPosition(24 + (i % 10) * 48.0f, 160 + (i / 10) * 48.0f);
    scene->addChild(cat);
  }
  srand48(11);
  for (int b = 0; b < 14; ++b) {
    const Point where(40 + static_cast<float>(drand48()) * 400, 200 + static_cast<float>(drand48()) * 400);
    ParticleSystemQuad* p = burst(b == 13 ? 300 : 30, textures.particle, where);
    p->setRandomSeed(static_cast<uint32_t>(b + 1));
    scene->addChild(p, 5);
  }
  director.runWithScene(scene);
  // Long enough for every burst to be full.
  for (int i = 0; i < 60; ++i) director.mainLoop(1.0f / 60.0f);

  for (auto _ : state) {
    director.mainLoop(1.0f / 60.0f);
    gl.window->swap();
    glFinish();
  }
  state.counters["quads"] = static_cast<double>(director.getRenderer()->quadsThisFrame());
  state.counters["draw_calls"] = static_cast<double>(director.getRenderer()->drawCallsThisFrame());
  director.reset();
  director.setRenderer(nullptr);
}
BENCHMARK(BM_BusiestSceneFrame)->Apply(onBothScreens);

#ifdef FIZZ_PLAYER_PATH
// From starting the player process to its line saying that the first frame was drawn. Argument 0: SDL's
// dummy sound device, as an offscreen run picks; 1: the machine's real sound drivers, tried in SDL's
// order, so that a slow or missing device shows in the time if it ever holds up the first frame.
void BM_PlayerFirstFrame(benchmark::State& state) {
  std::vector<char*> argv = {const_cast<char*>(FIZZ_PLAYER_PATH), const_cast<char*>("--frames"), const_cast<char*>("1"),
                             const_cast<char*>("--first-frame-line"), nullptr};
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0) environment.emplace_back(*e);
  if (state.range(0) == 1) environment.emplace_back("SDL_AUDIODRIVER=pipewire,pulseaudio,alsa");
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
      close(out[0]);
      state.SkipWithError("cannot start the player");
      return;
    }
    std::string seen;
    char buffer[256];
    ssize_t n = 0;
    while (seen.find("first frame\n") == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0)
      seen.append(buffer, static_cast<size_t>(n));
    const auto drawn = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (seen.find("first frame\n") == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the player drew no frame");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
  }
}
BENCHMARK(BM_PlayerFirstFrame)
    ->ArgName("real_audio")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->ComputeStatistics("min", minOf)
    ->ComputeStatistics("max", maxOf)
    ->ReportAggregatesOnly(true);
#endif

}  // namespace

// Repetitions come from --benchmark_repetitions (5 when it is not given), so that a run can ask for more.
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitionsGiven = false;
  for (int i = 1; i < argc; ++i) repetitionsGiven |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
  char defaultRepetitions[] = "--benchmark_repetitions=5";
  if (!repetitionsGiven) args.insert(args.begin() + 1, defaultRepetitions);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
