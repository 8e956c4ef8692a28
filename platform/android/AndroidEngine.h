// The game as the phone runs it: the engine over the phone's services (assets through the asset
// manager, the writable folder in the activity's internal data path, the log through
// __android_log_print, the bridge through JNI) and the one GameApplication the start-up hook
// makes. Each activity builds the engine anew and tears it down as it goes; the application
// object, like the game's globals, lives as long as the process.
#pragma once

#include <android/native_activity.h>

#include <memory>

#include "AssetFileService.h"
#include "HostedGame.h"
#include "JniBridge.h"
#include "core/EngineState.h"
#include "portable/RapidXmlPlistReader.h"
#include "portable/StbFontService.h"
#include "portable/StbImageCodec.h"

namespace vel {

class AndroidEngine final : public HostedGame {
 public:
  explicit AndroidEngine(ANativeActivity* activity);

  void launch() override;
  void background() override;
  void foreground() override;
  void step(float dt) override;
  const Image& frame() override;
  void end() override;
  void lifecycle(const std::string& what) override;
  void lowMemory() override;
  void windowSized(int width, int height) override;
  void drawWith(FrameBackend* backend) override;

 private:
  ANativeActivity* _activity;
  std::unique_ptr<EngineState> _engine;  // from the launch to the activity's end
  std::unique_ptr<AssetFileService> _files;
  StbImageCodec _images;
  StbFontService _fonts;
  RapidXmlPlistReader _plists;
  JniBridge _bridge;
  int _windowW = 0, _windowH = 0;    // the window's pixels, known before the launch
  FrameBackend* _backend = nullptr;  // the GPU's, given before the launch or after
};

}  // namespace vel
