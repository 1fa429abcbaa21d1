// The engine's Java class of a host that renders continuously: the natives only, no requestRender().
package com.zorvikstudio.engine;

public class EngineRenderer {
    public static native void nativeSetFolders(String contentFolder, String writableFolder);
    public static native void nativeSetLanguage(String locale);
    public static native void nativeSetLogSink(Object sink);
    public static native boolean nativeSetAudioBackend(String name);

    public native void nativeInit(int width, int height);
    public native void nativeRender();
    public native int nativeGetFrameDelay();
    public native void nativeTouchesBegin(int id, float x, float y);
    public native void nativeTouchesEnd(int id, float x, float y);
    public native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    public native boolean nativeKeyDown(int keyCode);
    public native void nativeOnPause();
    public native void nativeOnResume();
}
