// The desktop analytics host: prints every event; online parameters come from system properties.
package com.zorvikstudio.fizzlet;

import java.util.Arrays;

public class ZVJniUmengHelper {
    private static final boolean QUIET = Boolean.getBoolean("fizzlet.quiet");

    private static void say(String text) {
        if (!QUIET) System.out.println("[analytics] " + text);
    }

    public static void beginLogPageView(String page) { say("page begin " + page); }
    public static void endLogPageView(String page) { say("page end " + page); }
    public static void event(String id) { say("event " + id); }
    public static void event(String id, String label) { say("event " + id + " " + label); }
    public static void event(String id, int count) { say("event " + id + " x" + count); }
    public static void event(String id, String label, int count) { say("event " + id + " " + label + " x" + count); }
    public static void event(String id, String[] keys, String[] values) {
        say("event " + id + " " + Arrays.toString(keys) + " = " + Arrays.toString(values));
    }
    public static void beginEvent(String id) { say("begin " + id); }
    public static void endEvent(String id) { say("end " + id); }
    public static void beginEvent(String id, String label) { say("begin " + id + " " + label); }
    public static void endEvent(String id, String label) { say("end " + id + " " + label); }
    public static void eventDuration(String id, int ms) { say("duration " + id + " " + ms + " ms"); }
    public static void eventDuration(String id, String label, int ms) { say("duration " + id + " " + label + " " + ms + " ms"); }
    public static void updateOnlineConfig() { say("online parameters refreshed"); }
    public static String getConfigParams(String key) { return System.getProperty("fizzlet.param." + key, ""); }
}
