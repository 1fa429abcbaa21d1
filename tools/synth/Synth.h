// A small deterministic synthesiser: tones with envelopes mixed into a mono buffer, written as 16-bit WAV.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

enum class Wave { Sine, Triangle, Square, Noise, Bell };

struct Tone {
  double start = 0;     // seconds
  double length = 0.2;  // seconds, until the release begins
  double freq = 440;    // Hz at the start
  double freqEnd = 0;   // Hz at the end of the length (0: constant)
  double gain = 0.5;
  Wave wave = Wave::Sine;
  double attack = 0.005;
  double decay = 0.0;  // exponential decay rate per second while held (0: none)
  double release = 0.05;
  double vibrato = 0;  // depth in semitones
  double vibratoRate = 5;
  double detune = 0;  // a second voice this many cents up (0: none)
};

class Synth {
 public:
  explicit Synth(int sampleRate = 44100) : rate_(sampleRate) {}
  int sampleRate() const { return rate_; }

  // Mixes a tone in; with loopLength > 0 the part past the end wraps to the start (seamless loops).
  void add(const Tone& tone, double loopLength = 0);
  // Makes the buffer exactly this long (padding with silence or cutting).
  void setLength(double seconds);
  // Scales so that the loudest sample is `peak` (of full scale); returns the factor applied.
  double normalize(double peak);
  // Linear fades at both ends, in seconds.
  void fadeEnds(double in, double out);
  const std::vector<float>& samples() const { return buffer_; }

  // 16-bit PCM; samples clamp to full scale. Written to a temporary file and renamed.
  static std::vector<uint8_t> toWav(const std::vector<float>& samples, int sampleRate);
  bool writeWav(const std::string& path) const;

  // Frequency of a note counted in semitones from A4 (440 Hz).
  static double note(int semitonesFromA4);

 private:
  int rate_;
  std::vector<float> buffer_;
  uint32_t noise_ = 0x2545F491u;
};

}  // namespace synth
