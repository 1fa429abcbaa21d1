// The scene-graph node: children ordered by z then arrival, a cached local transform, colour and
// opacity, actions and schedules through the director, and the enter/exit life cycle.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/RefObject.h"
#include "base/Types.h"

namespace engine {

class Action;
class Renderer;
class Touch;

class Node : public RefObject {
 public:
  static constexpr int kInvalidTag = -1;

  Node();
  ~Node() override;
  static Node* create();
  virtual bool init();

  // Children. A child already having a parent is refused (with a log line), as is a null child.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int zOrder);
  virtual void addChild(Node* child, int zOrder, int tag);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeFromParent();
  void removeFromParentAndCleanup(bool cleanup);
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  Node* getChildByTag(int tag) const;
  // Sorted by z-order, then by order of arrival.
  const std::vector<Node*>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  virtual void reorderChild(Node* child, int zOrder);
  // Changes the z-order, re-sorting the node among its siblings.
  void setZOrder(int zOrder);
  int getZOrder() const { return zOrder_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  // Retained.
  void setUserObject(RefObject* object);
  RefObject* getUserObject() const { return userObject_; }

  // Geometry, in the parent's space.
  virtual void setPosition(const Point& position);
  void setPosition(float x, float y) { setPosition(Point(x, y)); }
  const Point& getPosition() const { return position_; }
  void getPosition(float* x, float* y) const;
  void setPositionX(float x) { setPosition(Point(x, position_.y)); }
  void setPositionY(float y) { setPosition(Point(position_.x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  virtual void setAnchorPoint(const Point& anchor);
  const Point& getAnchorPoint() const { return anchorPoint_; }
  const Point& getAnchorPointInPoints() const { return anchorPointInPoints_; }
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }
  virtual void setScale(float scale);
  void setScale(float scaleX, float scaleY);
  virtual void setScaleX(float scaleX);
  virtual void setScaleY(float scaleY);
  // The x scale (meaningful when both are equal).
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Degrees, clockwise.
  virtual void setRotation(float degrees);
  float getRotation() const { return rotation_; }
  virtual void setVisible(bool visible);
  bool isVisible() const { return visible_; }
  // When set, the position places the node's bottom-left corner instead of its anchor point.
  void ignoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

  // Colour and opacity; the displayed values include the cascade from parents that enable it.
  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return color_; }
  virtual void setOpacity(uint8_t opacity);
  uint8_t getOpacity() const { return opacity_; }
  uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  const Color3B& getDisplayedColor() const { return displayedColor_; }
  void setCascadeOpacityEnabled(bool enabled);
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool enabled);
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  virtual void updateDisplayedColor(const Color3B& parentColor);
  // Stored and passed to the children; drawing always treats textures as premultiplied.
  virtual void setOpacityModifyRGB(bool modify);
  bool isOpacityModifyRGB() const { return opacityModifyRGB_; }

  // Actions, through the director's action manager.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t numberOfRunningActions() const;

  // Schedules, through the director's scheduler. Paused while the node is not running.
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  virtual void update(float dt);
  // Calls fn every interval seconds (0: every frame); a key already scheduled is replaced.
  void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0);
  // Calls fn once, after delay seconds.
  void scheduleOnce(std::function<void(float)> fn, const std::string& key, float delay);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllSelectors();
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  // Life cycle. onEnter/onExit recurse into children; cleanup stops actions and schedules recursively.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  virtual void cleanup();
  bool isRunning() const { return running_; }

  // Transforms and conversions.
  const AffineTransform& nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const;
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const;
  Point convertToNodeSpace(const Point& worldPoint) const;
  Point convertToWorldSpace(const Point& nodePoint) const;
  // Relative to the anchor point.
  Point convertToNodeSpaceAR(const Point& worldPoint) const;
  Point convertToWorldSpaceAR(const Point& nodePoint) const;
  Point convertTouchToNodeSpace(const Touch* touch) const;
  Point convertTouchToNodeSpaceAR(const Touch* touch) const;
  // The content rectangle in the parent's space.
  Rect boundingBox() const;

  // Drawing: children with z < 0, then the node itself, then the other children.
  virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
  virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

 protected:
  void markTransformDirty() { transformDirty_ = true; }
  // Hooks for subclasses that keep their own derived data (a sprite's quad, a label's texture).
  virtual void onTransformChanged() {}
  virtual void onDisplayedColorChanged() {}
  virtual void onContentSizeChanged() {}
  void insertChild(Node* child, int zOrder);
  void detachChild(size_t index, bool cleanup);

  std::vector<Node*> children_;
  Node* parent_ = nullptr;

 private:
  // After a change of position, anchor, size, scale or rotation: the transform is made again at the
  // next draw, and a draw is asked for.
  void transformChanged();
  void updateAnchorPointInPoints();

  Point position_;
  Point anchorPoint_;
  Point anchorPointInPoints_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool visible_ = true;
  bool ignoreAnchorPointForPosition_ = false;
  bool running_ = false;
  mutable bool transformDirty_ = true;
  mutable AffineTransform transform_;

  int zOrder_ = 0;
  int tag_ = kInvalidTag;
  uint64_t orderOfArrival_ = 0;
  RefObject* userObject_ = nullptr;

  Color3B color_;
  Color3B displayedColor_;
  uint8_t opacity_ = 255;
  uint8_t displayedOpacity_ = 255;
  bool cascadeOpacity_ = false;
  bool cascadeColor_ = false;
  bool opacityModifyRGB_ = false;
};

}  // namespace engine
