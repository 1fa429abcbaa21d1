// A host class with none of the host methods: only the library's exports are declared.
package com.zorvikstudio.fizzlet;

public class Fizzlet {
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
