// The page's canvas with a WebGL 1 context current on it, for the same GLES2 renderer as everywhere.
#pragma once
#include <memory>
#include <string>

namespace engine {

class WebCanvas {
 public:
  // Sizes the canvas's drawing buffer to width × height pixels and makes its context current;
  // null (logged) when the browser gives no WebGL 1 context.
  static std::unique_ptr<WebCanvas> create(const std::string& selector, int width, int height);
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  const std::string& selector() const { return selector_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Sizes the drawing buffer anew (the page resized the canvas); false (logged) when refused.
  bool resize(int width, int height);
  // True while the context lives (a lost context gives false until the browser restores it).
  bool isContextLost() const;

 private:
  WebCanvas() = default;
  std::string selector_;
  int width_ = 0, height_ = 0;
  int context_ = 0;
};

}  // namespace engine
