// Picture saves asked for during a step run when the frame is drawn: Director::render() calls
// runQueuedImageSaves() once the frame is complete. A save copies the picture when it is queued,
// so later drawing (or the render texture going away) does not change what is written. A host
// that cannot spare a frame for a large picture encodes it a few rows at a time between its
// frames instead (workOnQueuedImageSaves), and writes what is left before the next step.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/Image.h"
#include "services/Services.h"

namespace vel {

// Told once the save has run: whether the file was written, and its full path.
using ImageSaveDone = std::function<void(bool written, const std::string& path)>;

// `fileName` is taken inside the writable folder; an absolute path is used as it is. `done`, when
// given, is called when the save runs, also when it fails.
void queueImageSave(Image image, std::string fileName, ImageSaveDone done = {});

// A save that takes the first free name of a numbered series: nameOf(first), nameOf(first + 1),
// ... up to `tries` names, each claimed only while nothing has it (FileService::writeFileNew), so
// two games on one folder never overwrite each other. `done` gets the number written (0 when
// none was: the write failed, or every name tried was taken, which logs one line).
using NumberedSaveDone = std::function<void(int number, const std::string& path)>;
void queueNumberedImageSave(Image image, std::function<std::string(int)> nameOf, int first, int tries,
                            NumberedSaveDone done);

// A picture waiting to be written (render/RenderState.h holds the queue).
struct QueuedImageSave {
  Image image;
  std::string fileName;
  ImageSaveDone done;
  // A numbered save: names from nameOf, `first` on, `tries` of them.
  std::function<std::string(int)> nameOf;
  int first = 0, tries = 0;
  NumberedSaveDone numberedDone;
  // Started by workOnQueuedImageSaves; it holds the picture from then on.
  std::unique_ptr<PngEncoding> encoding;
};

// Encodes every queued picture as PNG with alpha and writes it atomically, in the order queued.
// A failure logs one line naming the file and skips it. Returns how many files were written.
int runQueuedImageSaves();

// Encodes up to `rows` more rows of the oldest waiting save and writes it once it is all encoded,
// as runQueuedImageSaves would. Returns how many saves are still waiting.
int workOnQueuedImageSaves(int rows);

// How many saves are waiting.
int queuedImageSaves();

// Drops every waiting save unwritten.
void clearQueuedImageSaves();

}  // namespace vel
