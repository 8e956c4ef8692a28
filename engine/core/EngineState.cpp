#include "core/EngineState.h"

#include "base/AssetProblem.h"
#include "base/Log.h"
#include "core/Director.h"
#include "render/ImageSaveQueue.h"
#include "services/Services.h"
#include "text/FontCache.h"

namespace vel {

void resetEngineState() {
  // Scenes go first: their destructors may still log or hold faces and textures.
  Director::getInstance()->reset();
  clearQueuedImageSaves();
  clearFontCache();
  forgetAssetProblems();
  setLogSink({});
  Services::install(Services{});
}

}  // namespace vel
