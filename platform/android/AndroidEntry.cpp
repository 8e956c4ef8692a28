#include "AndroidEntry.h"

#include <android/log.h>

#include "app/GameApplication.h"

extern "C" void vel_android_app_init(JNIEnv* env) {
  (void)env;
  __android_log_print(ANDROID_LOG_DEBUG, "main", "%s", __func__);
  // The application registers itself and lives until the process ends. A host that calls us
  // again (an activity rebuilt in the same process) keeps the one it has.
  if (!vel::Application::getInstance()) new GameApplication();
}
