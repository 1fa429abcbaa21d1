// Scene-graph node: children, transforms, colour cascade, life cycle, actions and schedules.
#include "nodes/Node.h"

#include <algorithm>
#include <cmath>

#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "core/Touch.h"
#include "render/Renderer.h"

namespace engine {

namespace {
// Arrival numbers keep equal-z siblings in the order they were added (or last reordered).
uint64_t nextArrival() {
  // The first number handed out is 1, so 0, the field's initial value, marks a node that has not
  // been inserted yet. The counter is shared by the whole program without a lock, so children must
  // be inserted from one thread.
  static uint64_t counter = 0;
  return ++counter;
}
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

Node::Node() = default;

Node::~Node() {
  // A node destroyed without cleanup must not leave the scheduler calling into freed memory.
  Director& director = Director::shared();
  // The scheduler may be absent, as when the director is shutting down or not set up, so the
  // pointer is tested here and in the calls below.
  if (Scheduler* scheduler = director.getScheduler()) scheduler->unscheduleAllForTarget(this);
  // Children get neither onExit nor cleanup here. They lose their parent pointer and the reference
  // addChild took, so a child retained elsewhere lives on as a root instead of pointing at a dead
  // parent.
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
  children_.clear();
  releaseAndClear(userObject_);
}

Node* Node::create() {
  return createAutoreleased<Node>();
}

bool Node::init() {
  return true;
}

void Node::addChild(Node* child) {
  // A null child is passed along so that the three-argument form, where the shorter ones end up,
  // does the rejecting and logging. An override of that form therefore sees these additions too.
  addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
  addChild(child, zOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
  if (!child) {
    logWarning("node: addChild with a null child ignored");
    return;
  }
  if (child == this) {
    logWarning("node: a node cannot be its own child");
    return;
  }
  if (child->parent_) {
    logWarning("node: addChild of a node that already has a parent ignored");
    return;
  }
  // The checks above come before any change, so a refused child keeps its tag, z-order and
  // reference count. This reference belongs to children_ and is given back in detachChild or the
  // destructor.
  child->retain();
  child->tag_ = tag;
  child->parent_ = this;
  insertChild(child, zOrder);
  // Without the cascade the child's displayed values are left as they are.
  if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
  if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
  // Entering comes last because onEnter may run subclass code that expects the parent, tag, order
  // and displayed colour to be in place. Under a parent that is not running, the child waits for
  // the parent's own onEnter.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

// Keeps children_ sorted by z, which the binary search here and the two loops in visit rely on.
// The reference count is untouched: addChild has just retained the child, and reorderChild still
// holds the old reference. With siblings at z 0, 0 and 5, a new child at z 0 lands at index 2.
void Node::insertChild(Node* child, int zOrder) {
  Director::shared().setNeedsRedraw();
  child->zOrder_ = zOrder;
  child->orderOfArrival_ = nextArrival();
  // The new child goes after every sibling with the same or lower z.
  auto at =
      std::upper_bound(children_.begin(), children_.end(), zOrder, [](int z, const Node* n) { return z < n->zOrder_; });
  children_.insert(at, child);
}

// The index must be below children_.size(). The exit call-backs run while parent_ is still set, so
// they can still reach the parent.
void Node::detachChild(size_t index, bool cleanup) {
  Director::shared().setNeedsRedraw();
  Node* child = children_[index];
  if (running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  // Without cleanup the child's actions and schedules stay registered but paused, so adding it to
  // a running parent again resumes them.
  if (cleanup) child->cleanup();
  // Look again: onExit may have changed the children.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  child->parent_ = nullptr;
  // This may destroy the child, so it has to be the last use of the pointer.
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  // Only the pointer value is compared before this point, so a node belonging to another parent is
  // ignored.
  if (it == children_.end()) return;
  detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParent() {
  removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  // The parent's reference may be the last one, so a caller must not touch this node afterwards
  // unless it holds its own.
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

Node* Node::getChildByTag(int tag) const {
  // The invalid tag is what untagged nodes carry, so searching for it would return an arbitrary
  // one of them.
  if (tag == kInvalidTag) return nullptr;
  // Direct children only; when tags repeat, the first in drawing order wins.
  for (Node* child : children_)
    if (child->tag_ == tag) return child;
  return nullptr;
}

void Node::reorderChild(Node* child, int zOrder) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  // The child leaves the list without a release or an exit call-back, so it keeps running. It goes
  // behind siblings of equal z even when its z does not change.
  children_.erase(it);
  insertChild(child, zOrder);
}

void Node::setZOrder(int zOrder) {
  if (parent_) {
    parent_->reorderChild(this, zOrder);
  } else {
    // With no siblings to sort among, the value is just kept; addChild without a z-order picks it
    // up later.
    zOrder_ = zOrder;
  }
}

void Node::setUserObject(RefObject* object) {
  assignRetained(userObject_, object);
}

void Node::transformChanged() {
  // The flag is set before the hook, so a hook that reads the transform gets the new one. Children
  // need no marking, since they cache only their transform to this node.
  transformDirty_ = true;
  Director::shared().setNeedsRedraw();
  onTransformChanged();
}

void Node::updateAnchorPointInPoints() {
  // The anchor is a fraction of the size: (0.5, 0.5) on a 200 by 100 node gives (100, 50). Both
  // the anchor and size setters must call this before the transform is made again.
  anchorPointInPoints_ = Point(contentSize_.width * anchorPoint_.x, contentSize_.height * anchorPoint_.y);
}

void Node::setPosition(const Point& position) {
  position_ = position;
  transformChanged();
}

void Node::getPosition(float* x, float* y) const {
  if (x) *x = position_.x;
  if (y) *y = position_.y;
}

void Node::setAnchorPoint(const Point& anchor) {
  anchorPoint_ = anchor;
  updateAnchorPointInPoints();
  transformChanged();
}

void Node::setContentSize(const Size& size) {
  contentSize_ = size;
  updateAnchorPointInPoints();
  markTransformDirty();  // already, for a hook that reads the transform
  onContentSizeChanged();
  // The size hook may have read the transform and so cleared the flag; this sets it again and then
  // runs the transform hook.
  transformChanged();
}

void Node::setScale(float scale) {
  setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  transformChanged();
}

void Node::setScaleX(float scaleX) {
  setScale(scaleX, scaleY_);
}

void Node::setScaleY(float scaleY) {
  setScale(scaleX_, scaleY);
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  transformChanged();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
  ignoreAnchorPointForPosition_ = ignore;
  transformChanged();
}

// --- colour and opacity

void Node::setColor(const Color3B& color) {
  color_ = color;
  // White is the neutral parent: multiplying by 255 and dividing by 255 leaves the node's own
  // colour unchanged.
  Color3B parentColor(255, 255, 255);
  if (parent_ && parent_->cascadeColor_) parentColor = parent_->displayedColor_;
  updateDisplayedColor(parentColor);
}

void Node::setOpacity(uint8_t opacity) {
  opacity_ = opacity;
  uint8_t parentOpacity = 255;
  if (parent_ && parent_->cascadeOpacity_) parentOpacity = parent_->displayedOpacity_;
  updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  // The product is computed as int, at most 65025, so it cannot overflow, and the division rounds
  // down: 128 under a parent at 128 gives 16384 / 255 = 64.
  displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
  Director::shared().setNeedsRedraw();
  onDisplayedColorChanged();
  // The walk stops at a node that does not cascade, so its descendants keep their values.
  if (cascadeOpacity_)
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
  // Each channel is scaled separately, rounding down: 200 under a parent channel of 100 gives 78.
  displayedColor_ = Color3B(static_cast<uint8_t>(color_.r * parentColor.r / 255),
                            static_cast<uint8_t>(color_.g * parentColor.g / 255),
                            static_cast<uint8_t>(color_.b * parentColor.b / 255));
  Director::shared().setNeedsRedraw();
  onDisplayedColorChanged();
  if (cascadeColor_)
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
  if (cascadeOpacity_ == enabled) return;
  cascadeOpacity_ = enabled;
  // Switching off passes 255, which returns the children to their own opacity. This node's
  // displayed value does not depend on the flag.
  for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
  if (cascadeColor_ == enabled) return;
  cascadeColor_ = enabled;
  for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B(255, 255, 255));
}

void Node::setVisible(bool visible) {
  if (visible != visible_) Director::shared().setNeedsRedraw();
  visible_ = visible;
}

void Node::setOpacityModifyRGB(bool modify) {
  opacityModifyRGB_ = modify;
  Director::shared().setNeedsRedraw();
  for (Node* child : children_) child->setOpacityModifyRGB(modify);
}

// --- actions

Action* Node::runAction(Action* action) {
  if (!action) {
    logWarning("node: runAction with a null action ignored");
    return nullptr;
  }
  // The last argument adds the action paused when the node is not running; onEnter resumes it.
  if (ActionManager* manager = Director::shared().getActionManager()) manager->addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() {
  if (ActionManager* manager = Director::shared().getActionManager()) manager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  if (!action) return;
  if (ActionManager* manager = Director::shared().getActionManager()) manager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
  if (ActionManager* manager = Director::shared().getActionManager()) manager->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
  ActionManager* manager = Director::shared().getActionManager();
  // The lookup does not change the node; the cast is there because the manager takes a non-const
  // target.
  return manager ? manager->getActionByTag(tag, const_cast<Node*>(this)) : nullptr;
}

size_t Node::numberOfRunningActions() const {
  ActionManager* manager = Director::shared().getActionManager();
  return manager ? manager->numberOfRunningActionsInTarget(const_cast<Node*>(this)) : 0;
}

// --- schedules

void Node::scheduleUpdate() {
  scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
  if (Scheduler* scheduler = Director::shared().getScheduler()) scheduler->scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() {
  if (Scheduler* scheduler = Director::shared().getScheduler()) scheduler->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval) {
  // An empty function is refused here, since calling one later from the scheduler would throw.
  if (!fn) return;
  if (Scheduler* scheduler = Director::shared().getScheduler())
    scheduler->schedule(std::move(fn), this, key, interval, Scheduler::kRepeatForever, 0, !running_);
}

void Node::scheduleOnce(std::function<void(float)> fn, const std::string& key, float delay) {
  if (!fn) return;
  if (Scheduler* scheduler = Director::shared().getScheduler())
    scheduler->schedule(std::move(fn), this, key, 0, 0, delay, !running_);
}

void Node::unschedule(const std::string& key) {
  if (Scheduler* scheduler = Director::shared().getScheduler()) scheduler->unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
  Scheduler* scheduler = Director::shared().getScheduler();
  return scheduler && scheduler->isScheduled(this, key);
}

void Node::unscheduleAllSelectors() {
  if (Scheduler* scheduler = Director::shared().getScheduler()) scheduler->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
  Director& director = Director::shared();
  if (Scheduler* scheduler = director.getScheduler()) scheduler->pauseTarget(this);
  if (ActionManager* manager = director.getActionManager()) manager->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
  Director& director = Director::shared();
  if (Scheduler* scheduler = director.getScheduler()) scheduler->resumeTarget(this);
  if (ActionManager* manager = director.getActionManager()) manager->resumeTarget(this);
}

// --- life cycle
// Children are walked over a retained copy: a call-back may add or remove siblings.

namespace {
template <typename Fn>
void forEachChildSafely(const std::vector<Node*>& children, Fn fn) {
  // Children added during the walk are not in the copy and are not visited, while one removed
  // during it is still called. The references are dropped after the whole walk, so no pointer in
  // the copy dies early.
  if (children.empty()) return;
  std::vector<Node*> copy(children);
  for (Node* child : copy) child->retain();
  for (Node* child : copy) fn(child);
  for (Node* child : copy) child->release();
}
}  // namespace

void Node::onEnter() {
  // Set before the walk, so that a child added by a call-back enters at once through addChild. The
  // isRunning test then keeps a child that was removed and added again meanwhile from entering
  // twice.
  running_ = true;
  forEachChildSafely(children_, [](Node* child) {
    if (!child->isRunning()) child->onEnter();
  });
  // The node's own actions and schedules start moving after its children have entered.
  resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
  forEachChildSafely(children_, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
  forEachChildSafely(children_, [](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
  pauseSchedulerAndActions();
  // Cleared before the walk, so a child added by an exit call-back is not entered under a node
  // that is leaving.
  running_ = false;
  forEachChildSafely(children_, [](Node* child) {
    if (child->isRunning()) child->onExit();
  });
}

void Node::cleanup() {
  // Unlike the pause in onExit, this drops the actions and schedules for good; onEnter cannot
  // bring them back.
  stopAllActions();
  unscheduleAllSelectors();
  forEachChildSafely(children_, [](Node* child) { child->cleanup(); });
}

// --- transforms

const AffineTransform& Node::nodeToParentTransform() const {
  if (transformDirty_) {
    float x = position_.x, y = position_.y;
    if (ignoreAnchorPointForPosition_) {
      // Adding the anchor offset cancels the one subtracted below. At position (10, 20) with an
      // anchor offset of (50, 25), x becomes 60 and the corner lands at 60 - 50 = 10.
      x += anchorPointInPoints_.x;
      y += anchorPointInPoints_.y;
    }
    float cosR = 1, sinR = 0;
    // An unrotated node skips the trigonometry and keeps exact factors of 1 and 0.
    if (rotation_ != 0) {
      const float radians = rotation_ * kPi / 180.0f;
      cosR = std::cos(radians);
      sinR = std::sin(radians);
    }
    // translate(position) · rotate(clockwise) · scale · translate(−anchor)
    const float a = cosR * scaleX_, b = -sinR * scaleX_;
    const float c = sinR * scaleY_, d = cosR * scaleY_;
    const float ax = anchorPointInPoints_.x, ay = anchorPointInPoints_.y;
    // The last two terms make the anchor land exactly on the position. At 90 degrees and scale 1,
    // a is 0 and b is -1, so the node's x axis points down: clockwise with y up.
    transform_ = AffineTransform::make(a, b, c, d, x - a * ax - c * ay, y - b * ax - d * ay);
    transformDirty_ = false;
  }
  // The reference is to the cached member, whose contents change with a later rebuild; callers
  // that need a lasting value copy it.
  return transform_;
}

AffineTransform Node::parentToNodeTransform() const {
  return nodeToParentTransform().inverse();
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  // The child's transform is applied first, then each ancestor's. The product is not cached, so
  // the cost grows with depth; visit avoids this by handing the world transform down.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
  return t;
}

AffineTransform Node::worldToNodeTransform() const {
  return nodeToWorldTransform().inverse();
}

Point Node::convertToNodeSpace(const Point& worldPoint) const {
  return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
  return nodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
  // The anchor is taken off after the conversion, in node units: node point (60, 25) with an
  // anchor offset of (50, 25) gives (10, 0).
  return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
  // The reverse order of the function above: the anchor is added while the point is still in node
  // space.
  return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
  return touch ? convertToNodeSpace(touch->getLocation()) : Point();
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
  return touch ? convertToNodeSpaceAR(touch->getLocation()) : Point();
}

Rect Node::boundingBox() const {
  return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  // A hidden node hides its whole subtree, but its actions and schedules go on.
  if (!visible_) return;
  const AffineTransform world = parentToWorld.concat(nodeToParentTransform());
  const size_t n = children_.size();
  size_t i = 0;
  // Stops at the first child with z of 0 or more, which works because the list is sorted. With z
  // values -1, 0 and 2, one child is drawn behind the node and i stays at 1 for the second loop.
  for (; i < n && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, world);
  draw(renderer, world);
  // Indexing (not iterators) and a bound re-read: a draw must not invalidate the walk.
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace engine
