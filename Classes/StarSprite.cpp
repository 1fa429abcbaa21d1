// Cat sprite: picture by kind, selected look and hop.
#include "StarSprite.h"

#include "ResolutionHelper.h"
#include "StarData.h"
#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/IntervalActions.h"
#include "base/Log.h"
#include "base/RefString.h"
#include "resources/SpriteFrameCache.h"

using namespace engine;

StarSprite::~StarSprite() {
  releaseAndClear(starData_);
}

StarSprite* StarSprite::create(StarData* data) {
  return createInitialised<StarSprite>(&StarSprite::initWithStarData, data);
}

bool StarSprite::initWithStarData(StarData* data) {
  if (!data) return false;
  const std::string name = data->getStarFileName()->getString();
  SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(name);
  // Failing here makes create return null, and StarLayer then keeps the cat in its model without a
  // sprite.
  if (!frame) {
    logWarning("StarSprite: no sprite frame %s", name.c_str());
    return false;
  }
  if (!initWithSpriteFrame(frame)) return false;
  setStarData(data);
  return true;
}

void StarSprite::setStarData(StarData* data) {
  if (data == starData_) return;
  assignRetained(starData_, data);
}

float StarSprite::selectedFrameSide() {
  return ResolutionHelper::valueFor(50, 34, 74);
}

void StarSprite::selected() {
  Sprite* frame = Sprite::createWithSpriteFrameName("Game/SelectedFrame.png");
  float frameWidth = frame->getContentSize().width;
  float scale = getScale();
  frame->setAnchorPoint(Point(0.5f, 0.5f));
  frame->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  // A missing frame picture or a zero scale would divide by zero: keep scale 1 then.
  if (frameWidth > 0 && scale != 0) frame->setScale(selectedFrameSide() / frameWidth / scale);
  // Order -1 draws the frame behind the cat, and the tag lets unselected() find it again.
  addChild(frame, -1, kSelectedFrameTag);

  if (starData_) setDisplayFrameName(starData_->getStarOnFileName()->getString());
  // The two moves cancel out, so after 0.2 s the cat is back where it started. unselected() lets
  // the hop run out, since stopping it midway would leave the cat off its cell.
  runAction(Sequence::create(EaseSineInOut::create(MoveBy::create(0.1f, Point(0, 3))),
                             EaseSineInOut::create(MoveBy::create(0.1f, Point(0, -3)))));
}

void StarSprite::unselected() {
  if (starData_) setDisplayFrameName(starData_->getStarFileName()->getString());
  removeChildByTag(kSelectedFrameTag, true);
}
