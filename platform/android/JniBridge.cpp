/*
 * Turns the game's ad and sharing requests into calls on the activity's Java object. The public
 * methods pick a Java method name, its signature and the arguments, and all go through call(),
 * which attaches the calling thread, looks the method up and invokes it. A failure ends in a log
 * line and false, which the public methods drop, so the game carries on.
 */
#include "JniBridge.h"

#include "base/Log.h"

namespace vel {

namespace {
// The JDK's jni.h takes the environment's address as void**, the NDK's as JNIEnv**.
struct EnvOut {
  JNIEnv** env;
  operator JNIEnv**() const { return env; }
  operator void**() const { return reinterpret_cast<void**>(env); }
};
}  // namespace

JNIEnv* attachThread(ANativeActivity* activity) {
  JavaVM* vm = activity ? activity->vm : nullptr;
  JNIEnv* env = nullptr;
  // Attaching a thread that is already attached just hands back its environment, so this can run
  // before each call.
  if (!vm || vm->AttachCurrentThread(EnvOut{&env}, nullptr) != JNI_OK) return nullptr;
  return env;
}

bool JniBridge::call(const char* method, const char* signature, int intArg,
                     const std::vector<std::string>& texts) {
  JNIEnv* env = attachThread(_activity);
  if (!env || !_activity->clazz) {
    log("bridge: no Java side answers %s", method);
    return false;
  }
  jclass type = env->GetObjectClass(_activity->clazz);
  jmethodID id = type ? env->GetMethodID(type, method, signature) : nullptr;
  if (!id) {
    // A failed lookup leaves a Java exception pending, and further JNI calls are not allowed until
    // it is cleared.
    env->ExceptionClear();
    if (type) env->DeleteLocalRef(type);
    log("bridge: the activity has no %s%s", method, signature);
    return false;
  }
  std::vector<jvalue> args;
  std::vector<jstring> strings;
  // The int is passed only when there are no texts; otherwise the strings are the whole argument
  // list, as the signature must say.
  if (texts.empty()) {
    jvalue v;
    v.i = intArg;
    args.push_back(v);
  }
  for (const std::string& text : texts) {
    jstring s = env->NewStringUTF(text.c_str());
    strings.push_back(s);
    jvalue v;
    v.l = s;
    args.push_back(v);
  }
  env->CallVoidMethodA(_activity->clazz, id, args.data());
  const bool failed = env->ExceptionCheck();
  if (failed) {
    env->ExceptionClear();
    logError("bridge: %s threw", method);
  }
  for (jstring s : strings) env->DeleteLocalRef(s);
  env->DeleteLocalRef(type);
  return !failed;
}

void JniBridge::showBanner(int position) { call("showBanner", "(I)V", position, {}); }
void JniBridge::showAdmobFullscreen() { call("showFullscreenAd", "(Ljava/lang/String;)V", 0, {"admob"}); }
void JniBridge::showChartboostFullscreen() {
  call("showFullscreenAd", "(Ljava/lang/String;)V", 0, {"chartboost"});
}
void JniBridge::shareFacebook(const std::string& title, const std::string& link,
                              const std::string& description, const std::string& caption,
                              const std::string& imagePath) {
  call("share",
       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", 0,
       {title, link, description, caption, imagePath});
}

}  // namespace vel
