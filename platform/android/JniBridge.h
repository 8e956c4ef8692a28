// The ads and sharing bridge on the phone: each call goes through JNI to a method of the
// activity's Java side (VelmoraActivity.java): showBanner(int), showFullscreenAd(String) with
// "admob" or "chartboost", and share(String title, String link, String description, String
// caption, String imagePath), which sends the photo with Intent.ACTION_SEND through the app's
// FileProvider. An activity with no such method (a plain NativeActivity) answers nothing: the
// call is logged and the game goes on.
#pragma once

#include <android/native_activity.h>

#include <string>
#include <vector>

#include "services/Services.h"

namespace vel {

// The JNI environment of the calling thread, attached to the activity's VM; null without a VM.
JNIEnv* attachThread(ANativeActivity* activity);

class JniBridge final : public AdsBridge {
 public:
  explicit JniBridge(ANativeActivity* activity) : _activity(activity) {}

  void showBanner(int position) override;
  void showAdmobFullscreen() override;
  void showChartboostFullscreen() override;
  void shareFacebook(const std::string& title, const std::string& link, const std::string& description,
                     const std::string& caption, const std::string& imagePath) override;

 private:
  // Calls the activity's void method; false (after one log line) when nothing answers.
  bool call(const char* method, const char* signature, int intArg, const std::vector<std::string>& texts);

  ANativeActivity* _activity;
};

}  // namespace vel
