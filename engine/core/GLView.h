// The shared view: frame size in pixels, the design resolution with its show-all viewport, conversion
// of view pixels to design points, and the fingers that are down.
#pragma once
#include <vector>

#include "base/Geometry.h"
#include "core/InputEvent.h"

namespace engine {

class Touch;
class TouchDispatcher;

enum class ResolutionPolicy { ShowAll };

class GLView {
 public:
  static constexpr int kMaxTouches = InputEvent::kMaxTouches;

  static GLView* shared();
  GLView() = default;
  ~GLView();
  GLView(const GLView&) = delete;
  GLView& operator=(const GLView&) = delete;

  // Sizes that are not positive are refused (with a log line).
  void setFrameSize(float width, float height);
  const Size& getFrameSize() const { return frameSize_; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  // The frame size until a design resolution is set.
  Size getDesignResolutionSize() const;
  // Pixels per design point.
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Show-all: the whole design area, undistorted, centred in the frame (pixels, origin bottom-left).
  const Rect& getViewPortRect() const { return viewport_; }
  // With show-all the whole design area is visible.
  Size getVisibleSize() const { return getDesignResolutionSize(); }
  Point getVisibleOrigin() const { return Point(); }
  // View pixels (origin top-left, y down) to design points (origin bottom-left, y up).
  Point convertToDesign(float xPixels, float yPixels) const;

  // Touches in view pixels, from any thread: pushed into the input stream for the next frame.
  void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
  void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
  void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
  void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);
  // Drawing thread, from the input stream: touch events of one phase go to the dispatcher as one batch.
  // A second "down" of a finger already down, and moves and ends of fingers never seen, go nowhere.
  void dispatchTouches(const std::vector<InputEvent>& events, TouchDispatcher& dispatcher);
  bool hasLiveTouches() const { return !live_.empty(); }
  // Every finger down is cancelled (input dropped while paused).
  void cancelLiveTouches(TouchDispatcher& dispatcher);
  // Drops the live touches without telling anyone (tests, and the director's reset).
  void resetTouches();

 private:
  void queue(InputEvent::Phase phase, int count, const int ids[], const float xs[], const float ys[]);
  void updateScales();
  Touch* liveTouch(int id) const;

  Size frameSize_;
  Size designSize_;
  bool hasDesign_ = false;
  float scaleX_ = 1, scaleY_ = 1;
  Rect viewport_;
  std::vector<Touch*> live_;  // retained, one per finger down
  std::vector<Touch*> batch_;
};

}  // namespace engine
