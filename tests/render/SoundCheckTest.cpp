// The MP3 check the headless host hears sounds with: a whole sound gives its length; one cut
// short, overwritten or empty gives the reason, never a crash. Sounds come from the asset
// generator's own encoder, so they are the kind the game ships.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Synth.h"
#include "native/Mp3Check.h"

namespace vel {
namespace {

Bytes tone(double seconds) {
  std::vector<float> samples(size_t(seconds * artgen::kSampleRate));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * float(std::sin(double(i) * 0.06));
  std::string mp3 = artgen::encodeMp3(samples);
  return Bytes(mp3.begin(), mp3.end());
}

TEST(SoundCheck, AWholeSoundGivesItsLength) {
  SoundCheck c = checkMp3(tone(1.5));
  EXPECT_TRUE(c.ok()) << c.problem;
  EXPECT_NEAR(c.seconds, 1.5, 0.06);
}

TEST(SoundCheck, DamagedSoundsSayWhatIsWrong) {
  const Bytes whole = tone(2.0);
  std::mt19937 rng(3);
  Bytes noise(whole.size());
  for (auto& b : noise) b = uint8_t(rng());
  struct Case {
    const char* what;
    Bytes bytes;
    const char* problem;
  };
  const Case cases[] = {
      {"half", Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2)), "is cut short"},
      {"random bytes", noise, "is not an MP3 sound"},
      {"empty", Bytes{}, "is not an MP3 sound"},
      {"text", Bytes{'I', 'D', '3', 'x'}, "is not an MP3 sound"},
  };
  for (const Case& c : cases) {
    SoundCheck check = checkMp3(c.bytes);
    EXPECT_NE(check.problem.find(c.problem), std::string::npos) << c.what << ": \"" << check.problem << "\"";
  }
}

}  // namespace
}  // namespace vel
