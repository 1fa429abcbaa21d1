/* A GLES2 context on an EGL pbuffer of Mesa's surfaceless platform (llvmpipe): no GPU, no display. */
#include "Pbuffer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <stdio.h>
#include <stdlib.h>

/* Keeps one GLES2 context together with the pbuffer surface it currently draws on. Creation picks
   a config and makes the context, then leaves the first surface to pbuffer_resize, which also
   replaces it later. Reading, swapping and counting textures work on what is current, so they
   belong on the thread that created or last resized the pbuffer. */
struct Pbuffer {
  EGLDisplay display;
  EGLConfig config;
  EGLContext context;
  EGLSurface surface;
  int width, height;
};

static EGLSurface make_surface(Pbuffer* p, int width, int height) {
  const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  return eglCreatePbufferSurface(p->display, p->config, attributes);
}

Pbuffer* pbuffer_create(int width, int height) {
  /* Zeroed memory leaves surface null, which tells the first pbuffer_resize that there is no old
     surface to destroy. */
  Pbuffer* p = calloc(1, sizeof *p);
  if (!p) return NULL;
  p->display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
  EGLint major = 0, minor = 0;
  if (p->display == EGL_NO_DISPLAY || !eglInitialize(p->display, &major, &minor)) {
    fprintf(stderr, "pbuffer: no EGL display on the surfaceless platform (0x%x)\n", eglGetError());
    free(p);
    return NULL;
  }
  const EGLint wanted[] = {EGL_SURFACE_TYPE,
                           EGL_PBUFFER_BIT,
                           EGL_RENDERABLE_TYPE,
                           EGL_OPENGL_ES2_BIT,
                           EGL_RED_SIZE,
                           8,
                           EGL_GREEN_SIZE,
                           8,
                           EGL_BLUE_SIZE,
                           8,
                           EGL_ALPHA_SIZE,
                           8,
                           EGL_NONE};
  EGLint count = 0;
  const EGLint context_attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  /* eglChooseConfig can succeed with no match, so count is checked too before config is used. */
  if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(p->display, wanted, &p->config, 1, &count) || count < 1 ||
      (p->context = eglCreateContext(p->display, p->config, EGL_NO_CONTEXT, context_attributes)) == EGL_NO_CONTEXT) {
    fprintf(stderr, "pbuffer: no GLES2 context (0x%x)\n", eglGetError());
    free(p);
    return NULL;
  }
  if (!pbuffer_resize(p, width, height)) {
    eglDestroyContext(p->display, p->context);
    free(p);
    return NULL;
  }
  return p;
}

/* The old surface is destroyed only once the new one is current, so a failed eglMakeCurrent or
   surface creation leaves the stored surface and size as they were. Returns 1 on success, 0 on
   failure. */
int pbuffer_resize(Pbuffer* p, int width, int height) {
  EGLSurface surface = make_surface(p, width, height);
  if (surface == EGL_NO_SURFACE || !eglMakeCurrent(p->display, surface, surface, p->context)) {
    fprintf(stderr, "pbuffer: no %dx%d surface (0x%x)\n", width, height, eglGetError());
    /* Comes after eglGetError is read, since another EGL call would replace the error code. */
    if (surface != EGL_NO_SURFACE) eglDestroySurface(p->display, surface);
    return 0;
  }
  if (p->surface) eglDestroySurface(p->display, p->surface);
  p->surface = surface;
  p->width = width;
  p->height = height;
  return 1;
}

void pbuffer_swap(Pbuffer* p) {
  eglSwapBuffers(p->display, p->surface);
}

uint8_t* pbuffer_read(const Pbuffer* p) {
  /* Widening before multiplying keeps the product out of int arithmetic. The caller frees the
     buffer. */
  uint8_t* pixels = malloc((size_t)p->width * (size_t)p->height * 4);
  if (!pixels) return NULL;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, p->width, p->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return pixels;
}

int pbuffer_live_textures(void) {
  int live = 0;
  /* glIsTexture is true only for names that have been bound at least once, so a name merely
     generated is not counted. */
  for (GLuint name = 1; name <= 4096; ++name) live += glIsTexture(name) == GL_TRUE;
  return live;
}

int pbuffer_width(const Pbuffer* p) {
  return p->width;
}

int pbuffer_height(const Pbuffer* p) {
  return p->height;
}

void pbuffer_destroy(Pbuffer* p) {
  if (!p) return;
  /* EGL puts off destroying a surface or context while it is current, so both are released first. */
  eglMakeCurrent(p->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroySurface(p->display, p->surface);
  eglDestroyContext(p->display, p->context);
  free(p);
}
