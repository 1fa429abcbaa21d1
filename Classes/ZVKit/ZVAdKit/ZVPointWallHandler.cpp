// Install rewards: player record, save, the magic-fish notification and the congratulation alert.
#include "ZVPointWallHandler.h"

#include <climits>
#include <cmath>
#include <string>

#include "DataSource.h"
#include "GameUser.h"
#include "HostCallbacks.h"
#include "NotificationNames.h"
#include "ZVAdKitHost.h"
#include "ZVNumber.h"
#include "ZVPointWallUnit.h"
#include "base/RefArray.h"
#include "base/RefString.h"
#include "core/Application.h"
#include "services/NotificationCenter.h"

namespace zorviks {

namespace {

// Credits magic fish to the player and announces them. Both public entry points drop totals below
// 1 and end here, where the points are added and saved before observers are notified and the alert
// appears, so listeners already see the new balance. The notification carries the unit array for
// kit installs and a number for host points, so observers must accept either.
void pay(int points, engine::RefObject* notificationObject) {
  DataSource::sharedDataSource()->getGameUser()->addMagicStarNumber(points);
  DataSource::saveDataSource();
  engine::NotificationCenter::shared().postNotification(kNotificationDidGetMagicFish, notificationObject);
  bool zh = engine::Application::isChinese();
  engine::RefString* message =
      engine::RefString::createWithFormat(zh ? "您免费获得了 %d 魔法鱼." : "You got %d free Magic Fish.", points);
  ZVAdKitHost::showAlert(zh ? "恭喜" : "Congratulations", message->getCString(), zh ? "确定" : "OK");
}

}  // namespace

void ZVPointWallHandler::didRecievePoint(engine::RefArray* units, ZVAdPlatform) {
  if (!units) return;
  long long sum = 0;
  for (engine::RefObject* element : *units) {
    auto* unit = dynamic_cast<ZVPointWallUnit*>(element);
    if (!unit) continue;
    float p = unit->getPoints();
    // Truncation of a value outside int is undefined; such a unit pays nothing.
    if (!(p > -2147483648.0f && p < 2147483648.0f)) continue;
    // Truncated one by one: 2.9 and 1.5 give 2 + 1 = 3, not 4. The long long sum has room for many
    // int-sized values without overflow.
    sum += static_cast<int>(p);
  }
  if (sum < 1) return;
  // Keeps the narrowing below within int.
  if (sum > INT_MAX) sum = INT_MAX;
  pay(static_cast<int>(sum), units);
}

void ZVPointWallHandler::didRecievePoints(int points, ZVAdPlatform) {
  if (points < 1) return;
  pay(points, ZVNumber::create(points));
}

void ZVPointWallHandler::registerHostCallbacks() {
  // The handler captures nothing, so it stays valid for as long as the host keeps it.
  HostCallbacks::setFreeMagicFishHandler([](int points) { didRecievePoints(points, kZVAdPlatformFreeFishWall); });
}

}  // namespace zorviks
