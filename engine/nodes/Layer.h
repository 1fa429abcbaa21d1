// A full-screen node that can take touches (standard or targeted) and the back key while it runs.
#pragma once
#include "core/KeypadDispatcher.h"
#include "core/TouchDispatcher.h"
#include "nodes/Node.h"

namespace engine {

class Layer : public Node, public StandardTouchDelegate, public TargetedTouchDelegate, public KeypadDelegate {
 public:
  enum class TouchMode { AllAtOnce, OneByOne };

  static Layer* create();
  bool init() override;
  ~Layer() override;

  // Registers with the dispatcher now when running, else on entering.
  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // Used by the default registerWithTouchDispatcher: AllAtOnce adds a standard handler, OneByOne a
  // targeted one with the priority and swallow flag below.
  void setTouchMode(TouchMode mode);
  TouchMode getTouchMode() const { return touchMode_; }
  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority_; }
  void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
  // Standard handler at priority 0 unless the touch mode says otherwise; subclasses override it to
  // register as targeted handlers with their own priority.
  virtual void registerWithTouchDispatcher();
  void unregisterWithTouchDispatcher();

  virtual void setKeypadEnabled(bool enabled);
  bool isKeypadEnabled() const { return keypadEnabled_; }

  void onEnter() override;
  void onExit() override;

 private:
  // A registered layer whose touch mode or priority changed is registered again under the new one.
  void refreshTouchRegistration();

  bool touchEnabled_ = false;
  bool keypadEnabled_ = false;
  TouchMode touchMode_ = TouchMode::AllAtOnce;
  int touchPriority_ = 0;
  bool swallowsTouches_ = true;
};

}  // namespace engine
