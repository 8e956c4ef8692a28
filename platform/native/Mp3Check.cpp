#include "native/Mp3Check.h"

#include <mpg123.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace vel {

namespace {

struct Source {
  const Bytes* bytes;
  size_t at = 0;
};

mpg123_ssize_t readSource(void* handle, void* out, size_t count) {
  auto* s = static_cast<Source*>(handle);
  size_t n = std::min(count, s->bytes->size() - s->at);
  if (n > 0) std::memcpy(out, s->bytes->data() + s->at, n);  // an empty file's data() may be null
  s->at += n;
  return mpg123_ssize_t(n);
}

off_t seekSource(void* handle, off_t offset, int whence) {
  auto* s = static_cast<Source*>(handle);
  off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? off_t(s->at) : off_t(s->bytes->size());
  off_t to = base + offset;
  if (to < 0 || to > off_t(s->bytes->size())) return -1;
  s->at = size_t(to);
  return to;
}

// Decoding stops here: a longer file is not a sound effect or a loop of this game.
constexpr double kMaxSeconds = 600;

}  // namespace

SoundCheck checkMp3(const Bytes& bytes) {
  SoundCheck check;
  // mpg123_init is needed before 1.27 and harmless after.
  static const bool ready = mpg123_init() == MPG123_OK;
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> mh(ready ? mpg123_new(nullptr, nullptr) : nullptr,
                                                              mpg123_delete);
  if (!mh) {
    check.problem = "cannot be checked (no MP3 decoder)";
    return check;
  }
  mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  Source source{&bytes};
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_replace_reader_handle(mh.get(), readSource, seekSource, nullptr) != MPG123_OK ||
      mpg123_open_handle(mh.get(), &source) != MPG123_OK ||
      mpg123_getformat(mh.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
    check.problem = "is not an MP3 sound";
    return check;
  }
  // The length the file's info tag promises (our encoder writes one), or an estimate from its size.
  const off_t promised = mpg123_length(mh.get());
  off_t decoded = 0;
  for (;;) {
    off_t frame = 0;
    unsigned char* audio = nullptr;
    size_t size = 0;
    int r = mpg123_decode_frame(mh.get(), &frame, &audio, &size);
    if (r == MPG123_DONE) break;
    if (r == MPG123_NEW_FORMAT) continue;
    if (r != MPG123_OK) {
      check.problem =
          "does not decode past " + std::to_string(double(decoded) / double(rate)).substr(0, 4) + " s";
      break;
    }
    decoded += off_t(size / size_t(channels * mpg123_encsize(encoding)));
    if (double(decoded) / double(rate) > kMaxSeconds) {
      check.problem = "is longer than any sound of the game";
      break;
    }
  }
  check.seconds = double(decoded) / double(rate);
  if (check.ok() && decoded == 0) check.problem = "holds no sound";
  // A file cut short decodes what is left; its info tag still tells the whole length.
  if (check.ok() && promised > 0 && decoded < promised - promised / 20) {
    char text[96];
    std::snprintf(text, sizeof text, "is cut short (%.2f s of %.2f s)", check.seconds,
                  double(promised) / double(rate));
    check.problem = text;
  }
  return check;
}

}  // namespace vel
