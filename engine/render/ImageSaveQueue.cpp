/*
 * Keeps pictures waiting in RenderState's list and later turns them into PNG files.
 * workOnQueuedImageSaves advances the oldest by some rows per call and writes it once encoded,
 * while runQueuedImageSaves goes through the whole list at once. Both end in write, which settles
 * the path and tells the call-backs.
 */
#include "render/ImageSaveQueue.h"

#include <utility>
#include <vector>

#include "base/Log.h"
#include "render/RenderState.h"
#include "services/Services.h"

namespace vel {

namespace {
std::vector<QueuedImageSave>& pending() { return RenderState::get().saves; }

std::string inWritable(const Services& sv, const std::string& name) {
  return (!name.empty() && name.front() == '/') ? name : sv.files->writablePath() + name;
}

// Claims the first free number of the series; 0 when none.
int saveNumbered(const Services& sv, const QueuedImageSave& s, const Bytes& png, std::string& path) {
  // With first 5 and tries 3, numbers 5, 6 and 7 are tried. Only a taken name moves on to the
  // next; a failed write ends the series.
  for (int i = 0; i < s.tries; ++i) {
    const int number = s.first + i;
    path = inWritable(sv, s.nameOf(number));
    switch (sv.files->writeFileNew(path, png)) {
      case FileService::NewFile::Written:
        return number;
      case FileService::NewFile::Failed:
        return 0;  // the file service has said why
      case FileService::NewFile::Taken:
        break;
    }
  }
  logError("cannot save picture \"%s\": the %d names from number %d on are all taken", path.c_str(), s.tries,
           s.first);
  return 0;
}

}  // namespace

void queueImageSave(Image image, std::string fileName, ImageSaveDone done) {
  QueuedImageSave save;
  save.image = std::move(image);
  save.fileName = std::move(fileName);
  save.done = std::move(done);
  pending().push_back(std::move(save));
}

// Since 0 reports failure, `first` has to be 1 or more for a written file to count as saved.
void queueNumberedImageSave(Image image, std::function<std::string(int)> nameOf, int first, int tries,
                            NumberedSaveDone done) {
  QueuedImageSave save;
  save.image = std::move(image);
  save.nameOf = std::move(nameOf);
  save.first = first;
  save.tries = tries;
  save.numberedDone = std::move(done);
  pending().push_back(std::move(save));
}

int queuedImageSaves() { return int(pending().size()); }

namespace {

// Writes one save whose file is encoded; true when it was written.
bool write(const Services& sv, QueuedImageSave& s, const std::optional<Bytes>& png) {
  // A series starts with its first name here, so the call-backs get a path even when encoding
  // failed; saveNumbered then replaces it with the last name tried.
  std::string path = inWritable(sv, s.nameOf ? s.nameOf(s.first) : s.fileName);
  bool ok = false;
  int number = 0;
  if (!png)
    logError("cannot save picture \"%s\": PNG encoding failed", path.c_str());
  else if (s.nameOf)
    ok = (number = saveNumbered(sv, s, *png, path)) > 0;
  else
    ok = sv.files->writeFileAtomic(path, *png);  // the file service logs its own failure
  if (s.done) s.done(ok, path);
  if (s.numberedDone) s.numberedDone(number, path);
  return ok;
}

}  // namespace

int runQueuedImageSaves() {
  // Swap out first: a save that queues another (it never should) waits for the next frame.
  std::vector<QueuedImageSave> saves;
  saves.swap(pending());
  int written = 0;
  const Services& sv = Services::get();
  for (QueuedImageSave& s : saves) {
    // An encoding already begun was given the image by move, so the result must come from it and
    // not from s.image.
    if (write(sv, s, s.encoding ? s.encoding->take() : sv.images->encodePng(s.image))) ++written;
  }
  return written;
}

int workOnQueuedImageSaves(int rows) {
  if (pending().empty()) return 0;
  const Services& sv = Services::get();
  QueuedImageSave& oldest = pending().front();
  if (!oldest.encoding) oldest.encoding = sv.images->startPng(std::move(oldest.image));
  if (!oldest.encoding->advance(rows)) return int(pending().size());
  // Taken off the list before write runs: a call-back may queue another save, and the growing
  // vector would leave `oldest` dangling.
  QueuedImageSave save = std::move(oldest);
  pending().erase(pending().begin());
  write(sv, save, save.encoding->take());
  return int(pending().size());
}

// Waiting saves are dropped without their call-backs being called.
void clearQueuedImageSaves() { pending().clear(); }

}  // namespace vel
