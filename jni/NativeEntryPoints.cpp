// The library's native entry points: loading, the engine renderer's surface, frame, touch and key calls.
#include "NativeEntryPoints.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "GameApp.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/FramePacer.h"
#include "core/GLView.h"
#include "core/HostEnvironment.h"
#include "core/InputStream.h"
#include "core/InputTranslator.h"
#include "render/Renderer.h"
#include "resources/TextureCache.h"
#include "services/JniHelper.h"
#include "services/NotificationCenter.h"
#if __has_include("render/gles/Gles2Renderer.h")
#include "render/gles/Gles2Renderer.h"
#define FIZZ_HAVE_GLES2 1
#endif

#define FIZZ_EXPORT extern "C" JNIEXPORT

using namespace engine;

namespace {

// Created by the first surface and kept for the whole process.
GameApp* gApplication = nullptr;

// Android's key codes (android.view.KeyEvent) as the DOM names the translator's table uses.
const char* androidKeyName(jint keyCode) {
  switch (keyCode) {
    case 4:  // KEYCODE_BACK
      return "BrowserBack";
    case 19:  // KEYCODE_DPAD_UP
      return "ArrowUp";
    case 20:
      return "ArrowDown";
    case 21:
      return "ArrowLeft";
    case 22:
      return "ArrowRight";
    case 23:  // KEYCODE_DPAD_CENTER
    case 66:  // KEYCODE_ENTER
      return "Enter";
    case 61:
      return "Tab";
    case 62:
      return "Space";
    case 67:  // KEYCODE_DEL, the backspace key
      return "Backspace";
    case 111:
      return "Escape";
    default:
      return nullptr;
  }
}

// The host's touches and keys go through one translator; its lock keeps a second calling thread from
// tearing its state. Its events reach the stream after the lock is let go, so that a log line there (and
// a log sink that calls back in) never runs under it.
std::mutex gInputMutex;
std::vector<InputEvent>* gTranslated = nullptr;

// One for the process (each use of the template below must share it); never destroyed: hosts may call
// during exit.
InputTranslator& hostTranslator() {
  static InputTranslator* translator = new InputTranslator([](const InputEvent& event) {
    if (gTranslated) gTranslated->push_back(event);
  });
  return *translator;
}

template <typename Step>
bool translate(Step step) {
  std::vector<InputEvent> events;
  bool taken = false;
  {
    std::lock_guard<std::mutex> lock(gInputMutex);
    gTranslated = &events;
    taken = step(hostTranslator());
    gTranslated = nullptr;
  }
  for (const InputEvent& event : events) InputStream::shared().push(event);
  return taken;
}
constexpr double kMaxFrameSeconds = 0.1;

// Frame steps for the host's frames: the time since the last, and idle time after a wait on input.
FramePacer& framePacer() {
  static FramePacer pacer(FramePacer::Hooks{}, kMaxFrameSeconds);
  return pacer;
}

// A renderer for the GL context current on this thread, when the engine has one that can use it.
void installRendererForCurrentContext() {
#ifdef FIZZ_HAVE_GLES2
  if (std::unique_ptr<Renderer> renderer = Gles2Renderer::createForCurrentContext()) {
    Director::shared().setRenderer(std::move(renderer));
    return;
  }
#endif
  logInfo("native: no usable GL context, drawing nothing");
}

// Copies of the Java arrays' first `count` elements; false when they cannot be read.
bool readTouchArrays(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys, std::vector<int>* outIds,
                     std::vector<float>* outXs, std::vector<float>* outYs) {
  if (!env || !ids || !xs || !ys) return false;
  jsize count = env->GetArrayLength(ids);
  if (env->GetArrayLength(xs) < count || env->GetArrayLength(ys) < count) count = 0;
  if (count <= 0) return false;
  std::vector<jint> rawIds(static_cast<size_t>(count));
  outXs->resize(static_cast<size_t>(count));
  outYs->resize(static_cast<size_t>(count));
  env->GetIntArrayRegion(ids, 0, count, rawIds.data());
  env->GetFloatArrayRegion(xs, 0, count, outXs->data());
  env->GetFloatArrayRegion(ys, 0, count, outYs->data());
  if (JniHelper::clearException(env, "native touches")) return false;
  outIds->assign(rawIds.begin(), rawIds.end());
  return true;
}

}  // namespace

FIZZ_EXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  JniHelper::setJavaVM(vm);
  return JNI_VERSION_1_4;
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeInit(JNIEnv* /*env*/, jobject /*thiz*/, jint w,
                                                                        jint h) {
  GLView* view = GLView::shared();
  if (!gApplication) {
    // What the host gave of its world is in place; the rest gets its defaults, logged, before launch.
    HostEnvironment::shared().settle();
    if (view) view->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    installRendererForCurrentContext();
    gApplication = new GameApp();
    gApplication->run();
    return;
  }
  // The surface was recreated: every GPU object of the old context is gone.
  Renderer* renderer = Director::shared().getRenderer();
  if (renderer) renderer->contextLost();
  TextureCache::shared().invalidateRendererHandles();
  if (!renderer || std::string(renderer->name()) != "gles2") installRendererForCurrentContext();
  NotificationCenter::shared().postNotification("event_come_to_foreground");
  Director::shared().setNeedsRedraw();
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeRender(JNIEnv* /*env*/, jobject /*thiz*/) {
  // Stopped in the background; the time away is not handed to the next frame either.
  if (!Director::shared().isAnimating()) {
    framePacer().restart();
    return;
  }
  framePacer().runFrame();
}

// For a host that renders only when asked to (Android's RENDERMODE_WHEN_DIRTY): milliseconds after the last
// frame until the next one is needed (0: at the next vsync), or -1 when only a touch, a key, a host call or
// a resume can change the picture; the host renders after each of those. Tasks posted from other threads
// (HTTP answers) wait for the next frame, so such a host asks again within a second.
FIZZ_EXPORT jint Java_com_zorvikstudio_engine_EngineRenderer_nativeGetFrameDelay(JNIEnv* /*env*/, jobject /*thiz*/) {
  const double seconds = Director::shared().getNextFrameDelay();
  if (seconds < 0) return -1;
  return static_cast<jint>(std::min(std::ceil(seconds * 1000.0), 3600000.0));
}

// Android numbers its pointers itself (from 0, reused as fingers lift): they pass through as the
// translator's fingers, which gives them the ids every host's fingers get.
FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeTouchesBegin(JNIEnv* /*env*/, jobject /*thiz*/,
                                                                                jint id, jfloat x, jfloat y) {
  translate([&](InputTranslator& t) {
    t.fingerDown(id, x, y);
    return true;
  });
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeTouchesEnd(JNIEnv* /*env*/, jobject /*thiz*/,
                                                                              jint id, jfloat x, jfloat y) {
  translate([&](InputTranslator& t) {
    t.fingerUp(id, x, y);
    return true;
  });
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeTouchesMove(JNIEnv* env, jobject /*thiz*/,
                                                                               jintArray ids, jfloatArray xs,
                                                                               jfloatArray ys) {
  std::vector<int> i;
  std::vector<float> x, y;
  if (!readTouchArrays(env, ids, xs, ys, &i, &x, &y)) return;
  translate([&](InputTranslator& t) {
    for (size_t n = 0; n < i.size(); ++n) t.fingerMove(i[n], x[n], y[n]);
    return true;
  });
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeTouchesCancel(JNIEnv* env, jobject /*thiz*/,
                                                                                 jintArray ids, jfloatArray xs,
                                                                                 jfloatArray ys) {
  std::vector<int> i;
  std::vector<float> x, y;
  if (!readTouchArrays(env, ids, xs, ys, &i, &x, &y)) return;
  translate([&](InputTranslator& t) {
    for (size_t n = 0; n < i.size(); ++n) t.fingerCancel(i[n], x[n], y[n]);
    return true;
  });
}

// True when the key is the game's (back, the D-pad and the keys of keyboard play); the host lets the
// system have the others (the menu key among them).
FIZZ_EXPORT jboolean Java_com_zorvikstudio_engine_EngineRenderer_nativeKeyDown(JNIEnv* /*env*/, jobject /*thiz*/,
                                                                               jint keyCode) {
  const bool taken = translate([&](InputTranslator& t) { return t.keyDown(androidKeyName(keyCode), false, false); });
  return taken ? JNI_TRUE : JNI_FALSE;
}

// Through the input stream's host events, so that a recording made on this host keeps them.
FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeOnPause(JNIEnv* /*env*/, jobject /*thiz*/) {
  InputStream::shared().applyHostEvent(InputEvent::simple(InputEvent::Kind::Background));
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeOnResume(JNIEnv* /*env*/, jobject /*thiz*/) {
  InputStream::shared().applyHostEvent(InputEvent::simple(InputEvent::Kind::Foreground));
}
