#include "ShotWriter.h"

#include <algorithm>

namespace velmora {

namespace {
constexpr size_t kMaxWaiting = 1;  // frames of 3 MB
}

ShotWriter::ShotWriter(vel::ImageCodec& codec, vel::FileService& files, int threads)
    : _codec(codec), _files(files) {
  for (int i = 0; i < threads; ++i) _threads.emplace_back([this] { work(); });
}

ShotWriter::~ShotWriter() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _changed.notify_all();
  for (std::thread& t : _threads) t.join();
}

void ShotWriter::write(const vel::Image& frame, std::string path, int tag) {
  if (_threads.empty()) {
    std::optional<vel::Bytes> png = _codec.encodePng(frame);
    if (!png || !_files.writeFileAtomic(path, *png)) _failed.push_back(tag);
    return;
  }
  std::unique_lock lock(_mutex);
  // A second shot of the same name waits for the first, so the later one is what stays.
  _changed.wait(lock, [&] { return _jobs.size() < kMaxWaiting && !_inFlight.count(path); });
  _inFlight.insert(path);
  _jobs.push_back({frame, std::move(path), tag});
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
    std::optional<vel::Bytes> png = _codec.encodePng(job.frame);
    const bool ok = png && _files.writeFileAtomic(job.path, *png);
    lock.lock();
    if (!ok) _failed.push_back(job.tag);
    _inFlight.erase(job.path);
    --_busy;
    _changed.notify_all();
  }
}

}  // namespace velmora
