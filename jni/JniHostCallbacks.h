// The C API's host callbacks for a JVM host: static methods of com.zorvikstudio.fizzlet.Fizzlet (the host
// activity) and com.zorvikstudio.fizzlet.ZVJniUmengHelper (analytics), found when first called.
#pragma once
#include "fizzlet/fizzlet.h"

// The host class's static methods, with their exact JNI signatures (a missing one is a missing call):
//   com/zorvikstudio/fizzlet/Fizzlet
//     setupThirdSDKStatic()V, showInterstitialAdStatic()Z, openRateUrl()V, mailSupport()V, gameExit()V,
//     showFreeFishWallStatic()V, getChannel()I, getAppVersion()Ljava/lang/String;,
//     showAlertStatic(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V,
//     purchaseProductStatic(Ljava/lang/String;)V, requestLocalizedPrice([Ljava/lang/String;)V,
//     openUrl(Ljava/lang/String;)V, openAppStore(Ljava/lang/String;)V, isInstalledApp(Ljava/lang/String;)Z,
//     getZVAdKitFolderPath()Ljava/lang/String;, showMoreGamesPage()V
//   com/zorvikstudio/fizzlet/ZVJniUmengHelper
//     beginLogPageView(Ljava/lang/String;)V, endLogPageView(Ljava/lang/String;)V,
//     event(Ljava/lang/String;)V, event(Ljava/lang/String;Ljava/lang/String;)V, event(Ljava/lang/String;I)V,
//     event(Ljava/lang/String;Ljava/lang/String;I)V,
//     event(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V,
//     beginEvent(Ljava/lang/String;)V, endEvent(Ljava/lang/String;)V,
//     beginEvent(Ljava/lang/String;Ljava/lang/String;)V, endEvent(Ljava/lang/String;Ljava/lang/String;)V,
//     eventDuration(Ljava/lang/String;I)V, eventDuration(Ljava/lang/String;Ljava/lang/String;I)V,
//     updateOnlineConfig()V, getConfigParams(Ljava/lang/String;)Ljava/lang/String;
const fizzlet_host_callbacks* jniHostCallbacks();
