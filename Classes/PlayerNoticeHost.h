// The side of a scene's layer that lets the player notice put its dialog over the layer.
#pragma once
#include <string>

class PlayerNoticeHost {
 public:
  virtual ~PlayerNoticeHost() = default;
  // True when a dialog can go over the layer now without cutting into its own flow.
  virtual bool canShowPlayerNotice() const = 0;
  // Shows the message in the game's alert dialog over the layer.
  virtual void showPlayerNotice(const std::string& message) = 0;
};
