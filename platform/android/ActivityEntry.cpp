// Where Android enters the native library: NativeActivity calls ANativeActivity_onCreate on its
// main thread for every activity it creates, and the host made here lives until onDestroy.
#include <android/native_activity.h>

#include <memory>

#include "AndroidEngine.h"
#include "AndroidHost.h"
#include "EglWindowSurface.h"

extern "C" __attribute__((visibility("default"))) void ANativeActivity_onCreate(ANativeActivity* activity,
                                                                                void* savedState,
                                                                                size_t savedStateSize) {
  (void)savedState;  // the game keeps nothing in the bundle (AndroidHost::onSaveInstanceState)
  (void)savedStateSize;
  vel::AndroidHostConfig config;
  config.glSurface = [] { return std::make_unique<vel::EglWindowSurface>(); };
  auto* host = new vel::AndroidHost(activity, std::make_unique<vel::AndroidEngine>(activity), config);
  host->attach();
}
