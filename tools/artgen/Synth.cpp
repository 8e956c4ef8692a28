/*
 * Computes sound effects, loops and a tune into mono float buffers, and encodes such a buffer as
 * MP3. The caller sizes the buffer, which fixes the duration, and should pass it zeroed, because
 * most layers are added to what is there. One-shot sounds mix their layers, then normalize, then
 * fade the edges. Loops skip the fade, which would leave a gap at the seam, and rely on wrapped
 * tails or a cross-fade instead. Noise comes from fixed seeds, so a given buffer length gives the
 * same sound each time.
 */
#include "Synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artgen {

// Returns an empty string on any encoder failure; each exit after lame_init succeeds closes the
// encoder first.
std::string encodeMp3(const std::vector<float>& samples) {
  lame_global_flags* gf = lame_init();
  if (!gf) return {};
  lame_set_in_samplerate(gf, kSampleRate);
  lame_set_out_samplerate(gf, kSampleRate);
  lame_set_num_channels(gf, 1);
  lame_set_mode(gf, MONO);
  lame_set_brate(gf, 96);
  lame_set_quality(gf, 2);
  lame_set_bWriteVbrTag(gf, 1);  // the info tag carries the delay and padding for gapless loops
  if (lame_init_params(gf) < 0) {
    lame_close(gf);
    return {};
  }
  std::vector<short> pcm(samples.size());
  // Clamping comes before scaling, so loud input cannot overflow a short: 1.5 becomes 32000 and
  // -0.25 becomes -8000.
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32000.f));

  std::string out;
  // LAME's worst case is 1.25 bytes a sample plus 7200. The extra 16384 leaves room for the flush
  // and the tag frame even when the input is very short.
  std::vector<unsigned char> buf(pcm.size() * 5 / 4 + 7200 + 16384);
  const int chunk = 8192;
  for (size_t at = 0; at < pcm.size(); at += chunk) {
    // The last piece may be shorter: 20000 samples go in as 8192, 8192 and 3616.
    const int n = static_cast<int>(std::min<size_t>(chunk, pcm.size() - at));
    // LAME takes a left and a right pointer, so the mono samples are passed for both.
    const int got = lame_encode_buffer(gf, &pcm[at], &pcm[at], n, buf.data(), static_cast<int>(buf.size()));
    if (got < 0) {
      lame_close(gf);
      return {};
    }
    out.append(reinterpret_cast<char*>(buf.data()), got);
  }
  // Pushes out the frames the encoder still holds. It has to come before the tag is fetched,
  // because the tag describes the finished stream.
  const int tail = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
  if (tail < 0) {
    lame_close(gf);
    return {};
  }
  out.append(reinterpret_cast<char*>(buf.data()), tail);
  // The stream starts with a blank frame reserved for the tag; fill it in now that the totals
  // are known.
  const size_t tagSize = lame_get_lametag_frame(gf, buf.data(), buf.size());
  // The tag replaces as many bytes as it holds, so the audio frames behind it do not move. With no
  // tag, or one larger than the stream, the output stays as encoded.
  if (tagSize > 0 && tagSize <= out.size())
    out.replace(0, tagSize, reinterpret_cast<char*>(buf.data()), tagSize);
  lame_close(gf);
  return out;
}

namespace synth {

namespace {

constexpr double kTau = 2 * M_PI;
constexpr double kRate = kSampleRate;

// Deterministic noise, the same on every run.
struct Noise {
  uint32_t state;
  // The multiplication spreads neighbouring seeds such as 1 and 2 far apart. The state must not
  // start at 0, since the shifts and xors in next would keep it there.
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
  // Gives values from -1 to 1; a state of 2147483648 gives 0.
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.f - 1.f;
  }
};

// A one-pole low-pass; cutoff in Hz.
struct LowPass {
  double a, y = 0;
  // The share of the gap to the input closed on each sample. At 44100 samples a second, 1200 Hz
  // gives about 0.157, so a step from 0 to 1 reads 0.157, then 0.29.
  explicit LowPass(double hz) : a(1 - std::exp(-kTau * hz / kRate)) {}
  double operator()(double x) { return y += a * (x - y); }
};

// A two-pole band-pass (biquad, constant peak gain).
struct BandPass {
  double b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  BandPass(double hz, double q) { set(hz, q); }
  // Replaces the coefficients but keeps the history, so swish can retune while sound is running. A
  // higher q gives a narrower band; q must not be 0, and hz belongs below half the sample rate.
  void set(double hz, double q) {
    const double w = kTau * hz / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
  }
  double operator()(double x) {
    // The previous input x1 has no term here because its coefficient is zero in this filter; it is
    // kept only to become x2.
    const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

double env(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// A bell-like note: a few inharmonic partials with their own decays, added into `out` at `start`
// seconds; with `wrap` the tail that runs past the end continues at the start (for loops).
void bell(std::vector<float>& out, double start, double hz, double gain, double decay, bool wrap = false,
          double brightness = 1.0) {
  static const double ratios[] = {1.0, 2.0, 3.01, 4.2, 5.43};
  static const double gains[] = {1.0, 0.45, 0.22, 0.12, 0.06};
  const size_t n = out.size();
  const size_t s0 = static_cast<size_t>(start * kRate);
  // After seven decay times the first partial is below a thousandth of its peak, so the note can
  // stop there. A decay of 0.45 rings for 3.15 s; 0.9 would need 6.3 s and is cut to 6.
  const size_t len = static_cast<size_t>(std::min(decay * 7, 6.0) * kRate);
  // Each partial is a rotating phasor with a per-sample decay: no sin or exp in the loop.
  for (int p = 0; p < 5; ++p) {
    const double w = kTau * hz * ratios[p] / kRate;
    // Partials this high would fold back as false lower tones. At 44100 samples a second, a 4186
    // Hz note loses its fifth partial, at 22730 Hz.
    if (w >= M_PI) continue;  // above the Nyquist frequency
    const double cw = std::cos(w), sw = std::sin(w);
    // Higher partials die sooner, the fifth 4.2 times as fast as the first, so the note mellows as
    // it rings.
    const double fall = std::exp(-(1 + p * 0.8) / decay / kRate);
    // Brightness scales partial p by its p-th power: 0.5 leaves the first alone and cuts the fifth
    // to a sixteenth.
    double sn = 0, cs = 1, amp = gain * gains[p] * std::pow(brightness, p);
    for (size_t i = 0; i < len; ++i) {
      size_t at = s0 + i;
      if (at >= n) {
        if (!wrap) break;
        at %= n;
      }
      const double attack = i < 176 ? i / 176.0 : 1.0;  // 4 ms
      out[at] += static_cast<float>(amp * attack * sn);
      // Turns the phasor by w with the angle-sum formulas. The new sine waits in s2 because the
      // cosine line still needs the old one.
      const double s2 = sn * cw + cs * sw;
      cs = cs * cw - sn * sw;
      sn = s2;
      amp *= fall;
    }
  }
}

// Brings the first and last samples to 0 so the sound starts and stops without a click. A buffer
// shorter than a fade is ramped over its whole length, and a fade of no samples does nothing.
void fadeEdges(std::vector<float>& out, double inSec = 0.002, double outSec = 0.02) {
  const size_t n = out.size(), fi = std::min(n, size_t(inSec * kRate)),
               fo = std::min(n, size_t(outSec * kRate));
  for (size_t i = 0; i < fi; ++i) out[i] *= float(i) / fi;
  for (size_t i = 0; i < fo; ++i) out[n - 1 - i] *= float(i) / fo;
}

// Scales up as well as down, so the gains given to layers set only their balance, not the final
// loudness: a peak of 2 with a target of 0.8 multiplies everything by 0.4. A silent buffer is left
// alone, which avoids dividing by 0.
void normalize(std::vector<float>& out, float peak = 0.8f) {
  float m = 0;
  for (float v : out) m = std::max(m, std::abs(v));
  if (m > 0)
    for (float& v : out) v *= peak / m;
}

// Makes a buffer loop seamlessly: `make` fills a buffer longer by `overlap` samples, whose tail
// is then cross-faded (equal power) into the head.
template <typename F>
void seamless(std::vector<float>& out, size_t overlap, F make) {
  // The overlap must not exceed the length of `out`, because the cross-fade writes that many
  // samples into it.
  const size_t n = out.size();
  std::vector<float> y(n + overlap);
  make(y);
  for (size_t i = 0; i < n; ++i) out[i] = y[i];
  for (size_t i = 0; i < overlap; ++i) {
    const double t = double(i) / overlap;
    // At i = 0 this is y[n], the sample that follows y[n - 1] at the end of the loop, so the jump
    // back is continuous. By the end of the overlap it has moved over to the head. The squares of
    // the two weights sum to 1, which keeps the noise equally loud throughout.
    out[i] = static_cast<float>(y[i] * std::sin(t * M_PI / 2) + y[n + i] * std::cos(t * M_PI / 2));
  }
}

void swish(std::vector<float>& out, uint32_t seed, double f0, double f1, double gain, double q = 2.0) {
  Noise noise(seed);
  BandPass bp(f0, q);
  const size_t n = out.size();
  for (size_t i = 0; i < n; ++i) {
    const double x = double(i) / n;
    // Retunes only every 64 samples to save the trigonometry. The pitch moves by equal ratios, up
    // or down: from 900 to 2600 Hz, halfway is about 1530 Hz.
    if (i % 64 == 0) bp.set(f0 * std::pow(f1 / f0, x), q);
    // Squared below, this gives a swell from silence to full level mid-buffer, with half level at
    // a quarter of the way.
    const double e = std::sin(M_PI * x);
    out[i] += static_cast<float>(gain * e * e * bp(noise.next()));
  }
}

void clickBurst(std::vector<float>& out, double at, double hz, double gain, uint32_t seed,
                double decay = 0.006) {
  Noise noise(seed);
  BandPass bp(hz, 3);
  const size_t s0 = size_t(at * kRate);
  // Stops after eight decay times, when about 0.03% of the level is left, or at the end of the
  // buffer.
  for (size_t i = 0; s0 + i < out.size() && i < size_t(decay * 8 * kRate); ++i) {
    const double t = i / kRate;
    out[s0 + i] += static_cast<float>(gain * std::exp(-t / decay) * bp(noise.next()));
  }
}

void sweepTone(std::vector<float>& out, double at, double f0, double f1, double len, double gain,
               double decay) {
  double phase = 0;
  const size_t s0 = size_t(at * kRate);
  // The tone is cut at `len` whatever its level, so `decay` should be well shorter: 0.16 s with a
  // decay of 0.05 ends near 4%.
  for (size_t i = 0; s0 + i < out.size() && i < size_t(len * kRate); ++i) {
    const double t = i / kRate, x = t / len;
    // Adds up the phase sample by sample, so the wave stays continuous while its frequency
    // changes.
    phase += kTau * (f0 + (f1 - f0) * x) / kRate;
    out[s0 + i] += static_cast<float>(gain * env(t, 0.003, decay) * std::sin(phase));
  }
}

}  // namespace

void tune(std::vector<float>& out) {
  // 80 beats a minute: 24 s is eight bars of four. Every note's tail wraps round to the start,
  // and the drone's frequencies complete whole cycles, so the loop has no seam.
  const double beat = 0.75;
  const double sa = 261.63;
  // A major-pentatonic raga flavour: Sa Re Ga Pa Dha in two octaves (semitones from Sa).
  static const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
  // Entries are indices into `scale`, not semitones, and -1 is a rest. There are 64 half-beat
  // steps of 0.375 s, which fill exactly 24 s; a change to the count or the beat has to keep that
  // match with the buffer.
  static const int melody[] = {0, 2, 3, 4, 3, 2, 1, 2, 4, 5, 4, 3, 2, 3, 2, 1,  0, 1, 2, 4, 5, 6,
                               5, 4, 3, 4, 3, 2, 1, 2, 1, 0, 2, 3, 4, 5, 6, 7,  6, 5, 4, 5, 4, 3,
                               2, 3, 4, 3, 2, 1, 2, 3, 2, 1, 0, 1, 2, 1, 0, -1, 0, 1, 0, -1};
  const double total = out.size() / kRate;
  const int notes = sizeof melody / sizeof melody[0];
  for (int i = 0; i < notes; ++i) {
    if (melody[i] < 0) continue;
    const double t = i * beat / 2;
    // Index 3 means 7 semitones, so 261.63 Hz becomes about 392 Hz.
    const double hz = sa * std::pow(2.0, scale[melody[i]] / 12.0);
    const double accent = (i % 4 == 0) ? 1.0 : 0.7;
    bell(out, t, hz, 0.16 * accent, 0.45, true, 0.8);
    bell(out, t + 0.012, hz * 2.0, 0.03 * accent, 0.25, true, 0.6);  // the santoor's shimmer
  }
  // A soft bass pluck on every bar and half bar.
  static const int bass[] = {0, 7, 5, 7, 0, 9, 7, 0};
  for (int bar = 0; bar < 8; ++bar) {
    // Unlike the melody, these entries are semitones already, counted from an octave lower: 7
    // gives about 196 Hz.
    const double hz = sa / 2 * std::pow(2.0, bass[bar] / 12.0);
    bell(out, bar * 4 * beat, hz, 0.12, 0.9, true, 0.5);
    bell(out, bar * 4 * beat + 2 * beat, hz, 0.07, 0.7, true, 0.5);
  }
  // Tanpura-like drone: Pa and Sa, each rounded to whole cycles over the loop.
  const double drones[] = {sa / 2 * 1.5, sa, sa / 2};
  const double dgain[] = {0.035, 0.03, 0.045};
  for (int d = 0; d < 3; ++d) {
    // Over 24 s, 261.63 Hz makes 6279.12 cycles; rounding to 6279 gives 261.625 Hz. The second and
    // third harmonics then also end on whole cycles.
    const double hz = std::round(drones[d] * total) / total;
    const double swell = 4.0 / total;  // whole swells over the loop
    for (size_t i = 0; i < out.size(); ++i) {
      const double t = i / kRate;
      // The level moves between 0.5 and 1, and adding d shifts each drone's swell so that they do
      // not peak together.
      const double a = 0.75 + 0.25 * std::sin(kTau * swell * t + d);
      out[i] += static_cast<float>(
          dgain[d] * a *
          (std::sin(kTau * hz * t) + 0.3 * std::sin(kTau * 2 * hz * t) + 0.15 * std::sin(kTau * 3 * hz * t)));
    }
  }
  normalize(out, 0.7f);
}

void click(std::vector<float>& out) {
  clickBurst(out, 0, 3200, 0.9, 1, 0.004);
  sweepTone(out, 0, 1800, 1400, 0.08, 0.35, 0.02);
  normalize(out);
  fadeEdges(out);
}

void buttonPop(std::vector<float>& out) {
  sweepTone(out, 0, 520, 980, 0.16, 0.8, 0.05);
  clickBurst(out, 0, 2000, 0.2, 2);
  normalize(out);
  fadeEdges(out);
}

void bubbleTap(std::vector<float>& out) {
  sweepTone(out, 0, 600, 900, 0.09, 0.7, 0.03);
  // Starts just as the first sweep ends, so the two read as separate blips.
  sweepTone(out, 0.09, 800, 1250, 0.12, 0.6, 0.035);
  normalize(out);
  fadeEdges(out);
}

void shutter(std::vector<float>& out) {
  clickBurst(out, 0.0, 2400, 1.0, 3, 0.01);
  clickBurst(out, 0.005, 900, 0.6, 4, 0.02);
  // Second half of a pair of double clicks 0.14 s apart; in each, a lower burst follows the higher
  // one by 5 ms.
  clickBurst(out, 0.14, 2800, 0.8, 5, 0.012);
  clickBurst(out, 0.145, 1200, 0.5, 6, 0.025);
  normalize(out);
  fadeEdges(out);
}

void scrubStart(std::vector<float>& out) {
  swish(out, 7, 900, 2600, 1.0, 1.2);
  normalize(out, 0.7f);
  fadeEdges(out, 0.01, 0.05);
}

void scrubLoop(std::vector<float>& out) {
  seamless(out, 4410, [](std::vector<float>& y) {
    Noise noise(8);
    BandPass bp(1800, 0.9);
    for (size_t i = 0; i < y.size(); ++i) {
      const double t = i / kRate;
      // Level between 0.1 and 1. The strokes stay even across the seam only if the buffer lasts a
      // whole number of thirds of a second.
      const double stroke = 0.55 + 0.45 * std::sin(kTau * 3.0 * t);  // three strokes a second
      y[i] = static_cast<float>(stroke * bp(noise.next()));
    }
  });
  normalize(out, 0.6f);
}

void showerStart(std::vector<float>& out) {
  Noise noise(9);
  LowPass lp(5000);
  const size_t n = out.size();
  for (size_t i = 0; i < n; ++i) {
    const double x = double(i) / n;
    // Rises over the first third of the buffer, then holds full level up to the closing fade.
    out[i] = static_cast<float>(std::min(1.0, x * 3) * lp(noise.next()));
  }
  normalize(out, 0.6f);
  fadeEdges(out, 0.01, 0.05);
}

void showerLoop(std::vector<float>& out) {
  seamless(out, 8820, [](std::vector<float>& y) {
    Noise noise(10);
    LowPass lp(6000);
    BandPass drops(2500, 6);
    Noise pick(11);
    for (size_t i = 0; i < y.size(); ++i) {
      const double hiss = lp(noise.next());
      // The draw is spread over -1 to 1, so about one sample in 400 passes. Each is a single spike
      // that sets the narrow band-pass ringing near 2500 Hz.
      const double d = pick.next() > 0.995 ? 1.0 : 0.0;  // sparse droplets
      y[i] = static_cast<float>(0.6 * hiss + 2.0 * drops(d));
    }
  });
  normalize(out, 0.55f);
}

void towelLoop(std::vector<float>& out) {
  seamless(out, 4410, [](std::vector<float>& y) {
    Noise noise(12);
    LowPass lp(1200);
    for (size_t i = 0; i < y.size(); ++i) {
      const double t = i / kRate;
      const double rub = 0.5 + 0.5 * std::sin(kTau * 2.0 * t);  // two rubs a second
      // Squaring narrows each rub and widens the quiet between: a level of 0.5 drops to 0.25.
      y[i] = static_cast<float>(rub * rub * lp(noise.next()));
    }
  });
  normalize(out, 0.6f);
}

void pimplePop(std::vector<float>& out) {
  sweepTone(out, 0, 900, 250, 0.1, 0.9, 0.03);
  clickBurst(out, 0, 1500, 0.6, 13, 0.01);
  normalize(out);
  fadeEdges(out);
}

void metalTing(std::vector<float>& out) {
  // A brightness above 1 strengthens the upper partials, here roughly doubling the fifth, for a
  // harder metallic ring.
  bell(out, 0, 2093, 0.6, 0.12, false, 1.2);
  bell(out, 0.01, 3136, 0.3, 0.08, false, 1.0);
  clickBurst(out, 0, 4000, 0.4, 14);
  normalize(out);
  fadeEdges(out);
}

void tweezerClick(std::vector<float>& out) {
  clickBurst(out, 0, 4200, 0.8, 15, 0.004);
  clickBurst(out, 0.12, 4600, 0.7, 16, 0.004);
  bell(out, 0.12, 3520, 0.15, 0.05);
  normalize(out);
  fadeEdges(out);
}

void pluck(std::vector<float>& out) {
  clickBurst(out, 0, 5000, 0.8, 17, 0.003);
  sweepTone(out, 0.01, 1400, 2200, 0.08, 0.4, 0.02);
  normalize(out);
  fadeEdges(out);
}

void squish(std::vector<float>& out) {
  Noise noise(18);
  LowPass lp(700);
  const size_t n = out.size();
  for (size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    // Assigns rather than adds, so it has to run before sweepTone. The factor 3 lifts the noise
    // against the tone, as a 700 Hz low-pass removes most of its energy.
    out[i] = static_cast<float>(env(t, 0.02, 0.08) * lp(noise.next()) * 3);
  }
  sweepTone(out, 0, 220, 140, 0.25, 0.3, 0.08);
  normalize(out);
  fadeEdges(out);
}

void shortSwish(std::vector<float>& out) {
  swish(out, 19, 1200, 5000, 1.0, 1.5);
  normalize(out, 0.7f);
  fadeEdges(out);
}

void chimeTwo(std::vector<float>& out) {
  bell(out, 0, 1318.5, 0.5, 0.12);
  bell(out, 0.1, 1760, 0.5, 0.14);
  normalize(out, 0.7f);
  fadeEdges(out);
}

void powderPuff(std::vector<float>& out) {
  Noise noise(20);
  LowPass lp(2500);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<float>(env(i / kRate, 0.01, 0.07) * lp(noise.next()));
  normalize(out, 0.6f);
  fadeEdges(out);
}

void sparkle(std::vector<float>& out) {
  const double notes[] = {2093, 2637, 3136, 4186};
  // Notes start 70 ms apart but ring for up to 0.7 s, so they overlap into a shimmer.
  for (int i = 0; i < 4; ++i) bell(out, i * 0.07, notes[i], 0.3, 0.1);
  swish(out, 21, 4000, 9000, 0.15, 2);
  normalize(out, 0.7f);
  fadeEdges(out);
}

void capPop(std::vector<float>& out) {
  sweepTone(out, 0, 300, 700, 0.06, 0.9, 0.02);
  clickBurst(out, 0.0, 1800, 0.5, 22);
  normalize(out);
  fadeEdges(out);
}

void kissChime(std::vector<float>& out) {
  sweepTone(out, 0, 1200, 600, 0.05, 0.7, 0.015);
  bell(out, 0.08, 1568, 0.4, 0.12);
  bell(out, 0.16, 2093, 0.35, 0.14);
  normalize(out, 0.7f);
  fadeEdges(out);
}

void brushSweep(std::vector<float>& out) {
  // The end frequency is below the start, so this sweep falls.
  swish(out, 23, 2500, 1200, 1.0, 1.0);
  normalize(out, 0.6f);
  fadeEdges(out);
}

void softChime(std::vector<float>& out) {
  bell(out, 0, 1046.5, 0.4, 0.16, false, 0.7);
  bell(out, 0.09, 1568, 0.35, 0.16, false, 0.7);
  normalize(out, 0.65f);
  fadeEdges(out);
}

void caseClick(std::vector<float>& out) {
  clickBurst(out, 0, 2600, 0.9, 24, 0.005);
  clickBurst(out, 0.06, 1900, 0.6, 25, 0.006);
  normalize(out);
  fadeEdges(out);
}

void bloop(std::vector<float>& out) {
  sweepTone(out, 0, 400, 1100, 0.14, 0.8, 0.05);
  // Starts 10 ms before the first sweep ends, joining the two without a gap.
  sweepTone(out, 0.13, 700, 1500, 0.14, 0.5, 0.05);
  normalize(out, 0.75f);
  fadeEdges(out);
}

void risingChime(std::vector<float>& out) {
  const double notes[] = {1046.5, 1318.5, 1568, 2093};
  for (int i = 0; i < 4; ++i) bell(out, i * 0.06, notes[i], 0.3, 0.12);
  normalize(out, 0.7f);
  fadeEdges(out);
}

void jingle(std::vector<float>& out) {
  Noise pick(26);
  for (int i = 0; i < 9; ++i) {
    // Jitter of 0 to 20 ms against a spacing of 50 ms loosens the rhythm but keeps the hits in
    // order. Pitches fall between 3000 and 4800 Hz.
    const double t = i * 0.05 + 0.01 * (pick.next() + 1);
    bell(out, t, 3000 + 900 * (pick.next() + 1), 0.25, 0.06);
  }
  normalize(out, 0.65f);
  fadeEdges(out);
}

void sparkleJingle(std::vector<float>& out) {
  const double notes[] = {2637, 3136, 3520, 4186, 3520, 4699};
  for (int i = 0; i < 6; ++i) bell(out, i * 0.055, notes[i], 0.25, 0.09);
  swish(out, 27, 5000, 10000, 0.1, 2);
  normalize(out, 0.65f);
  fadeEdges(out);
}

void beads(std::vector<float>& out) {
  Noise pick(28);
  for (int i = 0; i < 12; ++i) {
    const double t = i * 0.035 + 0.01 * (pick.next() + 1);
    // Each bead has its own seed, 30 to 41, so no two clicks share the same noise. The draws from
    // `pick` run in sequence, so adding or moving one changes all the beads after it.
    clickBurst(out, t, 3500 + 1500 * pick.next(), 0.5, 30 + i, 0.004);
    bell(out, t, 2400 + 800 * (pick.next() + 1), 0.1, 0.03);
  }
  normalize(out, 0.65f);
  fadeEdges(out);
}

void magicSwoosh(std::vector<float>& out) {
  swish(out, 29, 600, 6000, 0.5, 1.2);
  const double notes[] = {1568, 2093, 2637, 3136, 4186};
  // The last note starts at 0.43 s; in a shorter buffer it would not sound at all, as bell stops
  // at the end unless it wraps.
  for (int i = 0; i < 5; ++i) bell(out, 0.15 + i * 0.07, notes[i], 0.25, 0.12);
  normalize(out, 0.7f);
  fadeEdges(out, 0.005, 0.05);
}

}  // namespace synth

}  // namespace artgen
