// Pays free magic fish for installs: adds and saves them, tells the open scenes and shows the host's alert.
#pragma once

namespace engine {
class RefArray;
}

namespace zorviks {

typedef int ZVAdPlatform;
enum { kZVAdPlatformAdKit = 0, kZVAdPlatformFreeFishWall = 2 };

class ZVPointWallHandler {
 public:
  // The sum of the units' points, each truncated toward zero first; nothing below 1.
  static void didRecievePoint(engine::RefArray* units, ZVAdPlatform platform);
  static void didRecievePoints(int points, ZVAdPlatform platform);
  // Points from the host's free-fish offer wall are paid like the kit's own rewards, from launch on
  // (and those the host reported before launch, once each).
  static void registerHostCallbacks();
};

}  // namespace zorviks
