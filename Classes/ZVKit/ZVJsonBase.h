// Common base of the JSON parser, writer and facade: the error trace of a run and the nesting limit.
#pragma once
#include "base/RefObject.h"

namespace engine {
class RefArray;
}

namespace zorviks {

class ZVJsonBase : public engine::RefObject {
 public:
  ZVJsonBase() = default;
  ~ZVJsonBase() override;

  // 0 switches the limit off; a fixed safety ceiling still keeps the stack bounded.
  void setMaxDepth(unsigned int maxDepth) { maxDepth_ = maxDepth; }
  unsigned int maxDepth() const { return maxDepth_; }
  // The ZVError records of the latest failed run, innermost first; null when there are none.
  engine::RefArray* errorTrace() const { return errorTrace_; }
  void clearErrorTrace();
  void addError(int code, const char* message);

  // Nesting never goes beyond this, whatever maxDepth says, so a run can never exhaust the stack.
  static constexpr unsigned int kDepthCeiling = 4096;

 protected:
  void setErrorTrace(engine::RefArray* trace);
  // Enters one container level; false (after recording "Nested too deep") when over the limit.
  bool enterLevel();
  void leaveLevel() {
    if (depth_ > 0) --depth_;
  }

  engine::RefArray* errorTrace_ = nullptr;
  unsigned int depth_ = 0;
  unsigned int maxDepth_ = 512;
};

}  // namespace zorviks
