#pragma once
// One builder per synthesised sound. Each returns mono float samples at synth::kSampleRate;
// `seed` feeds the sound's own noise, so the same seed always gives the same samples.

#include <cstdint>
#include <vector>

namespace sv::synth {

// Sirens: loops of a whole number of pattern periods.
std::vector<float> SirenStinger();  // hi-lo two-tone, 1.1 s period
std::vector<float> SirenWail();     // slow rise and fall, 4.5 s period
std::vector<float> SirenYelp();     // the same sweep, fast: 0.32 s period, 6 periods

std::vector<float> EngineLoop(std::uint64_t seed);  // 1 s idle rumble at 45 Hz firing; pitch it up for revs
std::vector<float> WindLoop(std::uint64_t seed);
std::vector<float> TyreSkidLoop(std::uint64_t seed);
/// A geared whine under the engine (1 s loop); pitched with the revs.
std::vector<float> TransmissionWhine();

/// A car horn: two reeds a musical third apart, `lowHz` the lower, held for 0.6 s.
std::vector<float> CarHorn(double lowHz);

std::vector<float> HeartMonitorBeep();
std::vector<float> HeartMonitorEmergency();  // loop: three fast beeps, then a pause
std::vector<float> HeartMonitorFlatline();   // loop: a steady tone

std::vector<float> NotificationBeep();
std::vector<float> AudioFeedback(std::uint64_t seed);
std::vector<float> DoorThud(std::uint64_t seed, double baseHz);
std::vector<float> EnterVehicle(std::uint64_t seed);
std::vector<float> ExitVehicle(std::uint64_t seed);
std::vector<float> WaterSplash(std::uint64_t seed);
std::vector<float> Bandage(std::uint64_t seed);
std::vector<float> Defibrillator(std::uint64_t seed);
std::vector<float> Syringe(std::uint64_t seed);

/// Radio traffic: squelch, a tone sequence chosen by `variant` (0..9), squelch tail.
std::vector<float> Radio(std::uint64_t seed, int variant);

/// A 16 s seamless loop: pad chords, bass, arpeggio, kick and hats at 120 beats per minute.
std::vector<float> MenuMusic(std::uint64_t seed);

}  // namespace sv::synth
