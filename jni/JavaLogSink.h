// A log callback that hands each line to a Java object's `void log(int level, String line)`.
#pragma once
#include <jni.h>

// Levels as the Java side sees them: 3 debug, 4 info, 5 warning, 6 error (android.util.Log's numbers, the
// C API's too). Lines logged on threads the VM does not know are delivered too (the thread is attached as a
// daemon); when the VM is gone or the method throws, the line goes to stderr instead.
struct JavaLogTarget;

// The target for `object` (a global reference, kept for the process); null when the object has no such
// method (logged) or is null. The same object as `previous` gives `previous` back.
JavaLogTarget* makeJavaLogTarget(JNIEnv* env, jobject object, JavaLogTarget* previous);
// The C API's log callback; `user` is a JavaLogTarget.
void javaLog(void* user, int level, const char* line);
