// Test-only native entry points (libfizzlet_jvmtest.so) that call the bridge functions directly.
package com.zorvikstudio.fizzlet.test;

public final class BridgeNative {
    private BridgeNative() {}

    // Loads the test twin of libfizzlet.so (the same entry points and game, plus these natives) and
    // points its settings at a fresh file; both are named by the JVM's properties.
    static void loadWithFreshSettings() {
        System.load(System.getProperty("fizzlet.testlib"));
        String settings = System.getProperty("fizzlet.settings");
        new java.io.File(settings).delete();
        useSettingsFile(settings);
    }

    public static native int onLoadVersion();
    public static native void drainPool();

    public static native void setupThirdSDK();
    public static native boolean showInterstitialAd();
    public static native void openRateUrl();
    public static native void openSupport();
    public static native void gameExit();
    public static native void showFreeMagicFishWall();
    public static native int getChannel();
    public static native String appVersion();
    public static native void showAlert(String title, String message, String button);
    public static native void purchase(String productId);
    public static native boolean purchaseInProgress();
    public static native void requestLocalizedPrice();
    public static native void openUrl(String url);
    public static native void openAppStore(String appId);
    // The bytes (no zero byte) as the C text handed to ZVJniOpenUrl.
    public static native void openUrlBytes(byte[] text);
    public static native boolean isInstalledApp(String appId);
    public static native String adKitFolderPath();
    public static native void openMoreGames();

    // Installs store and reward handlers that record "ok:id", "fail:id", "fish:n" with the purchase
    // flag as it was when the handler ran; the catalogue answers with the given ids.
    public static native void installStoreRecorder(String[] productIds);
    public static native String takeStoreEvents();

    public static native void umBeginLogPageView(String page);
    public static native void umEndLogPageView(String page);
    public static native void umEvent(String id);
    public static native void umEventLabel(String id, String label);
    public static native void umEventAcc(String id, int count);
    public static native void umEventLabelAcc(String id, String label, int count);
    // Null keys send a null dictionary.
    public static native void umEventAttributes(String id, String[] keys, String[] values);
    public static native void umBeginEvent(String id);
    public static native void umEndEvent(String id);
    public static native void umBeginEventLabel(String id, String label);
    public static native void umEndEventLabel(String id, String label);
    public static native void umEventDuration(String id, int duration);
    public static native void umEventDurationLabel(String id, String label, int duration);
    public static native void umUpdateOnlineConfig(boolean force);
    // Null when the facade returned null.
    public static native String umGetConfigParams(String key);
    public static native void umResetOnlineFlag();

    public static native void useSettingsFile(String path);
    // Adds an observer that records "banner:<height>+ad|-ad" as the data source is when it is told.
    public static native void observeBannerNotification();
    public static native float adHeight();
    public static native boolean didReceiveAdFlag();
    // Runs the host answers the library queued for its next frame.
    public static native void runQueued();
    public static native double leaderboardHighScore();
    public static native boolean settingsHasKey(String key);
    public static native String configuredMMAppKey();
    public static native String configuredMMAppSecret();
    // The device locale as a host gives it ("" for none), with LC_ALL saying Chinese all the while.
    public static native void setDeviceLocale(String locale);
}
