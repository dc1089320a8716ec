/*
 * Renders the whole call into one sample buffer. Words turns the text into syllable counts,
 * Syllable renders each one, and RadioCallSamples lays them on a voice track whose running time
 * sets the length of the output. One Noise generator feeds pitch, durations, vowels and hiss, so
 * the order of its draws is part of the result: adding or moving one changes what follows.
 */
#include "missions/RadioCall.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthTools.h"

namespace sv {

namespace {

using namespace synth;

constexpr double kOpenSeconds = 0.14;
constexpr double kToneSeconds = 0.11;
constexpr double kVoiceLimit = 3.6;

double At(int frame) { return static_cast<double>(frame) / kSampleRate; }

// The call text as words, markup and punctuation dropped; a word ending a sentence is marked.
struct Word {
  int syllables = 1;
  bool endsSentence = false;
};

// Syllables are counted as runs of vowels, y included: "street" has one run, "fire" two. Outside
// markup, any character that is not a letter ends the word, digits and apostrophes too.
std::vector<Word> Words(std::string_view text) {
  std::vector<Word> words;
  bool inMarkup = false, inWord = false, lastVowel = false;
  Word word;
  auto finish = [&] {
    if (inWord) words.push_back(word);
    inWord = false;
    lastVowel = false;
    word = {};
  };
  for (char raw : text) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
    if (c == '[') inMarkup = true;
    if (inMarkup) {
      // Tags are skipped without calling finish, so one inside a word does not split it. An
      // unclosed bracket swallows the rest of the text.
      inMarkup = c != ']';
      continue;
    }
    if (std::isalpha(static_cast<unsigned char>(c))) {
      const bool vowel = std::string_view("aeiouy").find(c) != std::string_view::npos;
      if (!inWord) word.syllables = 0;
      if (vowel && !lastVowel) ++word.syllables;
      lastVowel = vowel;
      inWord = true;
      continue;
    }
    const bool stop = c == '.' || c == '!' || c == '?' || c == '\n';
    if (stop && inWord) word.endsSentence = true;
    finish();
    // Covers a stop set apart from its word, as in "help !", where the space has already stored
    // the word.
    if (stop && !words.empty()) words.back().endsSentence = true;
  }
  finish();
  // A word without vowels, such as "Mr", counts 0 and is raised to 1.
  for (Word& w : words) w.syllables = std::clamp(w.syllables, 1, 4);
  return words;
}

// One voiced syllable: a buzz at `pitch` through two vowel formants, rising in and falling out.
std::vector<float> Syllable(Noise& noise, double seconds, double pitch) {
  static const double kFormants[][2] = {{730, 1090}, {530, 1840}, {270, 2290},
                                        {570, 840},  {440, 1020}, {660, 1700}};
  // For a draw in -1..1 the index stays within the six rows: a draw of 1 gives 5.99, cut to 5.
  const auto& f = kFormants[static_cast<int>((noise.Next() * 0.5f + 0.5f) * 5.99f)];
  Biquad first = Biquad::BandPass(f[0], 4.0), second = Biquad::BandPass(f[1], 6.0);
  const int n = Frames(seconds);
  std::vector<float> out(static_cast<size_t>(n));
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = At(i);
    // A little glide and wobble keeps it from sounding like a tone.
    phase += (pitch * (1.0 + 0.05 * std::sin(t * 30.0)) * (1.0 - 0.15 * t / seconds)) / kSampleRate;
    // Keeping only the fraction makes a 0..1 ramp, which the next line turns into a sawtooth.
    phase -= std::floor(phase);
    const float buzz = static_cast<float>(2.0 * phase - 1.0) + 0.15f * noise.Next();
    const float voiced = first.Process(buzz) + 0.6f * second.Process(buzz);
    out[static_cast<size_t>(i)] = voiced * Gate(t, 0.0, seconds, seconds * 0.3);
  }
  return out;
}

}  // namespace

std::vector<float> RadioCallSamples(std::uint32_t seed, std::string_view text) {
  // The seed is widened before multiplying so the product keeps its high bits.
  Noise noise(SeedFor("RadioCall") ^ (static_cast<std::uint64_t>(seed) * 0x9E3779B97F4A7C15ull));
  std::vector<float> voice;
  double t = 0.0;
  const double basePitch = 105.0 + 40.0 * (noise.Next() * 0.5 + 0.5);
  for (const Word& word : Words(text)) {
    // Tested between words, so the word that crosses the limit is still finished.
    if (t > kVoiceLimit) break;
    for (int s = 0; s < word.syllables; ++s) {
      const double seconds = 0.07 + 0.07 * (noise.Next() * 0.5 + 0.5);
      // The pitch sinks over a sentence and lifts at its start.
      const double pitch = basePitch * (1.0 + 0.12 * noise.Next()) * (1.0 - 0.04 * std::min(t, 3.0));
      MixInto(voice, Syllable(noise, seconds, pitch), Frames(t), 1.0f);
      t += seconds + 0.015;
    }
    t += word.endsSentence ? 0.22 : 0.05;
  }
  Normalize(voice, 0.7f);

  // The voice waits for the squelch, both tones and a short gap: 0.14 + 0.22 + 0.1 = 0.46 s. A
  // text without words leaves t at 0, giving a call of 0.71 s.
  const double voiceAt = kOpenSeconds + 2.0 * kToneSeconds + 0.1;
  const double total = voiceAt + t + 0.25;
  std::vector<float> out(static_cast<size_t>(Frames(total)), 0.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    const double at = At(static_cast<int>(i));
    // The open channel's hiss, a squelch burst as it opens and as it closes.
    const float squelch = 0.55f * (Gate(at, 0.0, kOpenSeconds, 0.01) + Gate(at, total - 0.16, 0.14, 0.01));
    out[i] = noise.Next() * (0.04f + squelch);
  }
  // Two alert tones, high then low, the dispatcher's "attention".
  for (int k = 0; k < 2; ++k) {
    const double start = kOpenSeconds + k * kToneSeconds, hz = k == 0 ? 1480.0 : 1110.0;
    for (int i = 0; i < Frames(kToneSeconds); ++i) {
      const double at = At(i);
      out[static_cast<size_t>(Frames(start) + i)] +=
          0.35f * static_cast<float>(std::sin(kTwoPi * hz * at)) * Gate(at, 0.0, kToneSeconds - 0.01, 0.005);
    }
  }
  // Mixed in before the filters, so speech, tones and hiss share the same band.
  MixInto(out, voice, Frames(voiceAt), 1.0f);
  // A handheld radio's narrow band, driven a little hard.
  Filter(out, Biquad::HighPass(320.0));
  Filter(out, Biquad::LowPass(3200.0));
  // Rounds peaks off towards 1 instead of cutting them. The level is set afterwards, because this
  // step changes it.
  for (float& x : out) x = std::tanh(1.6f * x);
  Normalize(out, 0.8f);
  FadeEdges(out, 0.003, 0.01);
  return out;
}

std::shared_ptr<AudioClip> MakeRadioCall(const std::string& name, std::uint32_t seed, std::string_view text) {
  return AudioClip::Create("RadioCall " + name, 1, kSampleRate, RadioCallSamples(seed, text));
}

}  // namespace sv
