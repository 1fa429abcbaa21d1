// Board controller: the model changes at the touch; sprites, sounds and delegate calls follow on
// action sequences. The lock flag keeps touches out while those sequences are pending.
#include "StarLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "EliminateRowsAndNumber.h"
#include "ExplodeParticle.h"
#include "FreeFallAction.h"
#include "GameData.h"
#include "GameSound.h"
#include "MoveX.h"
#include "NumberFloat.h"
#include "NumberInt.h"
#include "ReplaceParticle.h"
#include "ResolutionHelper.h"
#include "SlowFallActionY.h"
#include "StarEliminateParam.h"
#include "StarLayerDelegate.h"
#include "StarSprite.h"
#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "base/Log.h"
#include "base/RefArray.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "core/Director.h"
#include "resources/TextureCache.h"

using namespace engine;

namespace {

// The board is square: the same bound serves the column and the row loops below.
constexpr int kBoard = GameData::kBoardSize;

// Board coordinates by truncation toward zero; values no int can hold land far off the board.
int cellIndex(double v) {
  // The range test must come before the cast, since converting a double that no int can hold is
  // undefined. In range, 2.7 becomes 2.
  if (!std::isfinite(v) || v > 1e6 || v < -1e6) return -1000000;
  return static_cast<int>(v);
}

// Delays are summed in double and stored as float, so long chains keep their exact steps.
float addSeconds(float t, double step) {
  return static_cast<float>(static_cast<double>(t) + step);
}

}  // namespace

StarLayer::~StarLayer() {
  // Cleared first, so that nothing run during the teardown can still report to the scene.
  delegate_ = nullptr;
  // Pending call-backs on the cats point at this layer: stop them before it goes.
  for (Node* child : getChildren()) child->cleanup();
  releaseAndClear(gameData_);
  releaseAndClear(starSprites_);
  releaseAndClear(selectedStars_);
}

StarLayer* StarLayer::create(GameData* data) {
  return createInitialised<StarLayer>(&StarLayer::initWithGameData, data);
}

float StarLayer::cellSize() const {
  return gameData_->getCellSize();
}

float StarLayer::normalScaleFor(Node* sprite) const {
  // The margin leaves a small space between neighbouring cats. With a cell of 48, a margin of 2
  // and a picture 92 wide the scale is 46 / 92 = 0.5; a picture without width keeps scale 1
  // instead of dividing by zero.
  float margin = ResolutionHelper::valueFor(2.0f, 0.0f, 2.0f);
  float width = sprite->getContentSize().width;
  return width > 0 ? (cellSize() - margin) / width : 1.0f;
}

bool StarLayer::initWithGameData(GameData* data) {
  if (!data) {
    logError("StarLayer: no game data");
    return false;
  }
  if (!Layer::init()) return false;
  assignRetained(gameData_, data);
  // Both dictionaries are retained because the layer uses them long after this call; the
  // destructor gives the references back.
  starSprites_ = RefDictionary::create();
  starSprites_->retain();
  selectedStars_ = RefDictionary::create();
  selectedStars_->retain();

  float winHeight = Director::shared().getWinSize().height;
  if (RefDictionary* stars = data->getStars()) {
    for (const RefDictionary::Entry& entry : stars->entries()) {
      auto* star = dynamic_cast<StarData*>(entry.value);
      if (!star) continue;
      StarSprite* sprite = StarSprite::create(star);
      // A cat whose picture is missing stays in the model without a sprite, which is why later
      // steps check every sprite they look up.
      if (!sprite) continue;
      sprite->setScale(normalScaleFor(sprite));
      sprite->setAnchorPoint(Point(0.5f, 0.5f));
      Point cell = positionWithPos(star->getPosX(), star->getPosY());
      // The cats wait one window height above their cells until showStars drops them.
      sprite->setPosition(cell.x, cell.y + winHeight);
      starSprites_->setObject(sprite, entry.key.text);
      addChild(sprite);
    }
  }
  // Neither this method nor showStars sets the lock, so a caller that wants touches kept out
  // during the drop must lock the board itself and unlock it after the time showStars returns.
  isLock_ = false;
  return true;
}

Point StarLayer::positionWithPos(int x, int y) const {
  float size = cellSize();
  // Half a cell leads to the centre: with cells of 48, cell (2, 0) lies at (120, 24).
  return Point(size / 2 + size * x, size / 2 + size * y);
}

float StarLayer::showStars() {
  float end = 0;
  // Cats land up to 0.1 s after their row's time; the board opens only once the last one is home,
  // so that a selected cat's hop never outlives its fall and leaves it off its cell.
  float lastLanding = 0;
  for (int y = 0; y < kBoard; ++y) {
    // Rows start 0.1 s apart from the bottom up, so row 3 begins to fall at 0.3 s.
    float rowDelay = 0.1f * y;
    for (int x = 0; x < kBoard; ++x) {
      auto* sprite = static_cast<StarSprite*>(starSprites_->objectForKey(StarData::keyStringFromPos(x, y)));
      if (!sprite) continue;
      FreeFallAction* fall = FreeFallAction::create(sprite->getPosition(), positionWithPos(x, y));
      // lrand48 gives 0 to 2^31 - 1, so the quotient runs from 0 up to 1 and scatters the cats of
      // a row over 0.1 s.
      float r = static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0);
      float delay = rowDelay + r * 0.1f;
      sprite->runAction(Sequence::create(DelayTime::create(delay), fall));
      // Leaves out the random part: the row's single landing sound is timed by its nominal start
      // plus the fall.
      end = fall->getDuration() + rowDelay;
      lastLanding = std::max(lastLanding, delay + fall->getDuration());
    }
    runAction(Sequence::create(DelayTime::create(end), CallFunc::create([this] { playFallEffect(); })));
  }
  return std::max(end, lastLanding);
}

void StarLayer::starLayerLock() {
  // The flag changes before the delegate is told, so getIsLock already gives the new state inside
  // the call-back; starLayerUnlock keeps the same order.
  isLock_ = true;
  if (delegate_) delegate_->starLayerDidLock();
}

void StarLayer::starLayerUnlock() {
  isLock_ = false;
  if (delegate_) delegate_->starLayerDidUnlock();
}

void StarLayer::touchAtPosition(const Point& position) {
  if (isLock_) return;
  // With cells of 48, a touch at (100, 30) gives column 2 and row 0, hence the key "2_0".
  int x = cellIndex(static_cast<double>(position.x) / cellSize());
  int y = cellIndex(static_cast<double>(position.y) / cellSize());
  std::string key = StarData::keyStringFromPos(x, y);

  if (selectedStars_->count() > 0) {
    // A touch inside the selected group clears it. A touch elsewhere drops the selection and goes
    // on, so the same touch can select a new group.
    if (selectedStars_->objectForKey(key)) {
      eliminateSelectedStars();
      return;
    }
    unselectAllSelectedStars();
  }

  StarData* star = gameData_->starDataWithPos(x, y);
  if (!star) return;
  // The touched cat goes in before the search, so the search finds it marked and does not add it
  // again.
  addSpriteToSelected(star);
  checkNearSame(star);
  // A lone cat is no group. It is dropped without unselected(), because no sprite has been given
  // the selected look yet.
  if (selectedStars_->count() < 2) {
    selectedStars_->removeAllObjects();
    return;
  }
  GameSound::sharedGameSound()->playEffect(kGameSoundEffectSelectStar);
  for (const RefDictionary::Entry& entry : selectedStars_->entries()) static_cast<StarSprite*>(entry.value)->selected();
  if (delegate_) delegate_->starLayerDidSelectStars(static_cast<int>(selectedStars_->count()));
}

void StarLayer::unselectAllSelectedStars() {
  if (selectedStars_->count() == 0) return;
  for (const RefDictionary::Entry& entry : selectedStars_->entries())
    static_cast<StarSprite*>(entry.value)->unselected();
  selectedStars_->removeAllObjects();
}

void StarLayer::addSpriteToSelected(StarData* data) {
  if (!data) return;
  std::string key = StarData::keyStringFromPos(data->getPosX(), data->getPosY());
  // Uses the same cell key as starSprites_, so eliminateSelectedStars can remove entries from that
  // dictionary and the model by the keys of the selection.
  if (RefObject* sprite = starSprites_->objectForKey(key)) selectedStars_->setObject(sprite, key);
}

// Flood fill over equal neighbours, with selectedStars_ as the record of visited cells. All new
// neighbours are marked before any is explored, and each exploration follows a newly added key, so
// the recursion ends. The order of marking, left, right, up, down, also sets the order of the
// later bursts.
void StarLayer::checkNearSame(StarData* data) {
  if (!data) return;
  int x = data->getPosX(), y = data->getPosY();
  StarData* neighbours[4] = {gameData_->starDataWithPos(x - 1, y), gameData_->starDataWithPos(x + 1, y),
                             gameData_->starDataWithPos(x, y + 1), gameData_->starDataWithPos(x, y - 1)};
  std::vector<StarData*> marked;
  for (StarData* neighbour : neighbours) {
    // Empty and off-board cells come back as null and must fail this test, since the next line
    // reads the neighbour.
    if (!data->checkSame(neighbour)) continue;
    std::string key = StarData::keyStringFromPos(neighbour->getPosX(), neighbour->getPosY());
    if (selectedStars_->objectForKey(key)) continue;
    addSpriteToSelected(neighbour);
    // A cat without a sprite is never selected, so it is not explored either (it could be
    // reached again and again otherwise).
    if (selectedStars_->objectForKey(key)) marked.push_back(neighbour);
  }
  for (StarData* neighbour : marked) checkNearSame(neighbour);
}

bool StarLayer::containsRows(RefArray* rows, NumberInt* row) const {
  if (!rows || !row) return false;
  for (RefObject* object : *rows)
    if (row->isEqual(object)) return true;
  return false;
}

void StarLayer::eliminateSelectedStars() {
  if (selectedStars_->count() == 0) return;
  // Locked before anything changes; the lock stays on until didRepair finds another move.
  starLayerLock();

  const int n = static_cast<int>(selectedStars_->count());
  RefArray* columns = RefArray::create();
  float t = 0;
  int k = 1;
  StarSprite* last = nullptr;
  for (const RefDictionary::Entry& entry : selectedStars_->entries()) {
    auto* sprite = static_cast<StarSprite*>(entry.value);
    // The share depends on the size of the whole group, so it is the same for each of its cats.
    StarEliminateParam* param = StarEliminateParam::create(sprite, GameData::perscoreWithStarNumber(n));
    // The order matters: the particle takes its position and picture from the sprite, and the
    // delegate is told while the sprite is still on the board, so removeSender has to come last.
    sprite->runAction(Sequence::create(
        DelayTime::create(t),
        CallFuncO::create([this](RefObject* o) { playEliminateEffect(static_cast<NumberInt*>(o)); },
                          NumberInt::create(k)),
        CallFuncN::create([this](Node* node) { showExplodeParticle(static_cast<StarSprite*>(node)); }),
        CallFuncO::create([this](RefObject* o) { willEliminateStar(static_cast<StarEliminateParam*>(o)); }, param),
        CallFuncN::create([this](Node* node) { removeSender(node); })));
    // Bursts follow 0.12 s apart: a group of three goes at 0, 0.12 and 0.24 s, and t ends at 0.36.
    t = addSeconds(t, 0.12);

    if (StarData* star = sprite->getStarData()) {
      // Collects each affected column once, so that settling later runs a single time per column.
      NumberInt* column = NumberInt::create(star->getPosX());
      if (!containsRows(columns, column)) columns->addObject(column);
    }
    // Model and sprite dictionary lose the cat at once, while its sprite stays a child of the
    // layer until its burst. The loop walks selectedStars_, so that dictionary must not be emptied
    // before the end.
    starSprites_->removeObjectForKey(entry.key.text);
    gameData_->removeStarForKey(RefString::create(entry.key.text));
    assignRetained(last, sprite);
    ++k;
  }

  // Must come before selectedStars_ is emptied below, as the delegate reads the group from it.
  if (delegate_) delegate_->starLayerGetScore(selectedStars_);

  EliminateRowsAndNumber* record = EliminateRowsAndNumber::create(n, columns, last);
  releaseAndClear(last);
  // Runs on the layer, because the cats stop their own actions when they go. Taking 0.1 off t
  // starts the settling 0.02 s after the last burst: 0.26 s for a group of three.
  runAction(Sequence::create(
      DelayTime::create(addSeconds(t, -0.1)),
      CallFuncO::create([this](RefObject* o) { didEliminateStarRows(static_cast<EliminateRowsAndNumber*>(o)); },
                        record)));
  selectedStars_->removeAllObjects();
}

void StarLayer::setDefaultDisplayTexture(StarSprite* sprite) {
  if (sprite && sprite->getStarData())
    sprite->setDisplayFrameName(sprite->getStarData()->getStarFileName()->getString());
}

void StarLayer::playEliminateEffect(NumberInt* number) {
  if (number) GameSound::sharedGameSound()->playEliminateEffect(number->getIntValue());
}

void StarLayer::showExplodeParticle(StarSprite* sprite) {
  if (!sprite) return;
  ExplodeParticle* particle = ExplodeParticle::create();
  if (!particle) return;
  particle->setPosition(sprite->getPosition());
  if (StarData* star = sprite->getStarData())
    particle->setTexture(TextureCache::shared().addImage(star->getStarExplodeFileName()->getString()));
  // Added to the layer and not to the sprite, so the burst plays on after the cat is removed;
  // order 10 draws it above the cats.
  addChild(particle, 10);
  runAction(Sequence::create(
      DelayTime::create(3.5f),
      CallFuncO::create([this](RefObject* o) { stopParticle(static_cast<ParticleSystemQuad*>(o)); }, particle)));
}

void StarLayer::stopParticle(ParticleSystemQuad* particle) {
  if (!particle) return;
  particle->stopSystem();
  // Removal follows the stop at once, so particles still in flight vanish with their system.
  particle->removeFromParentAndCleanup(true);
}

void StarLayer::willEliminateStar(StarEliminateParam* param) {
  if (delegate_) delegate_->starLayerWillEliminateStar(param);
}

void StarLayer::removeSender(Node* sender) {
  if (!sender) return;
  // Ends whatever else still runs on the sprite, including the sequence that made this call, which
  // is why this is its last step.
  sender->stopAllActions();
  sender->removeFromParentAndCleanup(true);
}

void StarLayer::playFallEffect() {
  GameSound::sharedGameSound()->playEffect(kGameSoundEffectFall);
}

void StarLayer::playReplaceEffect() {
  GameSound::sharedGameSound()->playEffect(kGameSoundEffectReplace);
}

void StarLayer::showReplaceParticle(StarSprite* sprite) {
  if (!sprite) return;
  ReplaceParticle* particle = ReplaceParticle::create();
  if (!particle) return;
  particle->setPosition(sprite->getPosition());
  addChild(particle, 10);
  runAction(Sequence::create(
      DelayTime::create(1.0f),
      CallFuncO::create([this](RefObject* o) { stopParticle(static_cast<ParticleSystemQuad*>(o)); }, particle)));
}

void StarLayer::replaceStarAtPos(const Point& position, StarValue value) {
  // The point is already a cell and is not divided by the cell size as a touch is: (3, 5) means
  // column 3, row 5.
  int x = cellIndex(position.x), y = cellIndex(position.y);
  StarData* star = gameData_->starDataWithPos(x, y);
  if (!star) return;
  // The model never holds a cell without a kind, nor a kind without pictures.
  if (value < kStarValue1 || value > kStarValue5) {
    logWarning("StarLayer: refused to turn a cat into kind %d", static_cast<int>(value));
    return;
  }
  // The model changes at once, while the picture follows after 0.3 s. setDefaultDisplayTexture
  // reads the kind when it runs, so the new value must be in place by then.
  star->setStarValue(value);
  auto* sprite = static_cast<StarSprite*>(starSprites_->objectForKey(StarData::keyStringFromPos(x, y)));
  if (!sprite) return;
  float scale = normalScaleFor(sprite);
  // The picture is swapped at scale 0, where the change cannot be seen; shrinking and growing take
  // 0.3 s each.
  sprite->runAction(Sequence::create(
      ScaleTo::create(0.3f, 0), CallFunc::create([this] { playReplaceEffect(); }),
      CallFuncN::create([this](Node* node) { setDefaultDisplayTexture(static_cast<StarSprite*>(node)); }),
      CallFuncN::create([this](Node* node) { showReplaceParticle(static_cast<StarSprite*>(node)); }),
      EaseSineOut::create(ScaleTo::create(0.3f, scale))));
}

void StarLayer::eliminateAllStarSprites() {
  GameSound::sharedGameSound()->playEliminateEffect(1);
  const bool few = starSprites_->count() <= 7;
  int c = 0;
  float d = 0;
  for (const RefDictionary::Entry& entry : starSprites_->entries()) {
    auto* sprite = static_cast<StarSprite*>(entry.value);
    // On a fuller board only every eighth cat bursts and the others just vanish: of 20 cats,
    // numbers 0, 8 and 16 burst at 0, 0.02 and 0.04 s. With seven or fewer, each one bursts.
    if (c % 8 == 0 || few) {
      sprite->runAction(Sequence::create(DelayTime::create(d), CallFuncN::create([this](Node* node) {
                                           showExplodeParticle(static_cast<StarSprite*>(node));
                                         }),
                                         CallFuncN::create([this](Node* node) { removeSender(node); })));
      d = addSeconds(d, 0.02);
    } else {
      sprite->removeFromParentAndCleanup(true);
    }
    ++c;
  }
}

// --- settling and the end of the stage

void StarLayer::didEliminateStarRows(EliminateRowsAndNumber* record) {
  if (!record) return;
  if (delegate_) delegate_->starLayerDidEliminateStar(record->getNumber(), record->getStarSprite());

  float longest = 0;
  // Landing times that already have a sound, so columns that land together are heard once and not
  // on top of each other.
  RefArray* sounded = RefArray::create();
  if (RefArray* rows = record->getRows()) {
    for (RefObject* object : *rows) {
      auto* column = dynamic_cast<NumberInt*>(object);
      if (!column) continue;
      float t = repairRow(column->getIntValue());
      if (t > 0) {
        NumberFloat* time = NumberFloat::create(t);
        bool heard = false;
        for (RefObject* other : *sounded) heard = heard || time->isEqual(other);
        if (!heard) {
          sounded->addObject(time);
          runAction(Sequence::create(DelayTime::create(t), CallFunc::create([this] { playFallEffect(); })));
        }
      }
      longest = std::max(longest, t);
    }
  }
  // Columns may close up only after the longest fall. When nothing fell the delay is 0 and the
  // chain still goes on.
  runAction(Sequence::create(DelayTime::create(longest), CallFunc::create([this] { repairColumn(); })));
}

// Walks upwards and counts the empty cells passed: with cats in rows 0, 2 and 4, row 2 drops to 1
// and row 4 to 2. Going from the bottom ensures that a target cell is vacated before a cat is
// moved into it.
float StarLayer::repairRow(int column) {
  int gap = 0;
  float end = 0;
  for (int y = 0; y < kBoard; ++y) {
    StarData* star = gameData_->starDataWithPos(column, y);
    if (!star) {
      ++gap;
      continue;
    }
    if (gap == 0) continue;
    if (StarSprite* sprite = moveStarTo(star, column, y - gap)) {
      SlowFallActionY* rise = SlowFallActionY::create(300, 3000, sprite->getPosition());
      // The fall starts at the height where the rise ends, so the two motions join without a jump.
      // The model has already moved; only the sprite lags behind.
      FreeFallAction* fall = FreeFallAction::create(Point(sprite->getPositionX(), rise->getEndPosition().y),
                                                    positionWithPos(column, y - gap));
      sprite->runAction(Sequence::create(rise, fall));
      end = std::max(end, rise->getDuration() + fall->getDuration());
    }
  }
  return end;
}

StarSprite* StarLayer::moveStarTo(StarData* star, int x, int y) {
  star->retain();  // the model may hold the only reference while its key changes
  // The key is made from the cat's position, so the old one must be taken before setPosX and
  // setPosY. The target cell is expected to be empty.
  RefString* oldKey = star->getKey();
  star->setPosX(x);
  star->setPosY(y);
  gameData_->removeStarForKey(oldKey);
  auto* sprite = static_cast<StarSprite*>(starSprites_->objectForKey(oldKey->getString()));
  if (sprite) {
    // Keeps the sprite alive between leaving the dictionary under the old key and entering it
    // under the new one.
    sprite->retain();
    starSprites_->removeObjectForKey(oldKey->getString());
  }
  RefString* newKey = star->getKey();
  gameData_->setStarForKey(star, newKey);
  if (sprite) {
    starSprites_->setObject(sprite, newKey->getString());
    sprite->release();  // the sprite dictionary holds it again
  }
  star->release();
  return sprite;
}

// Closes empty columns from left to right; shift counts those passed so far. With columns 1 and 2
// empty, column 3 moves by 2 to column 1 in 0.4 s.
void StarLayer::repairColumn() {
  int shift = 0;
  float end = 0;
  for (int x = 0; x < kBoard; ++x) {
    bool empty = true;
    for (int y = 0; y < kBoard; ++y) {
      StarData* star = gameData_->starDataWithPos(x, y);
      if (!star) continue;
      empty = false;
      // With no empty column to the left nothing moves, and one cat is enough to show that the
      // column is not empty.
      if (shift == 0) break;
      if (StarSprite* sprite = moveStarTo(star, x - shift, y)) {
        float duration = static_cast<float>(shift * 0.2);
        sprite->runAction(EaseSineInOut::create(MoveX::create(duration, positionWithPos(x - shift, y))));
        end = std::max(end, duration);
      }
    }
    if (empty) ++shift;
  }
  runAction(Sequence::create(DelayTime::create(end), CallFunc::create([this] { didRepair(); })));
}

void StarLayer::didRepair() {
  // The one place where play resumes after a cleared group. At game over the lock stays on, so no
  // touch can disturb the bonus bursts.
  if (!checkGameOver())
    starLayerUnlock();
  else
    gameOver();
}

bool StarLayer::checkGameOver() const {
  return gameData_->checkGameOver();
}

void StarLayer::gameOver() {
  if (delegate_) delegate_->starLayerGameOver();
  for (const RefDictionary::Entry& entry : starSprites_->entries())
    static_cast<Node*>(entry.value)
        ->runAction(Sequence::create(Blink::create(0.7f, 14), FadeTo::create(1.0f / 60.0f, 255)));
  runAction(Sequence::create(DelayTime::create(0.7f), CallFunc::create([this] { eliminateBonusStarSprites(); })));
}

int StarLayer::sortStarSprite(StarSprite* a, StarSprite* b) {
  StarData* da = a ? a->getStarData() : nullptr;
  StarData* db = b ? b->getStarData() : nullptr;
  // Sprites without data rank below all others, so in the descending bonus order they come last.
  if (!da && !db) return 0;
  if (!db) return 1;
  if (!da) return -1;
  if (da->getPosY() != db->getPosY()) return da->getPosY() > db->getPosY() ? 1 : -1;
  if (da->getPosX() != db->getPosX()) return da->getPosX() > db->getPosX() ? 1 : -1;
  return 0;
}

void StarLayer::eliminateBonusStarSprites() {
  std::vector<StarSprite*> sprites;
  for (const RefDictionary::Entry& entry : starSprites_->entries())
    sprites.push_back(static_cast<StarSprite*>(entry.value));
  // Insertion sort into descending order: the top row first, right to left within a row.
  for (size_t i = 1; i < sprites.size(); ++i) {
    StarSprite* taken = sprites[i];
    size_t j = i;
    while (j > 0 && sortStarSprite(sprites[j - 1], taken) < 0) {
      sprites[j] = sprites[j - 1];
      --j;
    }
    sprites[j] = taken;
  }

  int k = 0;
  float t = 0;
  for (StarSprite* sprite : sprites) {
    // The bonus before this cat decides the pause after it. If the bonus reached 0 with the tenth
    // cat, cats 1 to 10 would burst 0.2 s apart and all later ones together at 2.0 s.
    int before = GameData::bonusScoreWithRemain(k);
    ++k;
    NumberInt* shown = NumberInt::create(GameData::bonusScoreWithRemain(k));
    sprite->runAction(Sequence::create(
        DelayTime::create(t),
        CallFuncO::create([this](RefObject* o) { willEliminateBonusStar(static_cast<NumberInt*>(o)); }, shown),
        CallFuncN::create([this](Node* node) { showExplodeParticle(static_cast<StarSprite*>(node)); }),
        CallFuncN::create([this](Node* node) { removeSender(node); })));
    if (before > 0) t = addSeconds(t, 0.2);
  }
  runAction(Sequence::create(DelayTime::create(t), CallFunc::create([this] { didEliminateBonusStar(); })));
}

void StarLayer::willEliminateBonusStar(NumberInt* bonus) {
  if (delegate_ && bonus) delegate_->starLayerEliminateBonueStar(bonus->getIntValue());
}

void StarLayer::didEliminateBonusStar() {
  // The bonus bursts never remove entries from starSprites_, so its count is still the number of
  // leftover cats.
  if (delegate_)
    delegate_->starLayerDidEliminateBonusStar(GameData::bonusScoreWithRemain(static_cast<int>(starSprites_->count())));
}
