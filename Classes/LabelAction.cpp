// Counting action for labels.
#include "LabelAction.h"

#include <cmath>
#include <string>

#include "LabelSpriteFrame.h"
#include "base/TextFormat.h"
#include "core/Application.h"
#include "nodes/Label.h"

using namespace engine;

namespace {}  // namespace

// Turns an action's progress into label text: init stores the range, and each update computes the
// number in between and writes it to whichever kind of label the target is.
LabelAction* LabelAction::create(float duration, int from, int to) {
  return createAutoreleased<LabelAction>(duration, from, to);
}

bool LabelAction::init(float duration, int from, int to) {
  from_ = from;
  to_ = to;
  // Subtracted in double, since an int difference could overflow for ends far apart.
  delta_ = static_cast<float>(static_cast<double>(to) - from);
  return ActionInterval::init(duration);
}

void LabelAction::update(float t) {
  if (!target_) return;
  // The last step shows exactly `to`, whatever the float arithmetic gives on the way.
  int value = to_;
  // Truncates towards zero: counting from 0 to 50, t = 0.25 gives 12.5 and shows 12.
  if (t < 1) value = static_cast<int>(std::trunc(from_ + static_cast<double>(delta_) * t));
  const std::string text = isBonusAction_ ? formatText(Application::isChinese() ? "奖励 %d 分 " : "BONUS %d ", value)
                                          : std::to_string(value);
  if (LabelSpriteFrame* picture = dynamic_cast<LabelSpriteFrame*>(target_))
    picture->setString(text.c_str());
  else if (Label* label = dynamic_cast<Label*>(target_))
    label->setString(text);
}
