// Notifications by name: observers register a target and a handler; posts call them in order of registration.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RefObject;

// Observers do not retain their targets: a target removes its observers before it goes away.
// A handler may add or remove observers (its own included) while a post runs; the post calls the
// observers registered when it began that are still registered when their turn comes.
class NotificationCenter {
 public:
  using Handler = std::function<void(RefObject* object)>;

  static NotificationCenter& shared();

  // With a sender, only posts whose object is that sender reach the handler. A target already
  // observing the name keeps its first registration; a null target or empty handler is refused.
  void addObserver(RefObject* target, Handler handler, const std::string& name, RefObject* sender = nullptr);
  void removeObserver(RefObject* target, const std::string& name);
  // Returns how many registrations were removed.
  int removeAllObservers(RefObject* target);

  void postNotification(const std::string& name);
  void postNotification(const std::string& name, RefObject* object);

  size_t observerCount() const { return observers_.size(); }

 private:
  struct Observer {
    RefObject* target;
    Handler handler;
    std::string name;
    RefObject* sender;
    bool registered;
  };
  std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
