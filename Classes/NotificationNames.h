// The names the game's notifications are posted and observed under, each written once.
#pragma once

// The host's banner arrived; no object.
inline constexpr const char* kNotificationDidReceiveAd = "kNotificationDidReceiveAd";
// An install reward added magic fish; the object is the reward's record.
inline constexpr const char* kNotificationDidGetMagicFish = "kNotificationDidGetMagicFish";
// A purchase's reward was added and saved; no object.
inline constexpr const char* kNotificationIAPPurchaseSuccess = "kNotificationIAPPurchaseSuccess";
// The point wall's units and points arrived from the host.
inline constexpr const char* kNotificationDidReceivePointUnitsFromWall = "kNotificationDidReceivePointUnitsFromWall";
inline constexpr const char* kNotificationDidReceivePointsFromWall = "kNotificationDidReceivePointsFromWall";
// A drawing surface was made anew, so objects rebuild what they held on the GPU; no object.
inline constexpr const char* kNotificationComeToForeground = "event_come_to_foreground";
