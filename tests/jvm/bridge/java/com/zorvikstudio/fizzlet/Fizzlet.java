// Recording stand-in for the host activity: answers as configured and records every call with its arguments.
package com.zorvikstudio.fizzlet;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

public class Fizzlet {
    public static final List<String> calls = new ArrayList<>();
    public static boolean interstitial = false;
    public static int channel = 0;
    public static String version = "";
    public static String adKitFolder = "";
    public static List<String> installedApps = new ArrayList<>();
    // Name of a host method that throws instead of answering.
    public static String throwIn = "";
    // Offer-wall points the host reports while it sets up its services (0: none), as a real one may.
    public static int pointsDuringSetup = 0;

    public static void reset() {
        calls.clear();
        interstitial = false;
        channel = 0;
        version = "";
        adKitFolder = "";
        installedApps = new ArrayList<>();
        throwIn = "";
        pointsDuringSetup = 0;
    }

    static void record(String method, String signature, Object... args) {
        StringBuilder b = new StringBuilder(method).append(signature);
        for (Object a : args) {
            b.append('|').append(a instanceof String[] ? Arrays.toString((String[]) a) : String.valueOf(a));
        }
        calls.add(b.toString());
        if (method.equals(throwIn)) throw new IllegalStateException("host failure in " + method);
    }

    public static void setupThirdSDKStatic() {
        record("setupThirdSDKStatic", "()V");
        if (pointsDuringSetup > 0) didGetFreeMagicFish(pointsDuringSetup);
    }
    public static boolean showInterstitialAdStatic() { record("showInterstitialAdStatic", "()Z"); return interstitial; }
    public static void openRateUrl() { record("openRateUrl", "()V"); }
    public static void mailSupport() { record("mailSupport", "()V"); }
    public static void gameExit() { record("gameExit", "()V"); }
    public static void showFreeFishWallStatic() { record("showFreeFishWallStatic", "()V"); }
    public static int getChannel() { record("getChannel", "()I"); return channel; }
    public static String getAppVersion() { record("getAppVersion", "()Ljava/lang/String;"); return version; }
    public static void showAlertStatic(String title, String message, String button) {
        record("showAlertStatic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", title, message, button);
    }
    public static void purchaseProductStatic(String id) { record("purchaseProductStatic", "(Ljava/lang/String;)V", id); }
    public static void requestLocalizedPrice(String[] ids) { record("requestLocalizedPrice", "([Ljava/lang/String;)V", (Object) ids); }
    public static void openUrl(String url) { record("openUrl", "(Ljava/lang/String;)V", url); }
    public static void openAppStore(String id) { record("openAppStore", "(Ljava/lang/String;)V", id); }
    public static boolean isInstalledApp(String id) {
        record("isInstalledApp", "(Ljava/lang/String;)Z", id);
        return installedApps.contains(id);
    }
    public static String getZVAdKitFolderPath() { record("getZVAdKitFolderPath", "()Ljava/lang/String;"); return adKitFolder; }
    public static void showMoreGamesPage() { record("showMoreGamesPage", "()V"); }

    public static native void didReceiveAd(float height);
    public static native void didSubmitScore(double score);
    public static native void didGetFreeMagicFish(int points);
    public static native boolean getCurrentLanguage();
    public static native String getMMAppKey();
    public static native String getMMAppSecret();
    public static native void didPurchaseProduct(String id);
    public static native void purchaseProductFailed(String id);
    public static native void updateAllLocalizedPriceFailed();
    public static native void didUpdateAllLocalizedPrice(Object ids, Object prices);
    public static native boolean isConsumableProduct(String id);
}
