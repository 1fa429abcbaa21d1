// What every JSON parser offers: one text in, one tree (or null) out.
#pragma once

namespace engine {
class RefObject;
}

namespace zorviks {

class ZVJsonParserInterface {
 public:
  virtual ~ZVJsonParserInterface() = default;
  virtual engine::RefObject* objectWithString(const char* text) = 0;
};

}  // namespace zorviks
