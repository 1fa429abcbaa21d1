// Runs actions together; its duration is the longest of theirs.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "actions/ActionInterval.h"

namespace engine {

class RefArray;

class Spawn : public ActionInterval {
 public:
  ~Spawn() override;
  // Null entries are skipped; null when nothing is left.
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
  template <typename... More>
  static Spawn* create(FiniteTimeAction* first, FiniteTimeAction* second, More... more) {
    return create(std::vector<FiniteTimeAction*>{first, second, static_cast<FiniteTimeAction*>(more)...});
  }
  static Spawn* create(const RefArray* actions);
  static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  std::vector<FiniteTimeAction*> actions_;
  std::vector<bool> finished_;
};

}  // namespace engine
