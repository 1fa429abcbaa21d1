// The WebGL 1 context: no antialiasing or alpha (the game fills every pixel), a preserved drawing buffer
// so that the page (and its tests) can read the last frame.
#include "backends/web/WebCanvas.h"

#include <emscripten/html5.h>

#include "base/Log.h"

namespace engine {

// Sizes the canvas found by a selector, creates a WebGL 1 context on it and makes that context
// current, and only then builds the object that owns it. Each failing step logs and returns null,
// so a WebCanvas from create() holds a positive context handle, which the destructor later
// destroys. resize() reaches the same canvas through the stored selector.
std::unique_ptr<WebCanvas> WebCanvas::create(const std::string& selector, int width, int height) {
  if (emscripten_set_canvas_element_size(selector.c_str(), width, height) != EMSCRIPTEN_RESULT_SUCCESS) {
    logError("web: no canvas %s", selector.c_str());
    return nullptr;
  }
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_TRUE;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &attributes);
  if (context <= 0) {
    logError("web: the browser gives no WebGL 1 context (%d)", static_cast<int>(context));
    return nullptr;
  }
  if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    logError("web: the WebGL context cannot be made current");
    // No WebCanvas owns the context yet, so it must be destroyed here by hand or it would leak.
    emscripten_webgl_destroy_context(context);
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<WebCanvas> canvas(new WebCanvas());
  canvas->selector_ = selector;
  canvas->width_ = width;
  canvas->height_ = height;
  canvas->context_ = static_cast<int>(context);
  return canvas;
}

WebCanvas::~WebCanvas() {
  if (context_ > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

bool WebCanvas::resize(int width, int height) {
  if (emscripten_set_canvas_element_size(selector_.c_str(), width, height) != EMSCRIPTEN_RESULT_SUCCESS) {
    logWarning("web: the canvas cannot be sized %dx%d", width, height);
    return false;
  }
  // Stored only after the browser accepted the size, so a refused resize leaves width() and
  // height() as they were.
  width_ = width;
  height_ = height;
  return true;
}

bool WebCanvas::isContextLost() const {
  return emscripten_is_webgl_context_lost(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_)) != 0;
}

}  // namespace engine
