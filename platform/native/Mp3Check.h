// Decodes an MP3 sound from its bytes with libmpg123, all of it, to tell whether it plays and how
// long it lasts: the headless host's stand-in for hearing it.
#pragma once

#include <string>

#include "services/Services.h"

namespace vel {

struct SoundCheck {
  double seconds = 0;   // the length decoded
  std::string problem;  // empty when the whole sound decodes; else what is wrong with it
  bool ok() const { return problem.empty(); }
};

SoundCheck checkMp3(const Bytes& bytes);

}  // namespace vel
