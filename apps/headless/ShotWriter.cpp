#include "ShotWriter.h"

#include <algorithm>

namespace velmora {

namespace {
constexpr size_t kMaxWaiting = 1;  // files of half a megabyte

// Shots are written by the hundred and read back by tests: deflated at the fast effort (photos
// keep the codec's smaller files). Cheap enough that the caller does it, into a buffer used
// before, so no copy of the frame waits for a writer.
void encodeShot(const vel::Image& frame, vel::Bytes& png, vel::PngScratch& scratch) {
  vel::writePngRgba(png, frame.pixels.data(), frame.width, frame.height, vel::PngEffort::Fast, &scratch);
}
}  // namespace

ShotWriter::ShotWriter(vel::FileService& files, int threads) : _files(files) {
  for (int i = 0; i < threads; ++i) _threads.emplace_back([this] { work(); });
}

ShotWriter::~ShotWriter() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _changed.notify_all();
  // Workers leave only once the queue is empty, so shots still queued are written before the joins
  // return.
  for (std::thread& t : _threads) t.join();
}

void ShotWriter::write(const vel::Image& frame, std::string path, int tag) {
  if (_threads.empty()) {
    encodeShot(frame, _spare.empty() ? _spare.emplace_back() : _spare.back(), _scratch);
    if (frame.empty() || !_files.writeFileAtomic(path, _spare.back())) _failed.push_back(tag);
    return;
  }
  std::unique_lock lock(_mutex);
  // A second shot of the same name waits for the first, so the later one is what stays.
  _changed.wait(lock, [&] { return _jobs.size() < kMaxWaiting && !_inFlight.count(path); });
  _inFlight.insert(path);
  vel::Bytes png;
  if (!_spare.empty()) {
    png = std::move(_spare.back());
    _spare.pop_back();
  }
  lock.unlock();
  encodeShot(frame, png, _scratch);
  lock.lock();
  _jobs.push_back({std::move(png), frame.empty(), std::move(path), tag});
  lock.unlock();
  _changed.notify_all();
}

std::vector<int> ShotWriter::finish() {
  std::unique_lock lock(_mutex);
  _changed.wait(lock, [this] { return _jobs.empty() && _busy == 0; });
  std::vector<int> failed;
  failed.swap(_failed);
  std::sort(failed.begin(), failed.end());
  return failed;
}

void ShotWriter::work() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _changed.wait(lock, [this] { return _stopping || !_jobs.empty(); });
    if (_jobs.empty()) return;  // stopping, and nothing left
    Job job = std::move(_jobs.front());
    _jobs.pop_front();
    ++_busy;
    lock.unlock();
    _changed.notify_all();  // room for another frame
    const bool ok = !job.empty && _files.writeFileAtomic(job.path, job.png);
    lock.lock();
    if (!ok) _failed.push_back(job.tag);
    _spare.push_back(std::move(job.png));
    _inFlight.erase(job.path);
    --_busy;
    _changed.notify_all();
  }
}

}  // namespace velmora
