// Drives libfizzlet.so from a real JVM against the recording host classes.
package com.zorvikstudio.fizzlet.test;

import static com.zorvikstudio.fizzlet.test.Check.eq;
import static com.zorvikstudio.fizzlet.test.Check.yes;

import com.zorvikstudio.fizzlet.Fizzlet;
import com.zorvikstudio.fizzlet.ZVJniUmengHelper;
import java.util.Arrays;
import java.util.List;

public final class HostBridgeTests {
    private static final String S = "Ljava/lang/String;";

    static List<String> calls() { return Fizzlet.calls; }

    static void expectCalls(String what, String... expected) {
        eq(Arrays.asList(expected), Fizzlet.calls, what);
        Fizzlet.calls.clear();
    }

    static void expectUmeng(String what, String... expected) {
        eq(Arrays.asList(expected), ZVJniUmengHelper.calls, what);
        ZVJniUmengHelper.calls.clear();
    }

    // Resets the host and the purchase gate between cases.
    static void fresh() {
        Fizzlet.reset();
        ZVJniUmengHelper.calls.clear();
        ZVJniUmengHelper.configAnswer = "";
        BridgeNative.installStoreRecorder(new String[0]);
        if (BridgeNative.purchaseInProgress()) Fizzlet.purchaseProductFailed("");
        BridgeNative.runQueued();
        BridgeNative.takeStoreEvents();
        BridgeNative.umResetOnlineFlag();
    }

    public static void main(String[] args) {
        BridgeNative.loadWithFreshSettings();
        Check check = new Check();

        check.run("JNI_OnLoad answers JNI 1.4", () -> eq(0x10004, BridgeNative.onLoadVersion(), "version"));

        check.run("void calls reach their host methods", () -> {
            fresh();
            BridgeNative.setupThirdSDK();
            BridgeNative.openRateUrl();
            BridgeNative.openSupport();
            BridgeNative.gameExit();
            BridgeNative.showFreeMagicFishWall();
            BridgeNative.openMoreGames();
            expectCalls("calls", "setupThirdSDKStatic()V", "openRateUrl()V", "mailSupport()V", "gameExit()V",
                    "showFreeFishWallStatic()V", "showMoreGamesPage()V");
        });

        check.run("answers come back unchanged", () -> {
            Object[][] cases = {{false, 0, ""}, {true, 4, "1.2.0"}, {false, -7, "版本 2 \uD83D\uDE00"}};
            for (Object[] c : cases) {
                fresh();
                Fizzlet.interstitial = (Boolean) c[0];
                Fizzlet.channel = (Integer) c[1];
                Fizzlet.version = (String) c[2];
                Fizzlet.adKitFolder = "/data/ad kit/" + c[2];
                eq(c[0], BridgeNative.showInterstitialAd(), "interstitial");
                eq(c[1], BridgeNative.getChannel(), "channel");
                eq(c[2], BridgeNative.appVersion(), "version");
                eq("/data/ad kit/" + c[2], BridgeNative.adKitFolderPath(), "folder");
                expectCalls("calls", "showInterstitialAdStatic()Z", "getChannel()I", "getAppVersion()" + S,
                        "getZVAdKitFolderPath()" + S);
            }
        });

        check.run("a null host string reads as empty", () -> {
            fresh();
            Fizzlet.version = null;
            Fizzlet.adKitFolder = null;
            eq("", BridgeNative.appVersion(), "version");
            eq("", BridgeNative.adKitFolderPath(), "folder");
        });

        check.run("text arguments, null sent as empty", () -> {
            fresh();
            BridgeNative.showAlert("标题", "Won 5 fish!", "OK");
            BridgeNative.showAlert(null, null, null);
            BridgeNative.openUrl("http://example.com/a?b=c");
            BridgeNative.openUrl(null);
            BridgeNative.openAppStore("com.example.game");
            expectCalls("calls",
                    "showAlertStatic(" + S + S + S + ")V|标题|Won 5 fish!|OK",
                    "showAlertStatic(" + S + S + S + ")V|||",
                    "openUrl(" + S + ")V|http://example.com/a?b=c",
                    "openUrl(" + S + ")V|",
                    "openAppStore(" + S + ")V|com.example.game");
        });

        check.run("UTF-8 text reaches Java intact, malformed bytes as U+FFFD", () -> {
            Object[][] cases = {
                {new byte[] {(byte) 0xE7, (byte) 0x8C, (byte) 0xAB}, "\u732B"},
                {new byte[] {(byte) 0xF0, (byte) 0x9F, (byte) 0x98, (byte) 0x80}, "\uD83D\uDE00"},
                {new byte[] {'a', (byte) 0xFF, 'b'}, "a\uFFFDb"},
                {new byte[] {'a', (byte) 0xE6, (byte) 0x88}, "a\uFFFD\uFFFD"},
                {new byte[] {(byte) 0xC0, (byte) 0xAF}, "\uFFFD\uFFFD"},
                {new byte[] {(byte) 0xED, (byte) 0xA0, (byte) 0x80}, "\uFFFD\uFFFD\uFFFD"},
            };
            for (Object[] c : cases) {
                fresh();
                BridgeNative.openUrlBytes((byte[]) c[0]);
                expectCalls(Arrays.toString((byte[]) c[0]), "openUrl(" + S + ")V|" + c[1]);
            }
        });

        check.run("installed-app query", () -> {
            fresh();
            Fizzlet.installedApps = Arrays.asList("com.a");
            eq(true, BridgeNative.isInstalledApp("com.a"), "installed");
            eq(false, BridgeNative.isInstalledApp("com.b"), "other");
            eq(false, BridgeNative.isInstalledApp(null), "null id");
            expectCalls("calls", "isInstalledApp(" + S + ")Z|com.a", "isInstalledApp(" + S + ")Z|com.b",
                    "isInstalledApp(" + S + ")Z|");
        });

        check.run("purchase gate lets one request through until the host answers", () -> {
            fresh();
            BridgeNative.purchase("com.fizzlet.fish35");
            BridgeNative.purchase("com.fizzlet.fish80");
            yes(BridgeNative.purchaseInProgress(), "flag set while waiting");
            expectCalls("only the first", "purchaseProductStatic(" + S + ")V|com.fizzlet.fish35");
            Fizzlet.didPurchaseProduct("com.fizzlet.fish35"); BridgeNative.runQueued();
            eq("ok:com.fizzlet.fish35+flag", BridgeNative.takeStoreEvents(), "handed on before the flag clears");
            yes(!BridgeNative.purchaseInProgress(), "flag cleared");
            BridgeNative.purchase(null);
            expectCalls("next request, null id as empty", "purchaseProductStatic(" + S + ")V|");
            Fizzlet.purchaseProductFailed(""); BridgeNative.runQueued();
            eq("fail:+flag", BridgeNative.takeStoreEvents(), "failure handed on");
            yes(!BridgeNative.purchaseInProgress(), "flag cleared after failure");
        });

        check.run("unknown product id still clears the gate", () -> {
            fresh();
            BridgeNative.purchase("com.fizzlet.fish35");
            Fizzlet.didPurchaseProduct("no.such.product"); BridgeNative.runQueued();
            eq("ok:no.such.product+flag", BridgeNative.takeStoreEvents(), "store sees the id");
            yes(!BridgeNative.purchaseInProgress(), "flag cleared");
        });

        check.run("a throwing purchase host reopens the gate", () -> {
            fresh();
            Fizzlet.throwIn = "purchaseProductStatic";
            BridgeNative.purchase("a");
            yes(!BridgeNative.purchaseInProgress(), "flag cleared");
            Fizzlet.throwIn = "";
            BridgeNative.purchase("b");
            expectCalls("both reached the host", "purchaseProductStatic(" + S + ")V|a", "purchaseProductStatic(" + S + ")V|b");
        });

        check.run("a throwing host method gives the default and the VM stays usable", () -> {
            String[] methods = {"showInterstitialAdStatic", "getChannel", "getAppVersion", "isInstalledApp", "setupThirdSDKStatic"};
            for (String m : methods) {
                fresh();
                Fizzlet.interstitial = true;
                Fizzlet.channel = 6;
                Fizzlet.version = "9";
                Fizzlet.installedApps = Arrays.asList("x");
                Fizzlet.throwIn = m;
                boolean ad = BridgeNative.showInterstitialAd();
                int channel = BridgeNative.getChannel();
                String version = BridgeNative.appVersion();
                boolean installed = BridgeNative.isInstalledApp("x");
                BridgeNative.setupThirdSDK();
                eq(!m.equals("showInterstitialAdStatic"), ad, m + ": interstitial");
                eq(m.equals("getChannel") ? 0 : 6, channel, m + ": channel");
                eq(m.equals("getAppVersion") ? "" : "9", version, m + ": version");
                eq(!m.equals("isInstalledApp"), installed, m + ": installed");
                eq(5, calls().size(), m + ": every call made");
            }
        });

        check.run("price request sends the catalogue's ids in order, skipping empty ones", () -> {
            String[][] cases = {{"p1", "", "p2", "p3"}, {}};
            String[] expected = {"[p1, p2, p3]", "[]"};
            for (int i = 0; i < cases.length; i++) {
                fresh();
                BridgeNative.installStoreRecorder(cases[i]);
                BridgeNative.requestLocalizedPrice();
                expectCalls("call", "requestLocalizedPrice([" + S + ")V|" + expected[i]);
            }
        });

        check.run("price answers and consumable query", () -> {
            fresh();
            Fizzlet.didUpdateAllLocalizedPrice(new String[] {"p"}, null);
            Fizzlet.updateAllLocalizedPriceFailed();
            eq(true, Fizzlet.isConsumableProduct(""), "empty id");
            eq(true, Fizzlet.isConsumableProduct("com.fizzlet.fish35"), "catalogue id");
            eq(true, Fizzlet.isConsumableProduct(null), "null id");
            eq("", BridgeNative.takeStoreEvents(), "nothing reaches the store");
            expectCalls("no host calls");
        });

        check.run("offer-wall points go to the reward handler", () -> {
            fresh();
            Fizzlet.didGetFreeMagicFish(25); BridgeNative.runQueued();
            Fizzlet.didGetFreeMagicFish(0); BridgeNative.runQueued();
            eq("fish:25,fish:0", BridgeNative.takeStoreEvents(), "points");
        });

        check.run("analytics calls reach their host methods with their arguments", () -> {
            fresh();
            BridgeNative.umBeginLogPageView("Menu");
            BridgeNative.umEndLogPageView(null);
            BridgeNative.umEvent("e");
            BridgeNative.umEventLabel("GooglePlayIAP", "MagicFish35_$1.99");
            BridgeNative.umEventAcc("e", 3);
            BridgeNative.umEventLabelAcc("e", "l", -2);
            BridgeNative.umBeginEvent("t");
            BridgeNative.umEndEvent("t");
            BridgeNative.umBeginEventLabel("t", "l");
            BridgeNative.umEndEventLabel("t", null);
            BridgeNative.umEventDuration("d", 1500);
            BridgeNative.umEventDurationLabel("d", "l", 7);
            expectUmeng("calls",
                    "beginLogPageView(" + S + ")V|Menu", "endLogPageView(" + S + ")V|", "event(" + S + ")V|e",
                    "event(" + S + S + ")V|GooglePlayIAP|MagicFish35_$1.99", "event(" + S + "I)V|e|3",
                    "event(" + S + S + "I)V|e|l|-2", "beginEvent(" + S + ")V|t", "endEvent(" + S + ")V|t",
                    "beginEvent(" + S + S + ")V|t|l", "endEvent(" + S + S + ")V|t|", "eventDuration(" + S + "I)V|d|1500",
                    "eventDuration(" + S + S + "I)V|d|l|7");
        });

        check.run("attribute events send matching key and value arrays in dictionary order", () -> {
            fresh();
            String sig = "event(" + S + "[" + S + "[" + S + ")V";
            BridgeNative.umEventAttributes("a", new String[] {"zeta", "alpha"}, new String[] {"1", "2"});
            BridgeNative.umEventAttributes("b", null, null);
            expectUmeng("calls", sig + "|a|[zeta, alpha]|[1, 2]", sig + "|b|[]|[]");
        });

        check.run("online parameters refresh once unless forced", () -> {
            fresh();
            ZVJniUmengHelper.configAnswer = "2";
            eq("2", BridgeNative.umGetConfigParams("ZVAdKitFeatureAlertDisplay"), "answer");
            ZVJniUmengHelper.configAnswer = null;
            eq("", BridgeNative.umGetConfigParams("k"), "null answer");
            BridgeNative.umUpdateOnlineConfig(false);
            BridgeNative.umUpdateOnlineConfig(true);
            String get = "getConfigParams(" + S + ")" + S;
            expectUmeng("calls", "updateOnlineConfig()V", get + "|ZVAdKitFeatureAlertDisplay", get + "|k",
                    "updateOnlineConfig()V");
        });

        check.run("banner height is stored before the flag, both before the notification", () -> {
            fresh();
            BridgeNative.observeBannerNotification();
            yes(!BridgeNative.didReceiveAdFlag(), "no banner at start");
            eq(0f, BridgeNative.adHeight(), "no height at start");
            Fizzlet.didReceiveAd(96.5f); BridgeNative.runQueued();
            eq("banner:96+ad", BridgeNative.takeStoreEvents(), "observer's view");
            eq(96.5f, BridgeNative.adHeight(), "height");
            Fizzlet.didReceiveAd(50f); BridgeNative.runQueued();
            eq("banner:50+ad", BridgeNative.takeStoreEvents(), "a later banner");
        });

        check.run("a submitted score becomes the leaderboard score and is not saved yet", () -> {
            fresh();
            Fizzlet.didSubmitScore(12345.5); BridgeNative.runQueued();
            eq(12345.5, BridgeNative.leaderboardHighScore(), "score");
            yes(!BridgeNative.settingsHasKey("fiz102"), "nothing written");
        });

        check.run("getCurrentLanguage is true for Chinese only", () -> {
            eq(false, Fizzlet.getCurrentLanguage(), "before the host named one");
            Object[][] cases = {{"zh_CN.UTF-8", true}, {"zh", true}, {"zh-Hans-CN", true}, {"en_US.UTF-8", false},
                                {"ja_JP.UTF-8", false}, {"ko_KR.UTF-8", false}, {"fr_FR", false}, {"C", false},
                                {"", false}};
            for (Object[] c : cases) {
                BridgeNative.setDeviceLocale((String) c[0]);
                eq(c[1], Fizzlet.getCurrentLanguage(), (String) c[0]);
            }
        });

        check.run("billing credentials come from the configuration", () -> {
            String key = Fizzlet.getMMAppKey();
            String secret = Fizzlet.getMMAppSecret();
            eq(BridgeNative.configuredMMAppKey(), key, "key");
            eq(BridgeNative.configuredMMAppSecret(), secret, "secret");
            yes(key.matches("[0-9]{12}"), "key shape");
            yes(secret.matches("[0-9A-F]{16}"), "secret shape");
        });

        System.exit(check.finish());
    }
}
