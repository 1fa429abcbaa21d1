// A log sink that hands each line to a Java object's `void log(int level, String line)`.
#pragma once
#include <jni.h>

#include "base/Log.h"

// Levels as the Java side sees them: 3 debug, 4 info, 5 warning, 6 error (android.util.Log's numbers).
// An empty sink (the default, stderr) when the object has no such method. Lines logged on threads the
// VM does not know are delivered too (the thread is attached as a daemon); when the VM is gone or the
// method throws, the line goes to stderr instead.
engine::LogSink makeJavaLogSink(JNIEnv* env, jobject target);
