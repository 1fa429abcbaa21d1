/* The foreign JVM host's GL surface: an EGL pbuffer current on the calling Java thread, as a phone's
 * GLSurfaceView gives one, and what a person would see in it; and a thread the VM does not know, as the
 * library's HTTP worker is. Natives of com.zorvikstudio.fizzlet.test.TestSurface. */
#include <dlfcn.h>
#include <jni.h>
#include <pthread.h>
#include <stdlib.h>

#include "Pbuffer.h"
#include "Picture.h"

static Pbuffer* g_surface;

JNIEXPORT jboolean JNICALL Java_com_zorvikstudio_fizzlet_test_TestSurface_create(JNIEnv* env, jclass c, jint width,
                                                                                 jint height) {
  (void)env, (void)c;
  if (!g_surface) g_surface = pbuffer_create(width, height);
  return g_surface ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_zorvikstudio_fizzlet_test_TestSurface_swap(JNIEnv* env, jclass c) {
  (void)env, (void)c;
  if (g_surface) pbuffer_swap(g_surface);
}

/* The cats' colours by cell, column * 10 + row (0: no cat; 1 red, 2 yellow, 3 green, 4 blue, 5 purple). */
JNIEXPORT jintArray JNICALL Java_com_zorvikstudio_fizzlet_test_TestSurface_board(JNIEnv* env, jclass c) {
  (void)c;
  jint cells[kSide * kSide] = {0};
  uint8_t* pixels = g_surface ? pbuffer_read(g_surface) : NULL;
  if (pixels) {
    Board board;
    read_board(pixels, pbuffer_width(g_surface), pbuffer_height(g_surface), 1, board);
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y) cells[x * kSide + y] = board[x][y];
    free(pixels);
  }
  jintArray out = (*env)->NewIntArray(env, kSide * kSide);
  if (out) (*env)->SetIntArrayRegion(env, out, 0, kSide * kSide, cells);
  return out;
}

/* 1: New Game shown; 2: Continue in colour as well. */
JNIEXPORT jint JNICALL Java_com_zorvikstudio_fizzlet_test_TestSurface_menu(JNIEnv* env, jclass c) {
  (void)env, (void)c;
  uint8_t* pixels = g_surface ? pbuffer_read(g_surface) : NULL;
  if (!pixels) return 0;
  const int menu = shows_new_game(pixels) ? (continue_in_colour(pixels) ? 2 : 1) : 0;
  free(pixels);
  return menu;
}

typedef void (*GrantFn)(int points);
typedef struct Grant {
  GrantFn grant;
  int points;
} Grant;

static void* grant_on_thread(void* arg) {
  const Grant* g = (const Grant*)arg;
  g->grant(g->points);
  return NULL;
}

/* Offer-wall points through the loaded library's C API, from a new native thread; false when the library
 * or the thread is not there. */
JNIEXPORT jboolean JNICALL Java_com_zorvikstudio_fizzlet_test_TestSurface_grantFromNativeThread(JNIEnv* env, jclass c,
                                                                                                jstring library,
                                                                                                jint points) {
  (void)c;
  const char* path = library ? (*env)->GetStringUTFChars(env, library, NULL) : NULL;
  if (!path) return JNI_FALSE;
  void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  (*env)->ReleaseStringUTFChars(env, library, path);
  if (!handle) return JNI_FALSE;
  Grant g = {NULL, points};
  *(void**)&g.grant = dlsym(handle, "fizzlet_did_get_free_magic_fish");
  pthread_t thread;
  const int ran = g.grant && pthread_create(&thread, NULL, grant_on_thread, &g) == 0 && pthread_join(thread, NULL) == 0;
  dlclose(handle);
  return ran ? JNI_TRUE : JNI_FALSE;
}
