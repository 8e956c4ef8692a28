// Sound synthesis at 44.1 kHz mono, and MP3 encoding with LAME. Each synth fills a buffer whose
// length the catalogue fixed; a looping sound's last sample runs smoothly into its first.
#pragma once

#include <string>
#include <vector>

namespace artgen {

using SynthFn = void (*)(std::vector<float>&);
constexpr int kSampleRate = 44100;

// Encodes mono samples in [-1, 1] as a CBR MP3 with a LAME info tag (so decoders that honour
// the encoder delay and padding give back exactly these samples). Empty on failure.
std::string encodeMp3(const std::vector<float>& samples);

namespace synth {
void tune(std::vector<float>& out);
void click(std::vector<float>& out);
void buttonPop(std::vector<float>& out);
void bubbleTap(std::vector<float>& out);
void shutter(std::vector<float>& out);
void scrubStart(std::vector<float>& out);
void scrubLoop(std::vector<float>& out);
void showerStart(std::vector<float>& out);
void showerLoop(std::vector<float>& out);
void towelLoop(std::vector<float>& out);
void pimplePop(std::vector<float>& out);
void metalTing(std::vector<float>& out);
void tweezerClick(std::vector<float>& out);
void pluck(std::vector<float>& out);
void squish(std::vector<float>& out);
void shortSwish(std::vector<float>& out);
void chimeTwo(std::vector<float>& out);
void powderPuff(std::vector<float>& out);
void sparkle(std::vector<float>& out);
void capPop(std::vector<float>& out);
void kissChime(std::vector<float>& out);
void brushSweep(std::vector<float>& out);
void softChime(std::vector<float>& out);
void caseClick(std::vector<float>& out);
void bloop(std::vector<float>& out);
void risingChime(std::vector<float>& out);
void jingle(std::vector<float>& out);
void sparkleJingle(std::vector<float>& out);
void beads(std::vector<float>& out);
void magicSwoosh(std::vector<float>& out);
}  // namespace synth

}  // namespace artgen
