// The foreign host's GL surface (an EGL pbuffer on Mesa's surfaceless platform, current on the calling
// thread), what a person would see on it, and a thread the VM does not know; natives of the test's own
// helper library.
package com.zorvikstudio.fizzlet.test;

final class TestSurface {
    private TestSurface() {}

    static native boolean create(int width, int height);
    // The host presents the frame, as GLSurfaceView does after onDrawFrame.
    static native void swap();
    // The cats' colours by cell, column * 10 + row: 0 none, 1 red, 2 yellow, 3 green, 4 blue, 5 purple.
    static native int[] board();
    // 0: no menu; 1: the menu's New Game button; 2: Continue in colour as well.
    static native int menu();
    // Offer-wall points handed to the library (loaded from `library`) by a native thread the VM does not
    // know, as the library's own HTTP worker is; false when that could not be done.
    static native boolean grantFromNativeThread(String library, int points);
}
