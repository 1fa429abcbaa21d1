// Recording stand-in for the analytics host class.
package com.zorvikstudio.fizzlet;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

public class ZVJniUmengHelper {
    public static final List<String> calls = new ArrayList<>();
    public static String configAnswer = "";

    static void record(String method, String signature, Object... args) {
        StringBuilder b = new StringBuilder(method).append(signature);
        for (Object a : args) {
            b.append('|').append(a instanceof String[] ? Arrays.toString((String[]) a) : String.valueOf(a));
        }
        calls.add(b.toString());
    }

    public static void beginLogPageView(String p) { record("beginLogPageView", "(Ljava/lang/String;)V", p); }
    public static void endLogPageView(String p) { record("endLogPageView", "(Ljava/lang/String;)V", p); }
    public static void event(String id) { record("event", "(Ljava/lang/String;)V", id); }
    public static void event(String id, String label) { record("event", "(Ljava/lang/String;Ljava/lang/String;)V", id, label); }
    public static void event(String id, int n) { record("event", "(Ljava/lang/String;I)V", id, n); }
    public static void event(String id, String label, int n) {
        record("event", "(Ljava/lang/String;Ljava/lang/String;I)V", id, label, n);
    }
    public static void event(String id, String[] keys, String[] values) {
        record("event", "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V", id, keys, values);
    }
    public static void beginEvent(String id) { record("beginEvent", "(Ljava/lang/String;)V", id); }
    public static void endEvent(String id) { record("endEvent", "(Ljava/lang/String;)V", id); }
    public static void beginEvent(String id, String label) { record("beginEvent", "(Ljava/lang/String;Ljava/lang/String;)V", id, label); }
    public static void endEvent(String id, String label) { record("endEvent", "(Ljava/lang/String;Ljava/lang/String;)V", id, label); }
    public static void eventDuration(String id, int d) { record("eventDuration", "(Ljava/lang/String;I)V", id, d); }
    public static void eventDuration(String id, String label, int d) {
        record("eventDuration", "(Ljava/lang/String;Ljava/lang/String;I)V", id, label, d);
    }
    public static void updateOnlineConfig() { record("updateOnlineConfig", "()V"); }
    public static String getConfigParams(String key) {
        record("getConfigParams", "(Ljava/lang/String;)Ljava/lang/String;", key);
        return configAnswer;
    }
}
