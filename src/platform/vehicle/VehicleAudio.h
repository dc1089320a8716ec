#pragma once
// The vehicle's sound: engine, wind, tyre-skid and body-drag loops driven by the VehicleController on
// the same object, and up to three siren sources the scene provides (played, stopped, paused and
// resumed by game code). While Muted (the game sets it whenever its in-game screen is not on top)
// every one of them is held silent: the loops pause, and any siren that is playing is paused and
// resumed when the mute lifts. Without an audio device the sources keep their settings and stay quiet.

#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class AudioClip;
class AudioSourceComponent;
class VehicleController;

struct VehicleAudioSettings {
  float EngineIdlePitch = 0.7f;    ///< Engine loop pitch at idle revs.
  float EngineMaxPitch = 2.3f;     ///< Engine loop pitch at full revs.
  float EngineIdleVolume = 0.35f;  ///< 0..1.
  float EngineMaxVolume = 0.9f;    ///< 0..1, at full throttle or full revs.
  float WindMaxVolume = 0.6f;      ///< 0..1, reached at WindFullSpeed.
  float WindFullSpeed = 35.0f;     ///< m/s.
  float TyreMaxVolume = 0.8f;      ///< 0..1, at a full skid.
  float DragMaxVolume = 0.7f;      ///< 0..1, the body scraping along something at DragFullSpeed.
  float DragFullSpeed = 10.0f;     ///< m/s of sliding contact.
  float ImpactMinSpeed = 2.0f;     ///< m/s into a surface from which a knock sounds.
  float ImpactFullSpeed = 12.0f;   ///< m/s into a surface at which it sounds at full volume.
};

class VehicleAudio final : public Behaviour {
 public:
  VehicleAudio();
  ~VehicleAudio() override;

  /// True silences every sound of the vehicle (sirens included) until set false again.
  void SetMuted(bool value) { muted = value; }
  bool IsMuted() const { return muted; }

  void SetSettings(const VehicleAudioSettings& value) { settings = value; }
  const VehicleAudioSettings& Settings() const { return settings; }

  /// Loop clips; any left empty when the sounds first play is synthesised for this vehicle alone, so a
  /// game with several vehicles passes the clips of its one SoundSynth instead.
  void SetClips(std::shared_ptr<const AudioClip> engine, std::shared_ptr<const AudioClip> wind,
                std::shared_ptr<const AudioClip> tyre, std::shared_ptr<const AudioClip> drag);

  AudioSource& EngineSource() { return engine; }
  AudioSource& WindSource() { return wind; }
  AudioSource& TyreSource() { return tyre; }
  AudioSource& DragSource() { return drag; }
  /// The thud of a crash: played once per hard knock, as loud as the knock.
  AudioSource& ImpactSource() { return impact; }
  /// Knocks sounded since the vehicle woke.
  int ImpactsSounded() const { return impactsSounded; }

  /// The siren sources (each may be null): scene components, usually on children of the vehicle.
  void SetSirenSources(AudioSourceComponent* stingerSource, AudioSourceComponent* wailSource,
                       AudioSourceComponent* yelpSource);
  /// Null when the vehicle has no such siren.
  AudioSource* StingerSource() const;
  AudioSource* WailSource() const;
  AudioSource* YelpSource() const;

  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Silence();
  void EnsureClips();
  void NoteScrape(const Collision& collision);
  static void Hold(AudioSource& source, float pitch, float volume);

  VehicleAudioSettings settings;
  Ref<VehicleController> controller;
  AudioSource engine, wind, tyre, drag;
  AudioSource impact;
  int impactsSounded = 0;
  Ref<AudioSourceComponent> sirens[3];
  bool pausedByMute[3] = {false, false, false};
  bool muted = false;
  float scrapeSpeed = 0.0f;  // m/s of sliding contact reported since the last frame
  float dragLevel = 0.0f;
};

}  // namespace sv
