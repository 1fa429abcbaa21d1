// Drives libfizzlet.so against a host class that has none of the host methods and no analytics class.
package com.zorvikstudio.fizzlet.test;

import static com.zorvikstudio.fizzlet.test.Check.eq;
import static com.zorvikstudio.fizzlet.test.Check.yes;

import com.zorvikstudio.fizzlet.Fizzlet;

public final class BareHostTests {
    public static void main(String[] args) {
        BridgeNative.loadWithFreshSettings();
        Check check = new Check();

        check.run("every bridge function returns its default", () -> {
            BridgeNative.setupThirdSDK();
            BridgeNative.openRateUrl();
            BridgeNative.openSupport();
            BridgeNative.gameExit();
            BridgeNative.showFreeMagicFishWall();
            BridgeNative.openMoreGames();
            BridgeNative.showAlert("t", "m", "b");
            BridgeNative.openUrl("u");
            BridgeNative.openAppStore("a");
            BridgeNative.requestLocalizedPrice();
            eq(false, BridgeNative.showInterstitialAd(), "interstitial");
            eq(0, BridgeNative.getChannel(), "channel");
            eq("", BridgeNative.appVersion(), "version");
            eq("", BridgeNative.adKitFolderPath(), "folder");
            eq(false, BridgeNative.isInstalledApp("com.example"), "installed");
        });

        check.run("a purchase with no host method leaves the gate open", () -> {
            BridgeNative.purchase("p");
            yes(!BridgeNative.purchaseInProgress(), "flag cleared");
        });

        check.run("analytics without its class does nothing, parameters are null", () -> {
            BridgeNative.umEvent("e");
            BridgeNative.umEventLabel("e", "l");
            BridgeNative.umEventAttributes("e", new String[] {"k"}, new String[] {"v"});
            BridgeNative.umUpdateOnlineConfig(true);
            eq(null, BridgeNative.umGetConfigParams("ZVAdKitFeatureAlertDisplay"), "parameter");
        });

        check.run("exports still answer", () -> {
            eq(true, Fizzlet.isConsumableProduct(""), "consumable");
            Fizzlet.didPurchaseProduct("p"); BridgeNative.runQueued();
            Fizzlet.purchaseProductFailed(null); BridgeNative.runQueued();
            Fizzlet.didGetFreeMagicFish(3); BridgeNative.runQueued();
            Fizzlet.didReceiveAd(20f); BridgeNative.runQueued();
            eq(20f, BridgeNative.adHeight(), "banner height");
            Fizzlet.didSubmitScore(5.0); BridgeNative.runQueued();
            eq(5.0, BridgeNative.leaderboardHighScore(), "leaderboard score");
            yes(!Fizzlet.getMMAppKey().isEmpty(), "billing key");
        });

        System.exit(check.finish());
    }
}
