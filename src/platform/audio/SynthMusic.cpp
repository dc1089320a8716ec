// The menu music: a calm four-chord loop in A minor, written straight into a wrapping buffer so
// the 16 s loop has no seam.

#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "platform/audio/SynthSounds.h"
#include "platform/audio/SynthTools.h"

namespace sv::synth {
namespace {

constexpr double kBeat = 0.5;  // 120 beats per minute
constexpr int kBeatsPerChord = 4;

double MidiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

/// Band-limited sawtooth (polyBLEP) at `phase` (cycles, 0..1) advancing `step` cycles per frame.
double Saw(double phase, double step) {
  double v = 2.0 * phase - 1.0;
  if (phase < step) {
    const double t = phase / step;
    v -= t + t - t * t - 1.0;
  } else if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    v -= t * t + t + t + 1.0;
  }
  return v;
}

struct Chord {
  std::array<int, 3> notes;  // pad voicing
  int bass;
};

// Am, F, C, G — twice through; the second pass plays the arpeggio downwards.
const std::array<Chord, 4> kChords = {
    {{{57, 60, 64}, 45}, {{53, 57, 60}, 41}, {{55, 60, 64}, 48}, {{55, 59, 62}, 43}}};

}  // namespace

/// One plucked or struck note, rendered once and laid into the loop wherever it is played.
static std::vector<float> Note(double seconds, const std::function<double(double t)>& voice) {
  std::vector<float> out(static_cast<std::size_t>(Frames(seconds)));
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<float>(voice(static_cast<double>(i) / kSampleRate));
  return out;
}

std::vector<float> MenuMusic(std::uint64_t seed) {
  const int passes = 2;
  const int chordCount = static_cast<int>(kChords.size()) * passes;
  const double chordSeconds = kBeat * kBeatsPerChord;
  const int n = Frames(chordSeconds * chordCount);
  LoopBuffer pad(n), tonal(n), hats(n);
  Noise noise(seed);

  const std::vector<float> kick = Note(0.25, [](double t) {
    const double hz = 50.0 + 100.0 * std::exp(-t / 0.02);
    return 0.5 * std::sin(kTwoPi * hz * t) * AttackDecay(t, 0.001, 0.1);
  });
  std::map<int, std::vector<float>> bassNotes, arpNotes;
  auto bassNote = [&](int note) -> const std::vector<float>& {
    auto& v = bassNotes[note];
    if (v.empty()) {
      const double hz = MidiHz(note);
      v = Note(0.9, [hz](double t) {
        const double tone = std::sin(kTwoPi * hz * t) + 0.3 * std::sin(kTwoPi * 2.0 * hz * t);
        return 0.35 * tone * AttackDecay(t, 0.005, 0.35) * Gate(t, 0.0, 0.9, 0.02);
      });
    }
    return v;
  };
  auto arpNote = [&](int note) -> const std::vector<float>& {
    auto& v = arpNotes[note];
    if (v.empty()) {
      const double hz = MidiHz(note);
      v = Note(0.4, [hz](double t) {
        return 0.18 * std::sin(kTwoPi * hz * t) * AttackDecay(t, 0.003, 0.12) * Gate(t, 0.0, 0.4, 0.01);
      });
    }
    return v;
  };

  // Pad: two slightly detuned saws per note, overlapping the next chord to cross-fade. Each chord
  // is voiced once and repeated on the second pass.
  const double padLength = chordSeconds + 0.3;
  std::vector<std::vector<float>> padChords;
  for (const Chord& chord : kChords) {
    std::vector<float> voiced(static_cast<std::size_t>(Frames(padLength)), 0.0f);
    for (int note : chord.notes) {
      for (double detune : {0.997, 1.003}) {
        const double step = MidiHz(note) * detune / kSampleRate;
        double phase = noise.Range(0.0f, 1.0f);
        for (std::size_t i = 0; i < voiced.size(); ++i) {
          voiced[i] += static_cast<float>(Saw(phase, step)) * 0.12f;
          phase += step;
          phase -= std::floor(phase);
        }
      }
    }
    for (std::size_t i = 0; i < voiced.size(); ++i)
      voiced[i] *= Gate(static_cast<double>(i) / kSampleRate, 0.0, padLength, 0.3);
    padChords.push_back(std::move(voiced));
  }

  const std::vector<float> hat =
      Note(0.06, [&noise](double t) { return noise.Next() * AttackDecay(t, 0.001, 0.015); });

  for (int c = 0; c < chordCount; ++c) {
    const std::size_t which = static_cast<std::size_t>(c) % kChords.size();
    const Chord& chord = kChords[which];
    const double start = c * chordSeconds;
    pad.Mix(Frames(start), padChords[which], 1.0f);

    for (int beat = 0; beat < kBeatsPerChord; ++beat) {
      const double beatAt = start + beat * kBeat;
      tonal.Mix(Frames(beatAt), kick, 1.0f);                                     // kick on every beat
      if (beat % 2 == 0) tonal.Mix(Frames(beatAt), bassNote(chord.bass), 1.0f);  // bass on one and three
      hats.Mix(Frames(beatAt + kBeat / 2.0), hat, noise.Range(0.7f, 1.0f));      // hat on the off-beat
    }

    // Arpeggio in eighths, an octave above the pad.
    static const std::array<int, 8> kUp = {0, 1, 2, 3, 2, 1, 0, 1};
    static const std::array<int, 8> kDown = {3, 2, 1, 0, 1, 2, 3, 2};
    const auto& order = c < static_cast<int>(kChords.size()) ? kUp : kDown;
    for (int e = 0; e < 8; ++e) {
      const int index = order[static_cast<std::size_t>(e)];
      const int note = (index < 3 ? chord.notes[static_cast<std::size_t>(index)] : chord.notes[0] + 12) + 12;
      tonal.Mix(Frames(start + e * kBeat / 2.0), arpNote(note), 1.0f);
    }
  }

  std::vector<float> padSamples = pad.Take();
  FilterLoop(padSamples, Biquad::LowPass(1800.0));
  std::vector<float> hatSamples = hats.Take();
  FilterLoop(hatSamples, Biquad::HighPass(7000.0));
  std::vector<float> out = tonal.Take();
  for (std::size_t i = 0; i < out.size(); ++i) out[i] += padSamples[i] + 0.12f * hatSamples[i];
  Normalize(out, 0.7f);
  return out;
}

}  // namespace sv::synth
