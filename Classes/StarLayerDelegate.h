// What the board view reports to the game scene; every operation does nothing unless overridden.
#pragma once

namespace engine {
class RefDictionary;
}
class StarEliminateParam;
class StarSprite;

class StarLayerDelegate {
 public:
  virtual ~StarLayerDelegate();

  virtual void starLayerDidLock() {}
  virtual void starLayerDidUnlock() {}
  // A new group of count >= 2 cats is selected.
  virtual void starLayerDidSelectStars(int count) { (void)count; }
  // Once per cleared group, at the touch that clears it; selected holds the group's sprites.
  virtual void starLayerGetScore(engine::RefDictionary* selected) { (void)selected; }
  // Once per cleared group, when its last cat is gone and settling begins.
  virtual void starLayerDidEliminateStar(int count, StarSprite* lastSprite) {
    (void)count;
    (void)lastSprite;
  }
  // For each cat of a cleared group as it explodes.
  virtual void starLayerWillEliminateStar(StarEliminateParam* param) { (void)param; }
  // No move left after settling.
  virtual void starLayerGameOver() {}
  // For each leftover cat cleared at the end of a stage, with the bonus left after it.
  virtual void starLayerEliminateBonueStar(int bonus) { (void)bonus; }
  // After the leftover cats were cleared, with the bonus paid.
  virtual void starLayerDidEliminateBonusStar(int bonus) { (void)bonus; }
};
