// Sound recipes: short soft effects in one key (C major pentatonic) and a calm lullaby loop.
#include "SoundRecipes.h"

namespace synth {
namespace {

// Semitones from A4 of C4 and of the pentatonic degrees above it.
const int kC4 = -9;
const int kPenta[] = {0, 2, 4, 7, 9};

int penta(int degree) {
  return kC4 + 12 * (degree / 5) + kPenta[degree % 5];
}

Tone tone(double start, double length, int semis, double gain, Wave w, double decay, double release) {
  Tone t;
  t.start = start;
  t.length = length;
  t.freq = Synth::note(semis);
  t.gain = gain;
  t.wave = w;
  t.decay = decay;
  t.release = release;
  return t;
}

void burst(Synth* s, int k) {
  // A bubbly pop that climbs the pentatonic scale with each cat of a group.
  int semis = penta(5 + k);
  Tone pop = tone(0, 0.07, semis - 5, 0.6, Wave::Sine, 18, 0.08);
  pop.freqEnd = Synth::note(semis + 2);
  s->add(pop);
  s->add(tone(0.01, 0.05, semis + 12, 0.18, Wave::Bell, 25, 0.12));
  Tone air = tone(0, 0.02, 0, 0.05, Wave::Noise, 60, 0.02);
  s->add(air);
}

void music(Synth* s) {
  const double L = SoundRecipes::kMusicSeconds;
  const double beat = 60.0 / 75.0;  // 75 beats a minute, 80 beats in 64 s
  // C  Am  F  G, one bar each, five times round; the last round ends on C so the loop closes home.
  const int roots[] = {kC4 - 12, kC4 - 15, kC4 - 19, kC4 - 17};
  const int chords[4][3] = {{0, 4, 7}, {0, 3, 7}, {0, 4, 7}, {0, 4, 7}};
  for (int bar = 0; bar < 20; ++bar) {
    int c = bar % 4;
    double t0 = bar * 4 * beat;
    // Bass on beats 1 and 3.
    for (int b = 0; b < 4; b += 2) s->add(tone(t0 + b * beat, beat * 1.6, roots[c], 0.22, Wave::Triangle, 1.2, 0.3), L);
    // A soft pad: the chord an octave up, detuned voices, slow attack.
    for (int i = 0; i < 3; ++i) {
      Tone pad = tone(t0, 4 * beat - 0.1, roots[c] + 12 + chords[c][i], 0.07, Wave::Sine, 0, 0.8);
      pad.attack = 0.6;
      pad.detune = 6;
      s->add(pad, L);
    }
    // Music-box arpeggio on the off-beats.
    for (int e = 0; e < 8; ++e) {
      if (e % 2 == 0 && e != 4) continue;
      int n = roots[c] + 24 + chords[c][(e / 2 + bar) % 3];
      s->add(tone(t0 + e * beat / 2, 0.05, n, 0.08, Wave::Bell, 3, 0.6), L);
    }
  }
  // The melody: a gentle pentatonic phrase per four bars, varied each round.
  const int phrase[4][8] = {
      {4, 5, 7, 5, 4, 2, 4, -1}, {2, 4, 5, 4, 2, 0, 2, -1}, {0, 2, 4, 5, 7, 5, 4, 2}, {4, 2, 1, 2, 4, -1, 5, 4}};
  for (int round = 0; round < 5; ++round) {
    if (round == 0) continue;  // the first round is accompaniment only, a calm start after each loop
    for (int bar = 0; bar < 4; ++bar) {
      for (int i = 0; i < 8; ++i) {
        int d = phrase[(bar + round) % 4][i];
        if (d < 0) continue;
        double t = (round * 4 + bar) * 4 * beat + i * beat / 2;
        double len = (i == 7 || phrase[(bar + round) % 4][(i + 1) % 8] < 0) ? beat * 0.9 : beat * 0.4;
        Tone m = tone(t, len, penta(5 + d + (round == 3 ? 1 : 0)), 0.15, Wave::Triangle, 0.8, 0.35);
        m.vibrato = 0.08;
        m.vibratoRate = 5.0;
        s->add(m, L);
      }
    }
  }
  s->setLength(L);
}

}  // namespace

std::vector<std::string> SoundRecipes::names() {
  std::vector<std::string> v = {"EffectButton.wav",       "EffectFall.wav", "EffectSelectStar.wav",
                                "EffectLevelCleared.wav", "EffectGood.wav", "EffectGameOver.wav",
                                "EffectReplace.wav"};
  for (int k = 1; k <= kBursts; ++k) v.push_back("EliminateEffect" + std::to_string(k) + ".wav");
  v.push_back("GameBG.wav");
  return v;
}

bool SoundRecipes::make(const std::string& name, Synth* s) {
  if (name == "EffectButton.wav") {
    Tone t = tone(0, 0.03, penta(12), 0.6, Wave::Sine, 30, 0.05);
    t.freqEnd = Synth::note(penta(10));
    s->add(t);
    s->add(tone(0, 0.004, 0, 0.08, Wave::Noise, 0, 0.006));
  } else if (name == "EffectFall.wav") {
    Tone t = tone(0, 0.06, penta(2), 0.7, Wave::Sine, 20, 0.08);
    t.freqEnd = Synth::note(penta(0) - 5);
    s->add(t);
    s->add(tone(0, 0.02, 0, 0.06, Wave::Noise, 80, 0.03));
  } else if (name == "EffectSelectStar.wav") {
    s->add(tone(0, 0.05, penta(12), 0.4, Wave::Triangle, 10, 0.06));
    s->add(tone(0.06, 0.07, penta(14), 0.4, Wave::Triangle, 10, 0.12));
  } else if (name == "EffectLevelCleared.wav") {
    const int d[] = {5, 7, 9, 10, 12, 15};
    for (int i = 0; i < 6; ++i) s->add(tone(i * 0.09, 0.12, penta(d[i]), 0.32, Wave::Bell, 2.5, 0.6));
    for (int i : {10, 12, 14}) s->add(tone(0.56, 0.5, penta(i), 0.18, Wave::Triangle, 1.5, 0.5));
  } else if (name == "EffectGood.wav") {
    for (int i = 0; i < 3; ++i) s->add(tone(i * 0.07, 0.06, penta(10 + 2 * i), 0.35, Wave::Bell, 6, 0.25));
  } else if (name == "EffectGameOver.wav") {
    const int d[] = {9, 7, 5, 2};
    for (int i = 0; i < 4; ++i) {
      Tone t = tone(i * 0.28, 0.24, penta(d[i]), 0.35, Wave::Triangle, 1.5, 0.35);
      t.vibrato = i == 3 ? 0.25 : 0.05;
      s->add(t);
    }
  } else if (name == "EffectReplace.wav") {
    Tone sweep = tone(0, 0.35, penta(5), 0.3, Wave::Sine, 2, 0.15);
    sweep.freqEnd = Synth::note(penta(15));
    sweep.vibrato = 0.3;
    sweep.vibratoRate = 14;
    s->add(sweep);
    for (int i = 0; i < 5; ++i) s->add(tone(0.08 + i * 0.07, 0.03, penta(13 + i), 0.15, Wave::Bell, 8, 0.2));
  } else if (name.rfind("EliminateEffect", 0) == 0) {
    int k = std::atoi(name.c_str() + 15);
    if (k < 1 || k > kBursts || name != "EliminateEffect" + std::to_string(k) + ".wav") return false;
    burst(s, k);
  } else if (name == "GameBG.wav") {
    music(s);
    s->normalize(0.7);
    s->fadeEnds(0.02, 0.02);
    return true;
  } else {
    return false;
  }
  s->normalize(0.8);
  s->fadeEnds(0.002, 0.01);
  return true;
}

}  // namespace synth
