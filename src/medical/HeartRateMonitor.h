#pragma once
// The patient's condition during a job, shown as an ECG trace, a heart rate and sounds, all driven by
// one input, `health` (1 fresh, 0 dead), which the mission countdown sets once per second. As health
// falls the rate rises, the spikes grow smaller and closer together and the trace changes colour; an
// emergency alarm loops at 0.35 and below, a flat-line tone at 0.
//
// The object is shown while a job runs and hidden otherwise; each showing restarts it. It needs a
// UILine (the trace, in trace units: x one unit per sample, y the signal) and an AudioSourceComponent
// on its own object.
//
// Wiring: the countdown writes `health` and shows `BpmLabelText()` beside the trace; the heart-rate
// mute button flips the settings' HeartrateSoundEnabled and calls `instance->UpdateSoundState()`.

#include <memory>
#include <string>
#include <vector>

#include "medical/ColorGradient.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class AudioClip;
class AudioSourceComponent;
class UILine;
class UISprite;

class HeartRateMonitor : public Behaviour {
 public:
  /// At or below this health (and above 0) the emergency alarm loops.
  static constexpr float EmergencyHealth = 0.35f;

  /// The first monitor made (its object first shown); cleared when that one is destroyed.
  static HeartRateMonitor* instance;

  /// The input: 1 fresh, 0 dead (values at or below 0 are a flat line).
  float health = 1.0f;
  /// Points of the trace (scene).
  int maxPoints = 100;
  /// Seconds between trace samples (scene).
  float updateInterval = 0.1f;
  /// Spike amplitude in trace units at full health (scene).
  float maxSpikeSize = 5.0f;
  /// Trace colour over 1 - health (scene).
  ColorGradient gradient;
  /// The trace line; its own, taken on creation.
  Ref<UILine> lineRenderer;
  /// The trace: x along it (newest sample at the low end), y the signal, z 0.
  std::vector<Vector3> points;
  /// Time gathered towards the next sample, and the sampling clock (the sum of all intervals), seconds.
  float timer = 0.0f;
  float constantTimer = 0.0f;
  /// A spike is being drawn.
  bool spikeActiveWatching = false;
  /// Sign of the previous sample.
  bool lastYPositive = false;
  /// The health last used for the colour.
  float lastHealth = 1.0f;
  /// The beep, the emergency loop and the flat-line loop (scene).
  std::shared_ptr<const AudioClip> singleBeatAudioClip;
  std::shared_ptr<const AudioClip> lowHpEmergencyAudioClip;
  std::shared_ptr<const AudioClip> flatlineAudioClip;
  /// Its own sound source, taken on creation.
  Ref<AudioSourceComponent> audioSource;
  bool playingFlatline = false;
  bool playingEmergency = false;
  /// The job's heart-rate factor, rolled in 1.2..1.4 at each showing.
  float randMaxHeartRateMulti = 1.3f;
  /// The monitor's mute button (scene; may be empty).
  Ref<UISprite> ingameHeartrateSoundIcon;
  /// The health in use; held while a spike is drawn so a spike keeps its shape.
  float activeHealth = 1.0f;
  /// Seconds since the last beep.
  float timeSinceLastBeatSfx = 0.0f;
  /// Zero crossings counted in the current spike.
  int spikeCounter = 0;
  /// Seconds of flat line left after a spike.
  float spikeCooldown = 0.0f;

  /// Beats per minute: 0 when health <= 0; raw (the trace's rate) (5 - 4 activeHealth) x 240;
  /// otherwise the displayed rate randMaxHeartRateMulti x (5 - 4 activeHealth) x 33.
  float GetBPM(bool useRaw) const;
  /// The signal at sampling time `time` (seconds), in trace units; 0 during the flat stretch after a spike.
  float GetTargetYPos(float time) const;
  /// The displayed rate rounded up, then "\n[sup]BPM[/sup]", as the countdown shows it.
  std::string BpmLabelText() const;

  /// From the settings record: the mute button is shown only when sound is on; its sprite is "audio"
  /// while heart-rate sound is on, else "mute-sound"; the source's volume is 1 when both are on,
  /// else 0 (loops keep running, silent). Called on each showing and by the mute button.
  void UpdateSoundState();
  /// Copies `points` into the line.
  void UpdateLineRendererPoints();
  /// The line's start and end colour = gradient at 1 - health.
  void UpdateColor();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void UpdateLoops();
  void TrackSpike(float y);
  void AddSample(float y);
  void StartLoop(const std::shared_ptr<const AudioClip>& clip);
  void StopLoop();
};

}  // namespace sv
