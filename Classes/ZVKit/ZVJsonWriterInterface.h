// What every JSON writer offers: one tree in, one text (or null) out, in compact or human-readable layout.
#pragma once

namespace engine {
class RefObject;
class RefString;
}  // namespace engine

namespace zorviks {

class ZVJsonWriterInterface {
 public:
  virtual ~ZVJsonWriterInterface() = default;
  virtual engine::RefString* stringWithObject(engine::RefObject* object) = 0;
  virtual bool humanReadable() const { return humanReadable_; }
  virtual void setHumanReadable(bool humanReadable) { humanReadable_ = humanReadable; }

 protected:
  bool humanReadable_ = false;
};

}  // namespace zorviks
