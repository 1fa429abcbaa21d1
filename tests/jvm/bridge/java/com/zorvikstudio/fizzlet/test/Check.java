// A very small test runner: named cases, equality checks, a "N passed, N failed" summary and exit code.
package com.zorvikstudio.fizzlet.test;

import java.util.Objects;

final class Check {
    private int passed = 0;
    private int failed = 0;

    interface Case { void run() throws Exception; }

    static final class Failure extends RuntimeException {
        private static final long serialVersionUID = 1L;
        Failure(String message) { super(message); }
    }

    void run(String name, Case c) {
        try {
            c.run();
            passed++;
            System.out.println("[ OK ] " + name);
        } catch (Throwable t) {
            failed++;
            System.out.println("[FAIL] " + name + ": " + t);
        }
    }

    static void eq(Object expected, Object actual, String what) {
        if (!Objects.equals(expected, actual)) {
            throw new Failure(what + ": expected <" + expected + "> but was <" + actual + ">");
        }
    }

    static void yes(boolean condition, String what) {
        if (!condition) throw new Failure(what);
    }

    int finish() {
        System.out.println(passed + " passed, " + failed + " failed");
        return failed == 0 && passed > 0 ? 0 : 1;
    }
}
