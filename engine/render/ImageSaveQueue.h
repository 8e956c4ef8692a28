// Picture saves asked for during a step run when the frame is drawn: Director::render() calls
// runQueuedImageSaves() once the frame is complete. A save copies the picture when it is queued,
// so later drawing (or the render texture going away) does not change what is written.
#pragma once

#include <functional>
#include <string>

#include "base/Image.h"

namespace vel {

// Told once the save has run: whether the file was written, and its full path.
using ImageSaveDone = std::function<void(bool written, const std::string& path)>;

// A picture waiting to be written (render/RenderState.h holds the queue).
struct QueuedImageSave {
  Image image;
  std::string fileName;
  ImageSaveDone done;
};

// `fileName` is taken inside the writable folder; an absolute path is used as it is. `done`, when
// given, is called when the save runs, also when it fails.
void queueImageSave(Image image, std::string fileName, ImageSaveDone done = {});

// Encodes every queued picture as PNG with alpha and writes it atomically, in the order queued.
// A failure logs one line naming the file and skips it. Returns how many files were written.
int runQueuedImageSaves();

// How many saves are waiting.
int queuedImageSaves();

// Drops every waiting save unwritten.
void clearQueuedImageSaves();

}  // namespace vel
