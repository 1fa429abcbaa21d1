// The library's native entry points: loading, the engine renderer's surface, frame, touch and key calls.
#include "NativeEntryPoints.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "GameApp.h"
#include "base/Log.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/FramePacer.h"
#include "core/GLView.h"
#include "core/HostEnvironment.h"
#include "core/KeypadDispatcher.h"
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

constexpr jint kKeyCodeBack = 4;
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

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeTouchesBegin(JNIEnv* /*env*/, jobject /*thiz*/,
                                                                                jint id, jfloat x, jfloat y) {
  if (GLView* view = GLView::shared()) {
    int ids[1] = {id};
    float xs[1] = {x}, ys[1] = {y};
    view->handleTouchesBegin(1, ids, xs, ys);
  }
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeTouchesEnd(JNIEnv* /*env*/, jobject /*thiz*/,
                                                                              jint id, jfloat x, jfloat y) {
  if (GLView* view = GLView::shared()) {
    int ids[1] = {id};
    float xs[1] = {x}, ys[1] = {y};
    view->handleTouchesEnd(1, ids, xs, ys);
  }
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeTouchesMove(JNIEnv* env, jobject /*thiz*/,
                                                                               jintArray ids, jfloatArray xs,
                                                                               jfloatArray ys) {
  std::vector<int> i;
  std::vector<float> x, y;
  if (!readTouchArrays(env, ids, xs, ys, &i, &x, &y)) return;
  if (GLView* view = GLView::shared())
    view->handleTouchesMove(static_cast<int>(i.size()), i.data(), x.data(), y.data());
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeTouchesCancel(JNIEnv* env, jobject /*thiz*/,
                                                                                 jintArray ids, jfloatArray xs,
                                                                                 jfloatArray ys) {
  std::vector<int> i;
  std::vector<float> x, y;
  if (!readTouchArrays(env, ids, xs, ys, &i, &x, &y)) return;
  if (GLView* view = GLView::shared())
    view->handleTouchesCancel(static_cast<int>(i.size()), i.data(), x.data(), y.data());
}

FIZZ_EXPORT jboolean Java_com_zorvikstudio_engine_EngineRenderer_nativeKeyDown(JNIEnv* /*env*/, jobject /*thiz*/,
                                                                               jint keyCode) {
  if (keyCode != kKeyCodeBack) return JNI_FALSE;
  if (KeypadDispatcher* keys = Director::shared().getKeypadDispatcher()) keys->queueBackKey();
  return JNI_TRUE;
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeOnPause(JNIEnv* /*env*/, jobject /*thiz*/) {
  if (Application* app = Application::shared()) app->applicationDidEnterBackground();
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeOnResume(JNIEnv* /*env*/, jobject /*thiz*/) {
  if (Application* app = Application::shared()) app->applicationWillEnterForeground();
}
