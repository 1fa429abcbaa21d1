// Stage-clear move with its trail, and the trail copies both trail actions drop.
#include "StageClearMove.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "core/Application.h"
#include "nodes/Sprite.h"

using namespace engine;

namespace {

constexpr float kTrailInterval = 0.05f;
constexpr float kCopyFade = 0.2f;

}  // namespace

StageClearMove* StageClearMove::create(float duration, const Point& position) {
  return createAutoreleased<StageClearMove>(duration, position);
}

void StageClearMove::update(float t) {
  // The timer adds the progress, not the time, so copies come closer together as the action proceeds.
  trailTimer_ += getDuration() * t;
  if (!target_) return;
  MoveTo::update(t);
  if (trailTimer_ > kTrailInterval) {
    trailTimer_ = 0;
    dropTrailCopy(target_);
  }
}

void StageClearMove::removeSender(Node* sender) {
  if (sender) sender->removeFromParentAndCleanup(true);
}

void StageClearMove::dropTrailCopy(Node* node) {
  Node* parent = node ? node->getParent() : nullptr;
  if (!parent) return;
  bool chinese = Application::isChinese();
  Sprite* copy = Sprite::createWithSpriteFrameName(chinese ? "Game/StageClear_Zh.png" : "Game/StageClear_En.png");
  copy->setAnchorPoint(node->getAnchorPoint());
  copy->setPosition(node->getPosition());
  copy->setScaleX(node->getScaleX());
  copy->setScaleY(node->getScaleY());
  copy->setOpacity(node->getOpacity());
  parent->addChild(copy, 0);
  copy->runAction(Sequence::create(FadeTo::create(kCopyFade, 0), CallFuncN::create(&StageClearMove::removeSender)));
}
