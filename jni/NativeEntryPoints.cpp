// The engine renderer's natives (surface, frame, touch, key, pause), each a thin caller of the C API.
#include "NativeEntryPoints.h"

#include <vector>

#include "JniHostWorld.h"
#include "RendererWake.h"
#include "fizzlet/fizzlet.h"
#include "services/JniHelper.h"

#define FIZZ_EXPORT extern "C" JNIEXPORT

using engine::JniHelper;

namespace {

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

void touchArrays(int phase, JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
  std::vector<int> i;
  std::vector<float> x, y;
  if (!readTouchArrays(env, ids, xs, ys, &i, &x, &y)) {
    // Handed on empty, so that the library logs the wrong use as for any host.
    fizzlet_touches(phase, 0, nullptr, nullptr, nullptr);
    return;
  }
  fizzlet_touches(phase, static_cast<int>(i.size()), i.data(), x.data(), y.data());
}

}  // namespace

FIZZ_EXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  JniHelper::setJavaVM(vm);
  return JNI_VERSION_1_4;
}

// The surface is ready (the first, or one recreated): the world gathered so far starts the library, again
// with the same values when the activity was recreated. This renderer is the one woken from now on (after the
// start, so that a line about it reaches the host's log).
FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeInit(JNIEnv* env, jobject thiz, jint w, jint h) {
  JniHostWorld::shared().start();
  RendererWake::shared().attach(env, thiz);
  fizzlet_surface_created(w, h);
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeRender(JNIEnv* /*env*/, jobject /*thiz*/) {
  fizzlet_frame();
}

FIZZ_EXPORT jint Java_com_zorvikstudio_engine_EngineRenderer_nativeGetFrameDelay(JNIEnv* /*env*/, jobject /*thiz*/) {
  return fizzlet_next_frame_delay();
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeTouchesBegin(JNIEnv* /*env*/, jobject /*thiz*/,
                                                                                jint id, jfloat x, jfloat y) {
  fizzlet_touch(FIZZLET_TOUCH_BEGIN, id, x, y);
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeTouchesEnd(JNIEnv* /*env*/, jobject /*thiz*/,
                                                                              jint id, jfloat x, jfloat y) {
  fizzlet_touch(FIZZLET_TOUCH_END, id, x, y);
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeTouchesMove(JNIEnv* env, jobject /*thiz*/,
                                                                               jintArray ids, jfloatArray xs,
                                                                               jfloatArray ys) {
  touchArrays(FIZZLET_TOUCH_MOVE, env, ids, xs, ys);
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeTouchesCancel(JNIEnv* env, jobject /*thiz*/,
                                                                                 jintArray ids, jfloatArray xs,
                                                                                 jfloatArray ys) {
  touchArrays(FIZZLET_TOUCH_CANCEL, env, ids, xs, ys);
}

FIZZ_EXPORT jboolean Java_com_zorvikstudio_engine_EngineRenderer_nativeKeyDown(JNIEnv* /*env*/, jobject /*thiz*/,
                                                                               jint keyCode) {
  return fizzlet_key(keyCode) ? JNI_TRUE : JNI_FALSE;
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeOnPause(JNIEnv* /*env*/, jobject /*thiz*/) {
  fizzlet_pause();
}

FIZZ_EXPORT void Java_com_zorvikstudio_engine_EngineRenderer_nativeOnResume(JNIEnv* /*env*/, jobject /*thiz*/) {
  fizzlet_resume();
}
