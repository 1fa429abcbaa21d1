// Counting score label.
#include "ScoreLabel.h"

#include <cmath>
#include <cstdio>

#include "base/Log.h"

namespace {

// Truncated towards zero and kept within int, so that no score can make the conversion undefined.
int truncatedScore(double score) {
  if (score >= 2147483647.0) return 2147483647;
  if (score <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(score);
}

}  // namespace

ScoreLabel* ScoreLabel::create(const std::string& text, const std::string& framePrefix,
                               const std::string& textureFile) {
  return engine::createInitialised<ScoreLabel>(&ScoreLabel::initWithString, text, framePrefix, textureFile, "");
}

void ScoreLabel::setShowScore(double score, bool animated) {
  if (!std::isfinite(score)) {
    engine::logWarning("ScoreLabel: a score that is not a number is ignored");
    return;
  }
  if (animated) {
    if (score > targetScore_) targetScore_ = score;
    if (isUpdating_) scheduleCounting();
    return;
  }
  targetScore_ = showScore_ = score;
  showNumber();
}

int ScoreLabel::getCurrentShowScore() const {
  return truncatedScore(showScore_);
}

void ScoreLabel::startUpdate() {
  isUpdating_ = true;
  scheduleCounting();
}

void ScoreLabel::scheduleCounting() {
  if (isScheduled_) return;
  scheduleUpdate();
  isScheduled_ = true;
}

float ScoreLabel::countScoreSpeed(float difference) {
  float s = std::ceil(difference * 1.2f);
  return s > 2 ? s : 2;
}

void ScoreLabel::update(float dt) {
  if (!isUpdating_ || !(showScore_ < targetScore_)) {
    // Nothing to count: an idle label must not keep the frame loop awake.
    unscheduleUpdate();
    isScheduled_ = false;
    return;
  }
  showScore_ += static_cast<double>(countScoreSpeed(static_cast<float>(targetScore_ - showScore_))) * dt;
  // Ends exactly on the target, so that the next frame finds nothing left and unschedules.
  if (showScore_ > targetScore_) showScore_ = targetScore_;
  showNumber();
}

// Cleanup drops the schedule, so the next start must make it again.
void ScoreLabel::cleanup() {
  LabelSpriteFrame::cleanup();
  isScheduled_ = false;
}

void ScoreLabel::showNumber() {
  char text[16];
  std::snprintf(text, sizeof text, "%d", getCurrentShowScore());
  setString(text);
}
