// The native entry of the app: the engine's Android host calls it once the library is loaded.
#pragma once

#include <jni.h>

// Writes its own name to the Android log and creates the one application object.
extern "C" void vel_android_app_init(JNIEnv* env);
