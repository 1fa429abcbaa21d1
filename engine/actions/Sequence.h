// Runs actions one after another; its duration is the sum of theirs.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "actions/ActionInterval.h"

namespace engine {

class RefArray;

class Sequence : public ActionInterval {
 public:
  ~Sequence() override;
  // Null entries are skipped (so a trailing nullptr is harmless); null when nothing is left.
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
  template <typename... More>
  static Sequence* create(FiniteTimeAction* first, FiniteTimeAction* second, More... more) {
    return create(std::vector<FiniteTimeAction*>{first, second, static_cast<FiniteTimeAction*>(more)...});
  }
  // Entries that are not finite actions are skipped with a log line.
  static Sequence* create(const RefArray* actions);
  static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  // The rest of a delay step, so that a long pause within a sequence needs no frames.
  float getQuietTime() const override;

  size_t getActionCount() const { return actions_.size(); }

 private:
  std::vector<FiniteTimeAction*> actions_;
  // Start time of each step within the sequence.
  std::vector<float> starts_;
  size_t current_ = 0;
  bool currentStarted_ = false;
};

}  // namespace engine
