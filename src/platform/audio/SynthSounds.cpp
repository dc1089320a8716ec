/*
 * Builds sound effects as sample vectors from tones, noise and envelopes, using the helpers in
 * SynthTools. A typical builder renders its layers, filters them, sums them with MixInto at set
 * times, and finishes with Normalize, which alone fixes the final peak. Loops differ from
 * one-shots: they use whole-cycle tones, FilterLoop or LoopBuffer so that the last sample runs on
 * into the first. Builders with a seed draw from one local Noise in a fixed order, so adding,
 * removing or moving a draw changes everything drawn after it.
 */
#include "platform/audio/SynthSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SynthTools.h"

namespace sv::synth {
namespace {

// Odd-heavy harmonics: the hard, carrying tone of an electronic siren driver.
const std::vector<float> kSirenHarmonics = {1.0f, 0.12f, 0.33f, 0.06f, 0.2f, 0.0f, 0.12f};

// Inverse of Frames, apart from the rounding to a whole frame that Frames does.
double Seconds(int frame) { return static_cast<double>(frame) / kSampleRate; }

/// 0 → 1 → 0 over one period: a raised-cosine rise over `rise` of it, then a raised-cosine fall.
double RiseFall(double u, double rise) {
  // Both halves meet at 1 when u equals rise and the curve is back at 0 at u = 1, so repeated
  // periods join without a jump. rise must lie strictly between 0 and 1, since each half divides
  // by its own share.
  if (u < rise) return 0.5 - 0.5 * std::cos(kPi * u / rise);
  return 0.5 + 0.5 * std::cos(kPi * (u - rise) / (1.0 - rise));
}

// Rounds one period to whole frames before multiplying, so that the modulo below restarts the
// pitch curve on the same frame in each period and the buffer ends exactly on a period boundary.
std::vector<float> Sweep(double periodSeconds, int periods, double lowHz, double highHz, double rise) {
  const int periodFrames = Frames(periodSeconds);
  std::vector<float> hz(static_cast<std::size_t>(periodFrames * periods));
  for (std::size_t i = 0; i < hz.size(); ++i) {
    // Position within the current period, from 0 up to but not including 1. With a rise of 0.45
    // and a 4.5 s period, the pitch peaks 2.025 s in.
    const double u = static_cast<double>(i % static_cast<std::size_t>(periodFrames)) / periodFrames;
    hz[i] = static_cast<float>(lowHz + (highHz - lowHz) * RiseFall(u, rise));
  }
  // The pitch curve already closes on itself; asking for whole cycles makes the phase close too,
  // at the price of a tiny shift in pitch.
  return SweepTone(std::move(hz), kSirenHarmonics, true);
}

// Dividing by tanh(drive) keeps an input of ±1 at ±1 while lifting what lies between: at drive
// 1.5, 0.5 becomes about 0.70. Callers normalise to 1 first, because the amount of bending depends
// on the input level. drive must not be zero, as norm would then be zero.
void SoftClip(std::vector<float>& samples, float drive) {
  const float norm = std::tanh(drive);
  for (float& s : samples) s = std::tanh(drive * s) / norm;
}

// Takes the generator by reference and draws once per frame, so the length of a burst also decides
// which values later layers receive.
std::vector<float> NoiseBurst(Noise& noise, double seconds, double attack, double tau) {
  std::vector<float> out(static_cast<std::size_t>(Frames(seconds)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = noise.Next() * AttackDecay(Seconds(static_cast<int>(i)), attack, tau);
  }
  return out;
}

/// A steady tone of `seconds` with soft edges.
std::vector<float> ToneBurst(double hz, double seconds, const std::vector<float>& harmonics, double ramp) {
  // The burst is not looped, so the requested pitch is kept exactly and the gate below silences
  // both ends instead.
  std::vector<float> tone =
      SweepTone(std::vector<float>(static_cast<std::size_t>(Frames(seconds)), static_cast<float>(hz)),
                harmonics, false);
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] *= Gate(Seconds(static_cast<int>(i)), 0.0, seconds, ramp);
  return tone;
}

// The level after the band-pass is left as it falls, so the gain a caller passes to MixInto is not
// the click's peak.
std::vector<float> LatchClick(Noise& noise) {
  std::vector<float> click = NoiseBurst(noise, 0.03, 0.0003, 0.004);
  Filter(click, Biquad::BandPass(2800.0, 1.5));
  return click;
}

std::vector<float> Rustle(Noise& noise, double seconds) {
  std::vector<float> rustle(static_cast<std::size_t>(Frames(seconds)));
  for (std::size_t i = 0; i < rustle.size(); ++i) {
    // Ramps of 40% at each end leave only the middle fifth at full level: for 0.35 s, 0.14 s up,
    // 0.07 s held and 0.14 s down.
    rustle[i] = noise.Next() * Gate(Seconds(static_cast<int>(i)), 0.0, seconds, seconds * 0.4);
  }
  Filter(rustle, Biquad::BandPass(900.0, 0.7));
  return rustle;
}

// A siren horn's drive: full scale, softly clipped like a loudspeaker pushed hard, then headroom.
std::vector<float> HornFinish(std::vector<float> out) {
  // The first pass gives SoftClip a known peak of 1, so each horn is driven equally hard whatever
  // its harmonics add up to. Clipping leaves that peak at 1, and the second pass brings it down to
  // 0.8.
  Normalize(out, 1.0f);
  SoftClip(out, 1.5f);
  Normalize(out, 0.8f);
  return out;
}

}  // namespace

std::vector<float> SirenStinger() {
  // Hi-lo: two held pitches, swapped every half period with a short glide.
  const double period = 1.1;
  const int n = Frames(period);
  const double glide = 0.008;
  std::vector<float> hz(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = Seconds(i);
    const double half = period / 2.0;
    // high runs from 0 (770 Hz) to 1 (960 Hz). The loop ends on the low pitch, so the glide at its
    // start climbs from low to high; starting straight at 1 would put a pitch jump at the seam.
    double high = t < half ? 1.0 : 0.0;
    if (t < glide) high = t / glide;
    if (t >= half && t < half + glide) high = 1.0 - (t - half) / glide;
    hz[static_cast<std::size_t>(i)] = static_cast<float>(770.0 + (960.0 - 770.0) * high);
  }
  return HornFinish(SweepTone(std::move(hz), kSirenHarmonics, true));
}

std::vector<float> SirenWail() { return HornFinish(Sweep(4.5, 1, 600.0, 1350.0, 0.45)); }

// Six periods make a 1.92 s loop, and a rise of 0.5 puts each peak halfway, 0.16 s into its
// period.
std::vector<float> SirenYelp() { return HornFinish(Sweep(0.32, 6, 600.0, 1350.0, 0.5)); }

// Layers a steady harmonic drone with 45 separate noise thumps, one for each drone cycle, so both
// repeat at the same rate and close together at the loop point.
std::vector<float> EngineLoop(std::uint64_t seed) {
  const double firingHz = 45.0;  // whole cycles in the 1 s loop
  const int n = Frames(1.0);
  Noise noise(seed);
  std::vector<float> drone =
      SweepTone(std::vector<float>(static_cast<std::size_t>(n), static_cast<float>(firingHz)),
                {1.0f, 0.6f, 0.45f, 0.3f, 0.25f, 0.2f, 0.15f, 0.1f, 0.08f, 0.06f}, true);
  // Each firing is a short thump of noise; uneven strengths give the engine its lope.
  LoopBuffer firings(n);
  const int pulses = static_cast<int>(firingHz);
  for (int p = 0; p < pulses; ++p) {
    // Computed from p each time rather than by adding a rounded spacing, so rounding errors don't
    // build up over the loop.
    const long long start = std::lround(p * static_cast<double>(n) / pulses);
    const float strength = noise.Range(0.6f, 1.0f);
    // A thump lasts 30 ms but firings are about 22 ms apart, so tails overlap and sum. The last
    // one starts near 0.978 s and runs past 1 s; LoopBuffer wraps that tail onto the start of the
    // loop.
    for (int i = 0; i < Frames(0.03); ++i) {
      firings.Add(start + i, noise.Next() * strength * AttackDecay(Seconds(i), 0.001, 0.006));
    }
  }
  std::vector<float> thumps = firings.Take();
  FilterLoop(thumps, Biquad::LowPass(700.0));
  // Both layers are brought to a peak of 1 first, so the weights 0.7 and 0.45 below set their true
  // balance.
  Normalize(thumps, 1.0f);
  Normalize(drone, 1.0f);
  std::vector<float> out(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = 0.7f * drone[i] + 0.45f * thumps[i];
  Normalize(out, 0.7f);
  return out;
}

std::vector<float> TransmissionWhine() {
  std::vector<float> out = SweepTone(std::vector<float>(static_cast<std::size_t>(Frames(1.0)), 620.0f),
                                     {1.0f, 0.25f, 0.1f}, true);
  Normalize(out, 0.35f);
  return out;
}

std::vector<float> CarHorn(double lowHz) {
  // Reeds are rich in harmonics; a pushed speaker squares them off a little.
  const std::vector<float> reed = {1.0f, 0.7f, 0.5f, 0.35f, 0.25f, 0.15f};
  std::vector<float> out = ToneBurst(lowHz, 0.6, reed, 0.015);
  // A ratio of 1.26 is close to four equal-tempered semitones, 2^(4/12) = 1.2599. The upper reed
  // sits slightly below the lower one in level.
  MixInto(out, ToneBurst(lowHz * 1.26, 0.6, reed, 0.015), 0, 0.8f);
  // Filtering comes before HornFinish, so the clipping there can still add some harmonics above
  // the cutoff.
  Filter(out, Biquad::LowPass(3500.0));
  return HornFinish(std::move(out));
}

std::vector<float> WindLoop(std::uint64_t seed) {
  const int n = Frames(2.0);
  Noise noise(seed);
  std::vector<float> out(static_cast<std::size_t>(n));
  for (float& s : out) s = noise.Next();
  // Both filters must be the looping kind; an ordinary Filter would start from silence and leave a
  // step at the seam.
  FilterLoop(out, Biquad::LowPass(500.0));
  FilterLoop(out, Biquad::HighPass(60.0));
  for (int i = 0; i < n; ++i) {
    // One slow gust per loop.
    out[static_cast<std::size_t>(i)] *= static_cast<float>(0.7 + 0.3 * std::sin(kTwoPi * i / n));
  }
  Normalize(out, 0.6f);
  return out;
}

std::vector<float> TyreSkidLoop(std::uint64_t seed) {
  const int n = Frames(1.0);
  Noise noise(seed);
  std::vector<float> white(static_cast<std::size_t>(n));
  for (float& s : white) s = noise.Next();
  // Both bands are cut from copies of the same noise, so no further draws are made for the
  // overtone.
  std::vector<float> squeal = white;
  std::vector<float> overtone = white;
  // A Q of 12 leaves a band only about 92 Hz wide around 1100 Hz, narrow enough for noise to be
  // heard as a wavering pitch. Such a filter rings on, which is why the looped version is needed.
  FilterLoop(squeal, Biquad::BandPass(1100.0, 12.0));
  FilterLoop(overtone, Biquad::BandPass(2200.0, 12.0));
  std::vector<float> out(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = squeal[i] + 0.4f * overtone[i];
  Normalize(out, 0.6f);
  return out;
}

std::vector<float> HeartMonitorBeep() {
  std::vector<float> out = ToneBurst(1000.0, 0.12, {1.0f, 0.0f, 0.1f}, 0.005);
  Normalize(out, 0.7f);
  return out;
}

std::vector<float> HeartMonitorEmergency() {
  // Starts and ends in silence, so the loop point is clean.
  std::vector<float> out(static_cast<std::size_t>(Frames(1.2)), 0.0f);
  const std::vector<float> beep = ToneBurst(960.0, 0.12, {1.0f, 0.0f, 0.25f, 0.0f, 0.1f}, 0.006);
  // The beeps occupy 0 to 0.12, 0.2 to 0.32 and 0.4 to 0.52 s, which leaves 0.68 s of silence
  // before the loop repeats.
  for (double start : {0.0, 0.2, 0.4}) MixInto(out, beep, Frames(start), 1.0f);
  Normalize(out, 0.75f);
  return out;
}

std::vector<float> HeartMonitorFlatline() {
  std::vector<float> out = SweepTone(std::vector<float>(static_cast<std::size_t>(Frames(1.0)), 1000.0f),
                                     {1.0f, 0.0f, 0.08f}, true);
  Normalize(out, 0.6f);
  return out;
}

std::vector<float> NotificationBeep() {
  const int n = Frames(0.4);
  std::vector<float> out(static_cast<std::size_t>(n), 0.0f);
  const double first = 1318.5, second = 1760.0;  // E6 then A6
  for (int i = 0; i < n; ++i) {
    const double t = Seconds(i);
    double v = 0.0;
    // The first note's gate closes over its last 10 ms, just as the second note starts at 0.09 s,
    // so the two cross over without a gap or a click.
    if (t < 0.1) v += std::sin(kTwoPi * first * t) * AttackDecay(t, 0.004, 0.05) * Gate(t, 0.0, 0.1, 0.01);
    if (t >= 0.09) {
      // Time restarts at zero for the second note, so its sine and its envelope both begin from
      // silence.
      const double u = t - 0.09;
      v += (std::sin(kTwoPi * second * u) + 0.2 * std::sin(kTwoPi * 2.0 * second * u)) *
           AttackDecay(u, 0.004, 0.08);
    }
    out[static_cast<std::size_t>(i)] = static_cast<float>(v);
  }
  // The second note has decayed to roughly 2% by 0.4 s; the fade takes away what is left.
  FadeEdges(out, 0.0, 0.03);
  Normalize(out, 0.6f);
  return out;
}

std::vector<float> AudioFeedback(std::uint64_t seed) {
  const int n = Frames(0.05);
  Noise noise(seed);
  std::vector<float> out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = Seconds(i);
    // The noise has an attack of 0, so it is at full level on the first frame and gives the sound
    // its edge, while the sine needs half a millisecond to build.
    out[static_cast<std::size_t>(i)] =
        static_cast<float>(std::sin(kTwoPi * 1800.0 * t) * AttackDecay(t, 0.0005, 0.008) +
                           0.3 * noise.Next() * AttackDecay(t, 0.0, 0.002));
  }
  FadeEdges(out, 0.0, 0.005);
  Normalize(out, 0.5f);
  return out;
}

std::vector<float> DoorThud(std::uint64_t seed, double baseHz) {
  const int n = Frames(0.5);
  Noise noise(seed);
  // The panel's boom: a low sine whose pitch drops as the impact dies away.
  std::vector<float> out(static_cast<std::size_t>(n));
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = Seconds(i);
    // The extra 60 Hz decays with a 30 ms time constant: a base of 65 Hz starts at 125 Hz and is
    // near 87 Hz after 30 ms.
    const double hz = baseHz + 60.0 * std::exp(-t / 0.03);
    out[static_cast<std::size_t>(i)] =
        static_cast<float>(std::sin(kTwoPi * phase) * AttackDecay(t, 0.002, 0.07));
    // The phase is summed frame by frame because hz changes; multiplying the current hz by t would
    // bend the pitch away from the intended curve.
    phase += hz / kSampleRate;
  }
  std::vector<float> impact = NoiseBurst(noise, 0.2, 0.001, 0.025);
  Filter(impact, Biquad::LowPass(250.0));
  // The low-pass removes most of the noise's energy, so the level is restored before the mixing
  // gain is applied.
  Normalize(impact, 1.0f);
  MixInto(out, impact, 0, 0.6f);
  MixInto(out, LatchClick(noise), Frames(0.004), 0.12f);
  FadeEdges(out, 0.0, 0.05);
  Normalize(out, 0.9f);
  return out;
}

// Places a latch click at 0, a rustle from 0.25 to 0.60 s and the door from 0.75 to 1.25 s, so
// everything fits in 1.3 s.
std::vector<float> EnterVehicle(std::uint64_t seed) {
  Noise noise(seed);
  std::vector<float> out(static_cast<std::size_t>(Frames(1.3)), 0.0f);
  MixInto(out, LatchClick(noise), 0, 0.5f);
  MixInto(out, Rustle(noise, 0.35), Frames(0.25), 0.25f);
  // seed + 1 gives the door its own noise sequence; with the same seed it would repeat the values
  // already used for the click.
  MixInto(out, DoorThud(seed + 1, 65.0), Frames(0.75), 1.0f);
  // MixInto grows its target when a layer runs over, so this holds the length at 1.3 s if the
  // timings above are changed.
  out.resize(static_cast<std::size_t>(Frames(1.3)));
  FadeEdges(out, 0.0, 0.03);
  Normalize(out, 0.85f);
  return out;
}

// Follows the order click, rustle (0.08 to 0.33 s), footstep (0.36 to 0.48 s) and door (0.55 to
// 1.05 s). The first three share one generator, so their order also fixes their noise.
std::vector<float> ExitVehicle(std::uint64_t seed) {
  Noise noise(seed);
  std::vector<float> out(static_cast<std::size_t>(Frames(1.1)), 0.0f);
  MixInto(out, LatchClick(noise), 0, 0.5f);
  MixInto(out, Rustle(noise, 0.25), Frames(0.08), 0.25f);
  std::vector<float> step = NoiseBurst(noise, 0.12, 0.002, 0.02);
  Filter(step, Biquad::LowPass(400.0));
  Normalize(step, 1.0f);
  MixInto(out, step, Frames(0.36), 0.35f);
  // Slammed from outside: heavier than the door pulled shut from the seat.
  MixInto(out, DoorThud(seed + 1, 50.0), Frames(0.55), 1.0f);
  out.resize(static_cast<std::size_t>(Frames(1.1)));
  FadeEdges(out, 0.0, 0.03);
  Normalize(out, 0.9f);
  return out;
}

std::vector<float> WaterSplash(std::uint64_t seed) {
  const int n = Frames(1.5);
  Noise noise(seed);
  // Two noise layers make the splash: a bright one that hits at once and dies quickly, and a
  // darker body that swells for 20 ms and lingers about three times as long.
  std::vector<float> bright = NoiseBurst(noise, 1.5, 0.003, 0.12);
  Filter(bright, Biquad::HighPass(300.0));
  std::vector<float> body = NoiseBurst(noise, 1.5, 0.02, 0.35);
  Filter(body, Biquad::LowPass(1500.0));
  Normalize(body, 1.0f);
  std::vector<float> out(static_cast<std::size_t>(n), 0.0f);
  MixInto(out, bright, 0, 1.0f);
  MixInto(out, body, 0, 0.6f);
  // Droplets falling back: short upward chirps, thinning out over time.
  for (int d = 0; d < 40; ++d) {
    const float u = noise.Range(0.0f, 1.0f);
    // Squaring u crowds the droplets towards the start: half of them are expected before about
    // 0.34 s. The latest possible start is 1.2 s, so a 60 ms drop still ends inside the 1.5 s
    // buffer.
    const double start = 0.05 + 1.15 * u * u;
    const double from = noise.Range(500.0f, 1200.0f);
    const double to = from * noise.Range(1.5f, 2.5f);
    const float level = noise.Range(0.05f, 0.2f);
    std::vector<float> drop(static_cast<std::size_t>(Frames(0.06)));
    double phase = 0.0;
    for (std::size_t i = 0; i < drop.size(); ++i) {
      const double t = Seconds(static_cast<int>(i));
      drop[i] = static_cast<float>(std::sin(kTwoPi * phase) * AttackDecay(t, 0.001, 0.015));
      // The pitch climbs in a straight line for 30 ms and then holds at its target for the rest of
      // the drop.
      phase += (from + (to - from) * std::min(t / 0.03, 1.0)) / kSampleRate;
    }
    MixInto(out, drop, Frames(start), level);
  }
  out.resize(static_cast<std::size_t>(n));
  FadeEdges(out, 0.0, 0.1);
  Normalize(out, 0.9f);
  return out;
}

std::vector<float> Bandage(std::uint64_t seed) {
  const int n = Frames(0.8);
  Noise noise(seed);
  std::vector<float> out(static_cast<std::size_t>(n), 0.0f);
  // Tape coming off the roll: dense crackle under a rough envelope.
  for (int i = 0; i < n; ++i) {
    const double t = Seconds(i);
    const float envelope = Gate(t, 0.05, 0.6, 0.1);
    const float roughness = static_cast<float>(0.6 + 0.4 * std::sin(kTwoPi * 14.0 * t));
    // The envelope is applied here and again when the sample is stored, so the steady hiss fades
    // by its square and sinks faster than the crackle at the edges.
    float v = 0.2f * noise.Next() * envelope;
    // At full envelope about 8% of frames get a spike, at half envelope 4%, so the crackle thins
    // out as well as softening. The second draw happens only on a hit, so the number of draws per
    // frame varies, yet is still fixed by the seed.
    if (noise.Range(0.0f, 1.0f) < 0.08f * envelope) v += noise.Next() * roughness;
    out[static_cast<std::size_t>(i)] = v * envelope;
  }
  Filter(out, Biquad::BandPass(2200.0, 0.8));
  FadeEdges(out, 0.005, 0.05);
  Normalize(out, 0.8f);
  return out;
}

std::vector<float> Defibrillator(std::uint64_t seed) {
  const int n = Frames(2.0);
  Noise noise(seed);
  // Charging whine sweeping up a decade.
  const int charge = Frames(1.3);
  std::vector<float> hz(static_cast<std::size_t>(charge));
  for (int i = 0; i < charge; ++i)
    hz[static_cast<std::size_t>(i)] = static_cast<float>(300.0 * std::pow(10.0, Seconds(i) / 1.3));
  std::vector<float> whine = SweepTone(std::move(hz), {1.0f, 0.2f}, false);
  for (int i = 0; i < charge; ++i) {
    // The whine grows from 0.2 to 0.5 as it climbs, and the gate closes its last 20 ms.
    whine[static_cast<std::size_t>(i)] *=
        static_cast<float>(0.2 + 0.3 * Seconds(i) / 1.3) * Gate(Seconds(i), 0.0, 1.3, 0.02);
  }
  std::vector<float> out(static_cast<std::size_t>(n), 0.0f);
  MixInto(out, whine, 0, 1.0f);
  // The ready tone sounds from 1.35 to 1.50 s, leaving a tenth of a second of silence before the
  // shock at 1.6 s.
  MixInto(out, ToneBurst(1400.0, 0.15, {1.0f}, 0.005), Frames(1.35), 0.5f);
  // The shock: a body thump with an electric crack on top.
  std::vector<float> thump(static_cast<std::size_t>(Frames(0.35)));
  for (std::size_t i = 0; i < thump.size(); ++i) {
    const double t = Seconds(static_cast<int>(i));
    thump[i] = static_cast<float>(std::sin(kTwoPi * 50.0 * t) * AttackDecay(t, 0.001, 0.08));
  }
  std::vector<float> crack = NoiseBurst(noise, 0.2, 0.0005, 0.04);
  Filter(crack, Biquad::BandPass(3000.0, 0.7));
  Normalize(crack, 1.0f);
  MixInto(out, thump, Frames(1.6), 1.0f);
  MixInto(out, crack, Frames(1.6), 0.8f);
  out.resize(static_cast<std::size_t>(n));
  FadeEdges(out, 0.002, 0.05);
  Normalize(out, 0.9f);
  return out;
}

std::vector<float> Syringe(std::uint64_t seed) {
  const int n = Frames(0.6);
  Noise noise(seed);
  std::vector<float> hiss(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = Seconds(i);
    // The hiss is open from 0.05 to 0.50 s, with a 9 Hz flutter between 0.6 and 1.0 of its level.
    hiss[static_cast<std::size_t>(i)] =
        noise.Next() * Gate(t, 0.05, 0.45, 0.08) * static_cast<float>(0.8 + 0.2 * std::sin(kTwoPi * 9.0 * t));
  }
  Filter(hiss, Biquad::HighPass(3000.0));
  std::vector<float> out(static_cast<std::size_t>(n), 0.0f);
  MixInto(out, hiss, 0, 0.5f);
  std::vector<float> click = NoiseBurst(noise, 0.02, 0.0002, 0.003);
  Filter(click, Biquad::BandPass(4000.0, 2.0));
  Normalize(click, 1.0f);
  // The click lasts 20 ms from the very start, so it is over before the hiss opens at 0.05 s.
  MixInto(out, click, 0, 0.4f);
  out.resize(static_cast<std::size_t>(n));
  FadeEdges(out, 0.0, 0.03);
  Normalize(out, 0.6f);
  return out;
}

std::vector<float> Radio(std::uint64_t seed, int variant) {
  struct Tone {
    double hz;  // 0 is a gap
    double seconds;
  };
  static const std::vector<std::vector<Tone>> kPatterns = {
      {{1200, 0.12}, {1600, 0.2}},                                    // accept 1
      {{1050, 0.1}, {1400, 0.1}, {1750, 0.18}},                       // accept 2
      {{900, 0.35}},                                                  // on scene 1
      {{1300, 0.12}, {900, 0.25}},                                    // on scene 2
      {{1500, 0.1}, {0, 0.05}, {1500, 0.1}, {0, 0.05}, {1500, 0.1}},  // prompt 1
      {{850, 0.3}, {1150, 0.3}},                                      // prompt 2
      {{1100, 0.15}, {1700, 0.15}, {1100, 0.15}},                     // prompt 3
      {{2000, 0.08}, {0, 0.04}, {2000, 0.08}, {0, 0.04}, {2000, 0.08}, {0, 0.04}, {2000, 0.08}},  // prompt 4
      {{700, 0.2}, {1400, 0.1}},                                                                  // random 1
      {{1250, 0.4}},                                                                              // random 2
  };
  // A variant outside the table falls back to the nearest end: -3 plays entry 0 and 12 plays entry
  // 9.
  const std::vector<Tone>& pattern = kPatterns[static_cast<std::size_t>(std::clamp(variant, 0, 9))];
  Noise noise(seed);

  double toneSeconds = 0.0;
  for (const Tone& tone : pattern) toneSeconds += tone.seconds;
  const double tonesAt = 0.15;
  // The length follows the pattern. Variant 0 has 0.32 s of tones, so the tail starts at 0.15 +
  // 0.32 + 0.08 = 0.55 s and the sound lasts 0.75 s.
  const double tailAt = tonesAt + toneSeconds + 0.08;
  const double total = tailAt + 0.2;
  const int n = Frames(total);

  std::vector<float> out(static_cast<std::size_t>(n), 0.0f);
  // The open channel's hiss under everything, the squelch burst as it opens.
  for (int i = 0; i < n; ++i) {
    const double t = Seconds(i);
    // Noise sits at up to 0.65 while the squelch gate is open and drops to 0.05 by 0.12 s, just
    // before the first tone at 0.15 s.
    out[static_cast<std::size_t>(i)] = noise.Next() * (0.05f + 0.6f * Gate(t, 0.0, 0.12, 0.01));
  }
  double at = tonesAt;
  for (const Tone& tone : pattern) {
    if (tone.hz > 0.0)
      MixInto(out, ToneBurst(tone.hz, tone.seconds, {1.0f, 0.0f, 0.2f}, 0.008), Frames(at), 0.6f);
    // Gaps advance the clock too; they only skip the mixing.
    at += tone.seconds;
  }
  std::vector<float> tail = NoiseBurst(noise, 0.2, 0.002, 0.06);
  MixInto(out, tail, Frames(tailAt), 0.8f);
  // The tail's start and length are rounded to frames separately, so it can end a frame past n and
  // make MixInto grow the buffer.
  out.resize(static_cast<std::size_t>(n));
  // A handheld radio passes only the voice band, and overdrives a little.
  Filter(out, Biquad::HighPass(300.0));
  Filter(out, Biquad::LowPass(3200.0));
  // Comes after the band limiting so that SoftClip's drive of 2 always meets a peak of 1.
  Normalize(out, 1.0f);
  SoftClip(out, 2.0f);
  FadeEdges(out, 0.002, 0.02);
  Normalize(out, 0.75f);
  return out;
}

}  // namespace sv::synth
