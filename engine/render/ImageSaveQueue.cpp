#include "render/ImageSaveQueue.h"

#include <utility>
#include <vector>

#include "base/Log.h"
#include "render/RenderState.h"
#include "services/Services.h"

namespace vel {

namespace {
std::vector<QueuedImageSave>& pending() { return RenderState::get().saves; }
}  // namespace

void queueImageSave(Image image, std::string fileName, ImageSaveDone done) {
  pending().push_back({std::move(image), std::move(fileName), std::move(done)});
}

int queuedImageSaves() { return int(pending().size()); }

int runQueuedImageSaves() {
  // Swap out first: a save that queues another (it never should) waits for the next frame.
  std::vector<QueuedImageSave> saves;
  saves.swap(pending());
  int written = 0;
  const Services& sv = Services::get();
  for (QueuedImageSave& s : saves) {
    const std::string path = (!s.fileName.empty() && s.fileName.front() == '/')
                                 ? s.fileName
                                 : sv.files->writablePath() + s.fileName;
    std::optional<Bytes> png = sv.images->encodePng(s.image);
    bool ok = false;
    if (!png)
      logError("cannot save picture \"%s\": PNG encoding failed", path.c_str());
    else
      ok = sv.files->writeFileAtomic(path, *png);  // the file service logs its own failure
    if (ok) ++written;
    if (s.done) s.done(ok, path);
  }
  return written;
}

void clearQueuedImageSaves() { pending().clear(); }

}  // namespace vel
