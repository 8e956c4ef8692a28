// The MP3 check the headless host hears every sound with: any bytes give a length or a reason,
// never a crash, an overrun or a hang.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "native/Mp3Check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const vel::SoundCheck check = vel::checkMp3(vel::Bytes(data, data + size));
  if (!std::isfinite(check.seconds) || check.seconds < 0 || (check.ok() && check.seconds <= 0)) std::abort();
  return 0;
}
