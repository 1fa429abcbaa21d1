// Outward calls from the game to the host activity's static methods, and the purchase gate.
#pragma once

namespace engine {
class RefString;
}

void setupThirdSDK();
bool showInterstitialAd();
void openRateUrl();
void openSupport();
void gameExit();
void showFreeMagicFishWall();
int getChannel();
engine::RefString* ZVJniGetAppVersion();
void ZVJniShowAlert(const char* title, const char* message, const char* button);
// Hands the purchase to the host unless one is already in progress (then the request is dropped).
void jniPurchaseProduct(const char* productId);
void ZVJniRequestLocalizedPrice();
void ZVJniOpenUrl(const char* url);
void ZVJniOpenAppStore(const char* appId);
bool ZVJniIsInstalledApp(const char* appId);
engine::RefString* ZVJniGetZVAdKitFolderPath();
void ZVJniOpenMoreGames();

// The purchase-in-progress flag; the host's outcome exports clear it.
bool isPurchaseInProgress();
void clearPurchaseInProgress();
