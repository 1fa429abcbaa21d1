// A host that is not the desktop player: a fresh JVM in an empty folder loads libfizzlet.so by its
// absolute path and calls the entry points in the order an Android activity does, drawing real frames into
// a GL surface of its own. Run twice: "first" plays a move and pauses, "second" (a new JVM) starts again
// on the same folders, must read the same values, and continues the same board.
package com.zorvikstudio.fizzlet.test;

import static com.zorvikstudio.fizzlet.test.Check.eq;
import static com.zorvikstudio.fizzlet.test.Check.yes;

import com.zorvikstudio.engine.EngineAudio;
import com.zorvikstudio.engine.EngineRenderer;
import com.zorvikstudio.fizzlet.Fizzlet;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

public final class ForeignHostTests {
    // The host's log: every line the library writes, from whichever thread.
    static final class LogSink {
        final List<String> lines = Collections.synchronizedList(new ArrayList<>());
        public void log(int level, String line) { lines.add(level + " " + line); }
        boolean has(String part) { return count(part) > 0; }
        int count(String part) {
            int n = 0;
            synchronized (lines) {
                for (String l : lines) if (l.contains(part)) n++;
            }
            return n;
        }
    }

    static final int WIDTH = 480;
    static final int HEIGHT = 800;

    public static void main(String[] args) throws Exception {
        String phase = args[0];
        String library = args[1];
        String content = args[2];
        String data = args[3];
        String surface = args[4];
        Check check = new Check();
        String[] cwd = new File(".").getAbsoluteFile().list();
        check.run("the host starts in an empty folder", () -> eq(0, cwd.length, "files in the working folder"));

        System.load(library);
        // The GL context an activity's GLSurfaceView makes current on its drawing thread (this one).
        System.load(surface);
        check.run("the host has a GL surface", () -> yes(TestSurface.create(WIDTH, HEIGHT), "EGL pbuffer"));
        // Billing SDKs ask in the activity's onCreate, before anything else of the library has run.
        String key = Fizzlet.getMMAppKey();
        String secret = Fizzlet.getMMAppSecret();
        check.run("the billing keys answer before any other entry point", () -> {
            yes(key.matches("[0-9]{12}"), "key shape");
            yes(secret.matches("[0-9A-F]{16}"), "secret shape");
        });

        LogSink log = new LogSink();
        EngineRenderer.nativeSetLogSink(log);
        EngineRenderer.nativeSetFolders(content, data);
        EngineRenderer.nativeSetLanguage("zh");
        boolean audio = EngineRenderer.nativeSetAudioBackend("host");
        check.run("the host's own sound class is a sound back end", () -> yes(audio, "host audio"));
        check.run("the host's language counts before start-up", () -> eq(true, Fizzlet.getCurrentLanguage(), "Chinese"));

        if (phase.equals("first")) first(check, log, library, content, data, key, secret);
        else second(check, log, data);
        System.exit(check.finish());
    }

    static void first(Check check, LogSink log, String library, String content, String data, String key, String secret) throws Exception {
        // Points the offer wall reports before the game has started, and while the host sets itself up.
        Fizzlet.didGetFreeMagicFish(5);
        Fizzlet.pointsDuringSetup = 3;
        EngineRenderer renderer = new EngineRenderer();
        renderer.nativeInit(WIDTH, HEIGHT);
        // The splash (half a second), then the main menu's entrance (two seconds) before its buttons answer.
        frames(renderer, 200);

        check.run("start-up names the host's folders and language", () -> {
            yes(log.has("host: content folder " + content), "content folder");
            yes(log.has("host: writable folder " + data + "/"), "writable folder");
            yes(log.has("host: language Chinese"), "language");
            yes(!log.has("no sprite frame"), "every picture found");
        });
        check.run("offer-wall points before and during start-up are each paid once, in Chinese", () -> {
            List<String> alerts = calls("showAlertStatic");
            eq(2, alerts.size(), "alerts " + alerts);
            yes(alerts.get(0).endsWith("|恭喜|您免费获得了 5 魔法鱼.|确定"), alerts.get(0));
            yes(alerts.get(1).endsWith("|恭喜|您免费获得了 3 魔法鱼.|确定"), alerts.get(1));
        });

        check.run("the menu is drawn, Continue grey", () -> eq(1, TestSurface.menu(), "menu"));

        // The main menu's new-game button (design centre 240, 362 from the bottom; touches are in pixels from the top).
        tap(renderer, 240, HEIGHT - 362);
        check.run("the new board comes to rest", () -> yes(untilRest(renderer, 1000, 15000), "at rest"));
        int[] dealt = TestSurface.board();
        check.run("the board is drawn: 100 cats of the five colours", () -> eq(100, cats(dealt), "cats"));
        int pair = pair(dealt);
        check.run("a group of two to clear", () -> yes(pair >= 0, "pair"));
        if (pair >= 0) {
            // Touch once to select the group, again to clear it.
            float x = 24 + 48 * (pair / 10), y = HEIGHT - (24 + 48 * (pair % 10));
            tap(renderer, x, y);
            frames(renderer, 20);
            tap(renderer, x, y);
        }
        check.run("the board settles after the move", () -> yes(untilRest(renderer, 1000, 15000), "at rest"));
        int[] afterMove = TestSurface.board();
        check.run("the group is gone from the picture", () -> yes(cats(afterMove) <= 98, "cats " + cats(afterMove)));
        Files.write(new File(data, "../first-board.txt").toPath(), Arrays.toString(afterMove).getBytes(StandardCharsets.UTF_8));
        EngineRenderer current = wakes(check, log, library, renderer);
        current.nativeOnPause();

        check.run("the game's sounds reach the host's sound class, files by absolute path", () -> {
            List<String> played = new ArrayList<>();
            synchronized (EngineAudio.calls) {
                for (String c : EngineAudio.calls) if (c.startsWith("playEffect|")) played.add(c);
            }
            yes(!played.isEmpty(), "effects played: " + EngineAudio.calls);
            String path = played.get(0).split("\\|")[1];
            yes(path.startsWith("/") && new File(path).isFile(), "a file the host can open: " + path);
            yes(EngineAudio.calls.contains("pauseAllEffects"), "pausing pauses the effects");
        });
        check.run("pausing saves the records and the game in the host's writable folder only", () -> {
            Map<String, String> saved = playerValues(data);
            yes(saved.containsKey("fiz101"), "the fish are saved: " + saved.keySet());
            yes(saved.keySet().stream().anyMatch(k -> k.startsWith("fiz103")), "the game in progress is saved: " + saved.keySet());
            eq(0, new File(".").getAbsoluteFile().list().length, "files in the working folder");
            Files.write(new File(data, "../first-values.txt").toPath(), saved.toString().getBytes(StandardCharsets.UTF_8));
        });
        check.run("no key reaches the log", () -> {
            synchronized (log.lines) {
                for (String l : log.lines) yes(!l.contains(key) && !l.contains(secret), "a key in: " + l);
            }
        });
    }

    // At rest, a host answer from another thread wakes the renderer on that thread, and the frame it asks for
    // handles the answer; a renderer made later (a recreated activity) takes the wake over. Returns that one.
    static EngineRenderer wakes(Check check, LogSink log, String library, EngineRenderer renderer) throws Exception {
        check.run("a renderer with requestRender() draws on demand without a word about it", () -> {
            eq(0, log.count(NO_WAKE), "lines saying there is no wake");
            eq(-1, renderer.nativeGetFrameDelay(), "delay at rest");
        });
        check.run("an answer from another thread wakes the renderer there, and the next frame handles it", () -> {
            answerFromThread("offer wall", () -> Fizzlet.didGetFreeMagicFish(2));
            yes(renderer.wakes.contains("offer wall"), "woken on the answering thread: " + renderer.wakes);
            eq(0, renderer.nativeGetFrameDelay(), "delay after the answer");
            int alerts = calls("showAlertStatic").size();
            renderer.nativeRender();
            TestSurface.swap();
            List<String> after = calls("showAlertStatic");
            eq(alerts + 1, after.size(), "alerts after one frame " + after);
            yes(after.get(after.size() - 1).endsWith("|您免费获得了 2 魔法鱼.|确定"), after.get(after.size() - 1));
        });
        check.run("an answer from a thread the VM does not know wakes the renderer too", () -> {
            int before = renderer.wakes.size();
            yes(TestSurface.grantFromNativeThread(library, 7), "a native thread granted points");
            yes(renderer.wakes.size() > before, "woken: " + renderer.wakes);
            eq(0, renderer.nativeGetFrameDelay(), "delay after the answer");
            renderer.nativeRender();
            TestSurface.swap();
            List<String> alerts = calls("showAlertStatic");
            yes(alerts.get(alerts.size() - 1).endsWith("|您免费获得了 7 魔法鱼.|确定"), alerts.get(alerts.size() - 1));
        });
        EngineRenderer next = new EngineRenderer();
        next.nativeInit(WIDTH, HEIGHT);
        int oldWakes = renderer.wakes.size();
        check.run("a renderer made later is the one woken, and the first is left alone", () -> {
            yes(untilRest(next, 0, 15000), "at rest on the new surface");
            eq(-1, next.nativeGetFrameDelay(), "delay at rest");
            answerFromThread("store", () -> Fizzlet.didGetFreeMagicFish(4));
            yes(next.wakes.contains("store"), "the new renderer woken on the answering thread: " + next.wakes);
            eq(0, next.nativeGetFrameDelay(), "delay after the answer");
            next.nativeRender();
            TestSurface.swap();
            List<String> alerts = calls("showAlertStatic");
            yes(alerts.get(alerts.size() - 1).endsWith("|您免费获得了 4 魔法鱼.|确定"), alerts.get(alerts.size() - 1));
            eq(oldWakes, renderer.wakes.size(), "wakes of the first renderer " + renderer.wakes);
        });
        return next;
    }

    // Runs a host answer on a thread of its own, named as given, and waits for it.
    static void answerFromThread(String name, Runnable answer) throws InterruptedException {
        Thread thread = new Thread(answer, name);
        thread.start();
        thread.join();
    }

    static final String NO_WAKE = "the renderer has no void requestRender()";

    static void second(Check check, LogSink log, String data) throws Exception {
        String before = new String(Files.readAllBytes(new File(data, "../first-values.txt").toPath()), StandardCharsets.UTF_8);
        // This run's renderer class has no requestRender(); it is made twice, as a recreated activity makes it.
        new EngineRenderer().nativeInit(WIDTH, HEIGHT);
        EngineRenderer renderer = new EngineRenderer();
        renderer.nativeInit(WIDTH, HEIGHT);
        check.run("a renderer without requestRender() is told once", () -> eq(1, log.count(NO_WAKE), "lines saying so"));
        frames(renderer, 90);
        check.run("a host that renders on demand is told when the next frame is due", () -> {
            int delay = renderer.nativeGetFrameDelay();
            if (delay < -1 || delay > 3600000) throw new AssertionError("frame delay " + delay);
        });
        renderer.nativeOnPause();
        check.run("paused, the host is asked for no frame until it resumes", () -> {
            eq(-1, renderer.nativeGetFrameDelay(), "delay while paused");
            renderer.nativeOnResume();
            yes(renderer.nativeGetFrameDelay() >= 0, "a frame is due after resume");
            renderer.nativeRender();
            renderer.nativeOnPause();
            eq(-1, renderer.nativeGetFrameDelay(), "paused again");
        });
        check.run("a new process reads back the same values and writes them again", () ->
            eq(before, playerValues(data).toString(), "player values"));
        check.run("points paid in the first run are not paid again", () -> eq(0, calls("showAlertStatic").size(), "alerts"));

        // Back in the foreground: Continue, as a player does, shows the board the first process left.
        String board = new String(Files.readAllBytes(new File(data, "../first-board.txt").toPath()), StandardCharsets.UTF_8);
        renderer.nativeOnResume();
        untilRest(renderer, 2700, 15000);
        check.run("the menu offers Continue in colour", () -> eq(2, TestSurface.menu(), "menu"));
        tap(renderer, 240, HEIGHT - 270);
        check.run("the continued board comes to rest", () -> yes(untilRest(renderer, 1000, 15000), "at rest"));
        check.run("the same board as the first process left", () -> eq(board, Arrays.toString(TestSurface.board()), "board"));
        check.run("without a wake, an answer from another thread still makes the next frame due and is handled", () -> {
            eq(-1, renderer.nativeGetFrameDelay(), "delay at rest");
            answerFromThread("offer wall", () -> Fizzlet.didGetFreeMagicFish(6));
            eq(0, renderer.nativeGetFrameDelay(), "delay after the answer");
            renderer.nativeRender();
            List<String> alerts = calls("showAlertStatic");
            eq(1, alerts.size(), "alerts " + alerts);
            yes(alerts.get(0).endsWith("|您免费获得了 6 魔法鱼.|确定"), alerts.get(0));
        });
    }

    // Frames at about 60 a second: the engine measures real time between them. The host presents each.
    static void frames(EngineRenderer renderer, int count) throws InterruptedException {
        for (int i = 0; i < count; i++) {
            renderer.nativeRender();
            TestSurface.swap();
            Thread.sleep(16);
        }
    }

    // Renders on demand, as RENDERMODE_WHEN_DIRTY with the library's delay, until no frame is due within
    // 100 ms after at least minMs; false at the timeout.
    static boolean untilRest(EngineRenderer renderer, long minMs, long timeoutMs) throws InterruptedException {
        long start = System.nanoTime() / 1000000;
        for (;;) {
            long now = System.nanoTime() / 1000000;
            if (now - start > timeoutMs) return false;
            int delay = renderer.nativeGetFrameDelay();
            if (now - start >= minMs && (delay < 0 || delay >= 100)) return true;
            Thread.sleep(delay < 0 ? 50 : Math.max(16, Math.min(delay, 100)));
            if (delay >= 0) {
                renderer.nativeRender();
                TestSurface.swap();
            }
        }
    }

    static void tap(EngineRenderer renderer, float x, float y) throws InterruptedException {
        renderer.nativeTouchesBegin(0, x, y);
        frames(renderer, 3);
        renderer.nativeTouchesEnd(0, x, y);
        frames(renderer, 3);
    }

    static int cats(int[] board) {
        int n = 0;
        for (int c : board) if (c != 0) n++;
        return n;
    }

    // A cell (column * 10 + row) of a group of two or more of one colour, or -1.
    static int pair(int[] board) {
        for (int i = 0; i < board.length; i++) {
            if (board[i] == 0) continue;
            boolean up = i % 10 < 9 && board[i + 1] == board[i], right = i + 10 < board.length && board[i + 10] == board[i];
            if (up || right) return i;
        }
        return -1;
    }

    static List<String> calls(String method) {
        List<String> out = new ArrayList<>();
        for (String c : Fizzlet.calls) if (c.startsWith(method)) out.add(c);
        return out;
    }

    // The player's entries of the settings file (its values enciphered), in key order.
    static Map<String, String> playerValues(String data) throws Exception {
        String xml = new String(Files.readAllBytes(new File(data, "Settings.xml").toPath()), StandardCharsets.UTF_8);
        Map<String, String> values = new TreeMap<>();
        Matcher m = Pattern.compile("<key>([^<]*)</key>\\s*<(\\w+)>([^<]*)</\\2>").matcher(xml);
        while (m.find()) {
            if (m.group(1).startsWith("fiz") || m.group(1).equals("GameUser_CurrentGame")) values.put(m.group(1), m.group(3));
        }
        return values;
    }
}
