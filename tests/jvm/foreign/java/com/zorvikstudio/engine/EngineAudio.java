// The foreign host's sound class: records what the library's "host" audio back end hands it.
package com.zorvikstudio.engine;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

public final class EngineAudio {
    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    private static int nextId = 1;

    public static void preloadEffect(String path) { calls.add("preloadEffect|" + path); }
    public static void unloadEffect(String path) { calls.add("unloadEffect|" + path); }
    public static int playEffect(String path, boolean loop) {
        calls.add("playEffect|" + path + "|" + loop);
        return nextId++;
    }
    public static void stopEffect(int id) { calls.add("stopEffect|" + id); }
    public static void pauseAllEffects() { calls.add("pauseAllEffects"); }
    public static void resumeAllEffects() { calls.add("resumeAllEffects"); }
    public static void stopAllEffects() { calls.add("stopAllEffects"); }
    public static void preloadBackgroundMusic(String path) { calls.add("preloadBackgroundMusic|" + path); }
    public static void playBackgroundMusic(String path, boolean loop) { calls.add("playBackgroundMusic|" + path + "|" + loop); }
    public static void stopBackgroundMusic() { calls.add("stopBackgroundMusic"); }
    public static void pauseBackgroundMusic() { calls.add("pauseBackgroundMusic"); }
    public static void resumeBackgroundMusic() { calls.add("resumeBackgroundMusic"); }
    public static void setBackgroundMusicVolume(float volume) { calls.add("setBackgroundMusicVolume|" + volume); }
    public static void setEffectsVolume(float volume) { calls.add("setEffectsVolume|" + volume); }
}
