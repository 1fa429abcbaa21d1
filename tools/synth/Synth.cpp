// The synthesiser's tone generator and WAV writer.
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace synth {
namespace {

// Renders tones by summing them sample by sample into a float buffer, which may exceed full scale
// until it is normalised or clamped. Resizing, scaling and fading then work on that buffer in
// place, and writing converts it to 16-bit PCM. The noise state carries over from tone to tone, so
// the order in which noise tones are added changes the samples.
const double kPi = 3.14159265358979323846;

double waveAt(Wave w, double phase, uint32_t* noise) {
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine:
      return std::sin(2 * kPi * p);
    case Wave::Triangle:
      return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Square:
      return p < 0.5 ? 0.6 : -0.6;
    // A xorshift step: a nonzero state never becomes zero, so the sequence does not stall. Each
    // call advances it, so a detuned noise tone draws two values per sample.
    case Wave::Noise: {
      *noise ^= *noise << 13;
      *noise ^= *noise >> 17;
      *noise ^= *noise << 5;
      return (*noise / 4294967295.0) * 2 - 1;
    }
    // The upper partials use the unwrapped phase: 2.76 and 5.4 are not whole multiples, so
    // wrapping would make them jump every cycle.
    case Wave::Bell:
      // A few inharmonic partials: a soft music-box timbre.
      return 0.7 * std::sin(2 * kPi * p) + 0.2 * std::sin(2 * kPi * phase * 2.76) +
             0.1 * std::sin(2 * kPi * phase * 5.4);
  }
  return 0;
}

void put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
void put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}

}  // namespace

double Synth::note(int s) {
  return 440.0 * std::pow(2.0, s / 12.0);
}

void Synth::add(const Tone& t, double loopLength) {
  size_t loopN = size_t(std::llround(loopLength * rate_));
  size_t start = size_t(std::llround(t.start * rate_));
  size_t n = size_t((t.length + t.release) * rate_);
  // Without a loop the buffer grows to fit the tone; with one it is only brought up to the loop
  // length, and the tail wraps below.
  if (loopN == 0 && buffer_.size() < start + n) buffer_.resize(start + n, 0.f);
  if (loopN > 0 && buffer_.size() < loopN) buffer_.resize(loopN, 0.f);
  double phase = 0, phase2 = 0;
  double f1 = t.freqEnd > 0 ? t.freqEnd : t.freq;
  double ratio2 = std::pow(2.0, t.detune / 1200.0);
  for (size_t i = 0; i < n; ++i) {
    double time = double(i) / rate_;
    double k = std::min(1.0, time / std::max(t.length, 1e-6));
    // Halfway from 440 to 880 Hz this gives about 622 Hz, six semitones up.
    double f = t.freq * std::pow(f1 / t.freq, k);  // exponential glide sounds even
    if (t.vibrato > 0) f *= std::pow(2.0, t.vibrato / 12.0 * std::sin(2 * kPi * t.vibratoRate * time));
    double env = time < t.attack ? time / t.attack : 1.0;
    if (t.decay > 0) env *= std::exp(-t.decay * std::max(0.0, time - t.attack));
    if (time > t.length) {
      double r = (time - t.length) / std::max(t.release, 1e-6);
      // The squared ramp falls quickly at first: halfway through the release the gain is a
      // quarter.
      env *= std::max(0.0, 1.0 - r) * std::max(0.0, 1.0 - r);
    }
    double v = waveAt(t.wave, phase, &noise_);
    if (t.detune != 0) v = 0.5 * (v + waveAt(t.wave, phase2, &noise_));
    // Phase is accumulated, not computed as frequency times time, so glides and vibrato stay
    // continuous.
    phase += f / rate_;
    phase2 += f * ratio2 / rate_;
    size_t at = start + i;
    if (loopN > 0) at %= loopN;
    buffer_[at] += float(v * env * t.gain);
  }
}

void Synth::setLength(double seconds) {
  buffer_.resize(size_t(std::llround(seconds * rate_)), 0.f);
}

double Synth::normalize(double peak) {
  float m = 0;
  for (float s : buffer_) m = std::max(m, std::fabs(s));
  // Silence has no peak to scale by, so the buffer is left alone.
  if (m <= 0) return 1;
  double k = peak / m;
  for (float& s : buffer_) s = float(s * k);
  return k;
}

void Synth::fadeEnds(double in, double out) {
  size_t a = size_t(in * rate_), b = size_t(out * rate_);
  for (size_t i = 0; i < a && i < buffer_.size(); ++i) buffer_[i] *= float(double(i) / a);
  for (size_t i = 0; i < b && i < buffer_.size(); ++i) buffer_[buffer_.size() - 1 - i] *= float(double(i) / b);
}

std::vector<uint8_t> Synth::toWav(const std::vector<float>& samples, int rate) {
  std::vector<uint8_t> v;
  uint32_t data = uint32_t(samples.size() * 2);
  v.insert(v.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts what follows this field: 36 header bytes plus the samples.
  put32(v, 36 + data);
  v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(v, 16);
  put16(v, 1);  // PCM
  put16(v, 1);  // mono
  put32(v, uint32_t(rate));
  put32(v, uint32_t(rate * 2));
  put16(v, 2);
  put16(v, 16);
  v.insert(v.end(), {'d', 'a', 't', 'a'});
  put32(v, data);
  for (float s : samples) {
    long q = std::lround(std::max(-1.0f, std::min(1.0f, s)) * 32767.0);
    put16(v, uint16_t(int16_t(q)));
  }
  return v;
}

bool Synth::writeWav(const std::string& path) const {
  auto bytes = toWav(buffer_, rate_);
  std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing comes first in the expression so it happens even after a short write; it can also
  // report a failed flush.
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace synth
