#pragma once
// The game's sounds, synthesised at start-up instead of shipped as recordings. Every clip is
// mono 32-bit float at SoundSynth::kSampleRate and comes out the same on every run.
//
// Names: the sound table's entries ("WaterSplash", "SirenStinger", "SirenWail", "SirenYelp",
// "NotificationBeep", "MenuMusic", "EnterVehicle", "ExitVehicle", "Radio_AcceptJob1" …
// "Radio_Random2", "Bandage", "Defibrillator", "Syringe", "AudioFeedback", "CloseDoor"), then
// "EngineLoop", "WindLoop", "TyreSkidLoop", "HeartMonitorBeep", "HeartMonitorEmergency" and
// "HeartMonitorFlatline", the footsteps "FootstepHard", "FootstepGrass", "FootstepFloor", and the
// stretcher's "TrolleyLoop".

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

  /// The clip by name, made on first request and kept by this synth.
  std::shared_ptr<AudioClip> GetClip(std::string_view name);
  /// Makes every clip now (start-up), so no frame pays for it later.
  void MakeAll();

 private:
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};

}  // namespace sv
