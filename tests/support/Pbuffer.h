/* A GLES2 context on an EGL pbuffer of Mesa's surfaceless platform: a phone's GL surface without a GPU or a
 * display, for hosts written in C (the native host test) and the JVM test's helper library. */
#ifndef FIZZ_TEST_PBUFFER_H
#define FIZZ_TEST_PBUFFER_H

#include <stdint.h>

typedef struct Pbuffer Pbuffer;

/* A context and a surface of this size, current on the calling thread; null (with a line on stderr) when
 * EGL cannot make one. */
Pbuffer* pbuffer_create(int width, int height);
/* A new surface of another size for the same context, current on the calling thread (a rotation). */
int pbuffer_resize(Pbuffer* pbuffer, int width, int height);
/* Presents the frame (the host's swap). */
void pbuffer_swap(Pbuffer* pbuffer);
/* The surface's pixels, RGBA, bottom row first; malloc'd, width * height * 4 bytes. */
uint8_t* pbuffer_read(const Pbuffer* pbuffer);
/* Texture names alive in the current context (of the first 4096): what a leak of textures makes grow. */
int pbuffer_live_textures(void);
int pbuffer_width(const Pbuffer* pbuffer);
int pbuffer_height(const Pbuffer* pbuffer);
/* Releases the context and the surface (the surface and its context are gone, as when an activity goes). */
void pbuffer_destroy(Pbuffer* pbuffer);

#endif
