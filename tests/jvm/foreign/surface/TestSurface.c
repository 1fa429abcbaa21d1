/* The foreign JVM host's GL surface: an EGL pbuffer current on the calling Java thread, as a phone's
 * GLSurfaceView gives one, and what a person would see in it. Natives of
 * com.zorvikstudio.fizzlet.test.TestSurface. */
#include <jni.h>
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
