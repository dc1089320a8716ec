#pragma once
// The game's sounds, synthesised instead of shipped as recordings: at start-up on worker threads,
// the menu's first, so the first menu frame does not wait for sounds it does not play. Every clip is
// mono 16-bit at SoundSynth::kSampleRate and comes out the same on every run.
//
// Names: the sound table's entries ("WaterSplash", "SirenStinger", "SirenWail", "SirenYelp",
// "NotificationBeep", "MenuMusic", "EnterVehicle", "ExitVehicle", "Radio_AcceptJob1" …
// "Radio_Random2", "Bandage", "Defibrillator", "Syringe", "AudioFeedback", "CloseDoor"), then
// "EngineLoop", "WindLoop", "TyreSkidLoop", "HeartMonitorBeep", "HeartMonitorEmergency",
// "HeartMonitorFlatline", "FireBurningLoop" and "HoseWaterLoop", the footsteps "FootstepHard",
// "FootstepGrass", "FootstepFloor", and the stretcher's "TrolleyLoop".

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

class AudioClip;

class SoundSynth {
 public:
  static constexpr int kSampleRate = 44100;

  /// Every name the synth can make, in the order above.
  static const std::vector<std::string>& ClipNames();
  static bool Knows(std::string_view name);
  /// True for clips made to repeat without a seam (sirens, engine, wind, skid, music, alarm loops).
  static bool IsLoop(std::string_view name);
  /// Makes the clip afresh. An unknown name logs one line and gives nullptr.
  static std::shared_ptr<AudioClip> Make(std::string_view name);

  SoundSynth();
  /// Stops the workers: a clip not started yet is made by whoever first uses it.
  ~SoundSynth();
  SoundSynth(const SoundSynth&) = delete;
  SoundSynth& operator=(const SoundSynth&) = delete;

  /// The clip by name, kept by this synth: made on first request, or the one MakeAll hands out.
  /// Main thread.
  std::shared_ptr<AudioClip> GetClip(std::string_view name);
  /// Start-up: hands out a clip for every name at once and makes their samples on worker threads,
  /// the menu's sounds first ("MenuMusic", "AudioFeedback", "NotificationBeep"). A clip's first use
  /// (playing it, its length) waits for its samples, or makes them itself if no worker has begun,
  /// so what the game hears and reads never depends on the workers' timing. Main thread, once.
  void MakeAll();

 private:
  struct Workers;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
  std::unique_ptr<Workers> workers;
};

}  // namespace sv
