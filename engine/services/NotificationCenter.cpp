// Notifications by name: observers register a target and a handler; posts call them in order of registration.
#include "services/NotificationCenter.h"

#include "base/Log.h"

namespace engine {

NotificationCenter& NotificationCenter::shared() {
  static NotificationCenter instance;
  return instance;
}

void NotificationCenter::addObserver(RefObject* target, Handler handler, const std::string& name, RefObject* sender) {
  if (!target || !handler) {
    logWarning("NotificationCenter: an observer of \"%s\" without a target or handler is refused", name.c_str());
    return;
  }
  for (const auto& o : observers_) {
    if (o->target == target && o->name == name) return;
  }
  observers_.push_back(std::make_shared<Observer>(Observer{target, std::move(handler), name, sender, true}));
}

void NotificationCenter::removeObserver(RefObject* target, const std::string& name) {
  for (auto it = observers_.begin(); it != observers_.end();) {
    if ((*it)->target == target && (*it)->name == name) {
      (*it)->registered = false;
      it = observers_.erase(it);
    } else {
      ++it;
    }
  }
}

int NotificationCenter::removeAllObservers(RefObject* target) {
  int removed = 0;
  for (auto it = observers_.begin(); it != observers_.end();) {
    if ((*it)->target == target) {
      (*it)->registered = false;
      it = observers_.erase(it);
      ++removed;
    } else {
      ++it;
    }
  }
  return removed;
}

void NotificationCenter::postNotification(const std::string& name) {
  postNotification(name, nullptr);
}

void NotificationCenter::postNotification(const std::string& name, RefObject* object) {
  // A snapshot, so that handlers may change the list; shared ownership keeps each handler alive
  // while it runs even if it removes itself.
  std::vector<std::shared_ptr<Observer>> due;
  for (const auto& o : observers_) {
    if (o->name == name && (!o->sender || o->sender == object)) due.push_back(o);
  }
  for (const auto& o : due) {
    if (o->registered) o->handler(object);
  }
}

}  // namespace engine
