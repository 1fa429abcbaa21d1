// Magic-fish counter node.
#include "MagicFishLabel.h"

#include <string>

#include "DataSource.h"
#include "GameUser.h"
#include "LabelSpriteFrame.h"
#include "core/Application.h"
#include "nodes/Sprite.h"

using namespace engine;

namespace {

// Shows the player's fish count beside a fish picture and sizes the node to what is visible.
// init() builds and retains both children, reloadData() reads the count again, and both end in
// layout(). Visibility has to be set before layout(), which chooses its arrangement by it.
constexpr int kPictureLimit = 100;

// Counts 0 while there is no user, so the picture then shows with a 0.
int magicFish() {
  GameUser* user = DataSource::sharedDataSource()->getGameUser();
  return user ? user->getMagicStarNumber() : 0;
}

}  // namespace

MagicFishLabel* MagicFishLabel::create() {
  return createAutoreleased<MagicFishLabel>();
}

MagicFishLabel::~MagicFishLabel() {
  releaseAndClear(picture_);
  releaseAndClear(number_);
}

bool MagicFishLabel::init() {
  if (!Node::init()) return false;
  bool chinese = Application::isChinese();

  assignRetained(picture_, Sprite::create(chinese ? "Game/MagicFish_Zh.png" : "Game/MagicFish_En.png"));
  picture_->setAnchorPoint(Point(0, 0.5f));
  picture_->setPosition(Point(0, picture_->getContentSize().height / 2));
  picture_->setScale(kPictureScale.current());
  addChild(picture_);

  int fish = magicFish();
  picture_->setVisible(fish < kPictureLimit);
  LabelSpriteFrame* number = LabelSpriteFrame::create(std::to_string(fish), "TopNumber/", "Normal/ScoreNumber.png");
  if (!number) return false;
  assignRetained(number_, number);
  number_->setAnchorPoint(Point(0, 0.5f));
  number_->setScale(kNumberScale.current());
  addChild(number_);
  layout();
  return true;
}

void MagicFishLabel::reloadData() {
  int fish = magicFish();
  number_->setString(std::to_string(fish));
  picture_->setVisible(fish < kPictureLimit);
  layout();
}

// Content sizes are unscaled, so widths are multiplied by the scale first. A 40 wide picture at
// 1.1 and a 20 wide number at 0.5 give 44 and 10: the number starts at 46 and the node is 56 wide,
// or 10 with the picture hidden.
void MagicFishLabel::layout() {
  const Size& picture = picture_->getContentSize();
  float pictureWidth = picture.width * picture_->getScale();
  float numberWidth = number_->getContentSize().width * number_->getScale();
  if (picture_->isVisible()) {
    number_->setPosition(Point(pictureWidth + 2, picture_->getPositionY()));
    setContentSize(Size(pictureWidth + 2 + numberWidth, picture.height));
  } else {
    number_->setPosition(Point(0, picture.height / 2));
    setContentSize(Size(numberWidth, picture.height));
  }
}
