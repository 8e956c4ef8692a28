// Writes the runner's shots on threads of their own, so the disk does not hold up the game: each
// shot is the frame encoded when asked for, written atomically to its path.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/Image.h"
#include "portable/PngWriter.h"
#include "services/Services.h"

namespace velmora {

class ShotWriter {
 public:
  // `files` must outlive the writer and be safe to call from other threads (the native one is: it
  // keeps no state between calls). With no threads, write() writes the shot itself, before it
  // returns.
  ShotWriter(vel::FileService& files, int threads);
  ~ShotWriter();
  ShotWriter(const ShotWriter&) = delete;
  ShotWriter& operator=(const ShotWriter&) = delete;

  // Queues the frame; waits while several frames are already waiting, so memory stays bounded.
  // `tag` comes back in failures().
  void write(const vel::Image& frame, std::string path, int tag);
  // Waits until every queued shot is written; returns the tags of those that could not be.
  std::vector<int> finish();

 private:
  struct Job {
    vel::Bytes png;
    bool empty;  // an empty frame: nothing to write
    std::string path;
    int tag;
  };
  void work();

  vel::FileService& _files;
  std::mutex _mutex;
  std::condition_variable _changed;
  std::deque<Job> _jobs;
  std::vector<vel::Bytes> _spare;  // files written, their memory kept for the next shots
  vel::PngScratch _scratch;        // the encoder's, used on the game's thread only
  int _busy = 0;
  bool _stopping = false;
  std::vector<int> _failed;
  std::set<std::string> _inFlight;  // paths queued or being written
  std::vector<std::thread> _threads;
};

}  // namespace velmora
