// The desktop host: plays the Android host activity's part for the desktop player (sandbox billing,
// console alerts, links opened with the desktop's opener, ads only when configured).
package com.zorvikstudio.fizzlet;

import java.io.File;
import java.io.IOException;
import java.util.Timer;
import java.util.TimerTask;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.regex.Pattern;

public class Fizzlet {
    private static final int CHANNEL = Integer.getInteger("fizzlet.channel", 0);
    private static final String VERSION = System.getProperty("fizzlet.version", "");
    private static final boolean ADS = Boolean.getBoolean("fizzlet.ads");
    private static final boolean OPEN_LINKS = !"false".equals(System.getProperty("fizzlet.openLinks"));
    private static final long PURCHASE_DELAY_MS = Long.getLong("fizzlet.purchaseDelayMs", 1500L);
    private static final String AD_KIT_FOLDER = System.getProperty("fizzlet.adKitFolder", "");
    private static final float BANNER_HEIGHT = 100f;
    private static final String STORE_PAGE = "https://play.google.com/store/apps/details?id=";
    private static final String MORE_GAMES = "https://play.google.com/store/apps/developer?id=Zorvik+Studio";
    private static final String SUPPORT_MAIL = "mailto:support@zorvikstudio.com";
    // App ids are package names; anything else is refused rather than spliced into an address.
    private static final Pattern APP_ID = Pattern.compile("[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z0-9_]+)*");

    // Answers waiting for the engine's main thread; the native side runs them from its main-thread queue.
    private static final ConcurrentLinkedQueue<Runnable> pending = new ConcurrentLinkedQueue<>();
    private static final Timer timer = new Timer("fizzlet-host", true);

    private static final boolean QUIET = Boolean.getBoolean("fizzlet.quiet");

    private static void say(String text) {
        if (!QUIET) System.out.println("[host] " + text);
    }

    // Queues an answer and asks the engine to call runPending() on its main thread.
    private static void answerLater(long delayMs, Runnable answer) {
        timer.schedule(new TimerTask() {
            @Override public void run() {
                pending.add(answer);
                postToEngine();
            }
        }, delayMs);
    }

    // Called by the engine on its main thread only.
    static void runPending() {
        Runnable r;
        while ((r = pending.poll()) != null) r.run();
    }

    private static void open(String address) {
        say("open " + address);
        if (!OPEN_LINKS) return;
        String path = System.getenv("PATH");
        if (path == null) return;
        for (String dir : path.split(File.pathSeparator)) {
            File opener = new File(dir, "xdg-open");
            if (opener.canExecute()) {
                try {
                    // An argument list, never a shell line: the address cannot become a command.
                    new ProcessBuilder(opener.getPath(), address).inheritIO().start();
                } catch (IOException e) {
                    say("could not open the link: " + e.getMessage());
                }
                return;
            }
        }
    }

    public static void setupThirdSDKStatic() {
        say("services ready (desktop sandbox, channel " + CHANNEL + (ADS ? ", test ads" : ", no ads") + ")");
        if (ADS) answerLater(200, () -> didReceiveAd(BANNER_HEIGHT));
    }

    public static boolean showInterstitialAdStatic() {
        if (ADS) say("interstitial ad shown");
        return ADS;
    }

    public static void openRateUrl() { open(STORE_PAGE + "com.zorvikstudio.fizzlet"); }
    public static void mailSupport() { open(SUPPORT_MAIL); }
    public static void gameExit() { say("game exit"); }
    public static void showFreeFishWallStatic() { say("offer wall: none in the desktop sandbox"); }
    public static int getChannel() { return CHANNEL; }
    public static String getAppVersion() { return VERSION; }

    public static void showAlertStatic(String title, String message, String button) {
        System.out.println("[alert] " + title + ": " + message + " [" + button + "]");
    }

    public static void purchaseProductStatic(String productId) {
        say("sandbox purchase of " + productId + " succeeds in " + PURCHASE_DELAY_MS + " ms");
        answerLater(PURCHASE_DELAY_MS, () -> didPurchaseProduct(productId));
    }

    public static void requestLocalizedPrice(String[] productIds) {
        say("price request for " + productIds.length + " products (sandbox: catalogue prices)");
        answerLater(0, Fizzlet::updateAllLocalizedPriceFailed);
    }

    public static void openUrl(String url) {
        String lower = url == null ? "" : url.toLowerCase();
        if (lower.startsWith("http://") || lower.startsWith("https://")) {
            open(url);
        } else {
            say("refused to open a link that is not a web address");
        }
    }

    public static void openAppStore(String appId) {
        if (appId != null && APP_ID.matcher(appId).matches()) {
            open(STORE_PAGE + appId);
        } else {
            say("refused to open a store page for a malformed app id");
        }
    }

    public static boolean isInstalledApp(String appId) { return false; }
    public static String getZVAdKitFolderPath() { return AD_KIT_FOLDER; }
    public static void showMoreGamesPage() { open(MORE_GAMES); }

    private static native void postToEngine();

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
