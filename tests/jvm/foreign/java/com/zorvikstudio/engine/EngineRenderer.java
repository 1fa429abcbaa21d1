// The engine's Java class as a host ships it: the natives of libfizzlet.so's engine entry points.
// On Android it is the GLSurfaceView.Renderer that calls them on the drawing thread; a test drives it by hand.
package com.zorvikstudio.engine;

import java.util.Queue;
import java.util.concurrent.ConcurrentLinkedQueue;

public class EngineRenderer {
    // The names of the threads the library woke this renderer on, one per wake.
    public final Queue<String> wakes = new ConcurrentLinkedQueue<>();

    // The library's wake, on whichever thread queued work for the next frame. On Android:
    // glSurfaceView.requestRender(), which is safe from any thread and waits for nothing.
    public void requestRender() { wakes.add(Thread.currentThread().getName()); }

    // The host's world, before the first surface.
    public static native void nativeSetFolders(String contentFolder, String writableFolder);
    public static native void nativeSetLanguage(String locale);
    // An object with a method void log(int level, String line); null: stderr.
    public static native void nativeSetLogSink(Object sink);
    public static native boolean nativeSetAudioBackend(String name);

    // The surface, frames, input and lifecycle.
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
