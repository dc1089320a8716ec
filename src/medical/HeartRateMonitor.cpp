/*
 * Turns health into a scrolling line, beeps and looping tones on one audio source. Update copies
 * health into activeHealth between spikes, sounds the beep and loops, then on a sampling tick runs
 * the sine from GetTargetYPos through TrackSpike, whose flag decides whether AddSample stores that
 * value or 0. Beeps follow the displayed rate and the sine the raw one, so the two are not locked
 * together. OnEnable sets health back to 1, so a caller must write its own value after showing the
 * object.
 */
#include "medical/HeartRateMonitor.h"

#include <cmath>

#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UILine.h"
#include "platform/ui/UISprite.h"

namespace sv {

HeartRateMonitor* HeartRateMonitor::instance = nullptr;

float HeartRateMonitor::GetBPM(bool useRaw) const {
  if (health <= 0.0f) return 0.0f;
  // Runs from 1 at full health towards 5 near 0. At 0.35 it is 3.6, so the raw rate is 864 and the
  // displayed one, with a factor of 1.3, about 154.
  const float rate = 5.0f - 4.0f * activeHealth;
  return useRaw ? rate * 240.0f : randMaxHeartRateMulti * rate * 33.0f;
}

float HeartRateMonitor::GetTargetYPos(float time) const {
  if (spikeCooldown > 0.0f) return 0.0f;
  const float rate = GetBPM(true);
  const float amplitude = activeHealth < 0.0f ? 0.25f : 0.25f + 0.75f * std::min(activeHealth, 1.0f);
  // At full health with 100 points this is sin(2.4 x pi x time), a period of about 0.83 s, or some
  // eight samples 0.1 s apart.
  return maxSpikeSize * std::sin(time * Mathf::PI * rate / static_cast<float>(maxPoints)) * amplitude;
}

std::string HeartRateMonitor::BpmLabelText() const {
  return std::to_string(Mathf::CeilToInt(GetBPM(false))) + "\n[sup]BPM[/sup]";
}

void HeartRateMonitor::Awake() {
  if (!instance) instance = this;
  lineRenderer = GetGameObject().GetComponent<UILine>();
  audioSource = GetGameObject().GetComponent<AudioSourceComponent>();
  points.assign(static_cast<size_t>(std::max(maxPoints, 0)), Vector3::zero());
  UpdateLineRendererPoints();
}

void HeartRateMonitor::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void HeartRateMonitor::OnEnable() {
  UpdateSoundState();
  health = 1.0f;
  lastHealth = 1.0f;
  spikeCounter = 0;
  spikeCooldown = 0.0f;
  timer = 0.0f;
  constantTimer = 0.0f;
  spikeActiveWatching = false;
  lastYPositive = false;
  randMaxHeartRateMulti = Random::Range(1.2f, 1.4f);
  if (AudioSourceComponent* source = audioSource.Get()) source->Source().Stop();
  playingFlatline = false;
  playingEmergency = false;
  points.resize(static_cast<size_t>(std::max(maxPoints, 0)));
  // With 100 points x runs from -50 to 49, the layout AddSample then keeps.
  for (int i = 0; i < maxPoints; ++i)
    points[static_cast<size_t>(i)] = Vector3(static_cast<float>(-maxPoints / 2 + i), 0.0f, 0.0f);
  UpdateLineRendererPoints();
  UpdateColor();
}

void HeartRateMonitor::UpdateSoundState() {
  const SaveDataManager* save = SaveDataManager::Instance;
  const SettingsStore settings = save ? save->PlayerSettings : SettingsStore{};
  if (UISprite* icon = ingameHeartrateSoundIcon.Get()) {
    icon->GetGameObject().SetActive(settings.SoundEnabled);
    icon->SetSpriteName(settings.HeartrateSoundEnabled ? "audio" : "mute-sound");
  }
  if (AudioSourceComponent* source = audioSource.Get())
    source->Source().SetVolume(settings.SoundEnabled && settings.HeartrateSoundEnabled ? 1.0f : 0.0f);
}

void HeartRateMonitor::UpdateLineRendererPoints() {
  if (UILine* line = lineRenderer.Get()) line->SetPositions(points);
}

void HeartRateMonitor::UpdateColor() {
  const Color color = gradient.Evaluate(Mathf::Clamp01(1.0f - health));
  if (UILine* line = lineRenderer.Get()) line->SetColors(color, color);
}

void HeartRateMonitor::Update() {
  const float dt = Time::DeltaTime();
  // Held during a spike because the sine multiplies the whole clock by the rate: a new rate would
  // make the phase jump mid-wave.
  if (!spikeActiveWatching) activeHealth = health;

  // Both are tested because activeHealth can still hold a positive value from an unfinished spike
  // after health has reached 0.
  if (activeHealth > 0.0f && health > 0.0f) {
    timeSinceLastBeatSfx += dt;
    const float bpm = GetBPM(false);
    if (bpm > 0.0f && timeSinceLastBeatSfx >= 60.0f / bpm) {
      if (AudioSourceComponent* source = audioSource.Get())
        source->Source().PlayOneShot(singleBeatAudioClip, 1.0f);
      timeSinceLastBeatSfx = 0.0f;
    }
  }
  timer += dt;
  spikeCooldown -= dt;
  UpdateLoops();

  // At most one sample a frame: a long frame leaves the rest of the time for the next ones.
  if (timer >= updateInterval) {
    constantTimer += updateInterval;
    const float y = GetTargetYPos(constantTimer);
    if (health > 0.0f) TrackSpike(y);
    // TrackSpike has to run first: the sample that opens a spike is then drawn, and the one that
    // closes it is stored as 0.
    AddSample(spikeActiveWatching ? y : 0.0f);
    // Keeps the remainder: at an interval of 0.1, a timer of 0.13 leaves 0.03 towards the next
    // sample.
    timer -= updateInterval;
  }

  if (!Mathf::Approximately(health, lastHealth)) {
    lastHealth = health;
    UpdateColor();
  }
}

// The two flags record which loop is playing, so a clip starts when health enters its band and not
// again on every frame.
void HeartRateMonitor::UpdateLoops() {
  if (health <= 0.0f) {
    if (playingEmergency) {
      StopLoop();
      playingEmergency = false;
    }
    if (!playingFlatline) {
      StartLoop(flatlineAudioClip);
      playingFlatline = true;
    }
  } else if (health <= EmergencyHealth) {
    if (playingFlatline) {
      StopLoop();
      playingFlatline = false;
    }
    if (!playingEmergency) {
      StartLoop(lowHpEmergencyAudioClip);
      playingEmergency = true;
    }
  } else if (playingFlatline || playingEmergency) {
    StopLoop();
    playingFlatline = false;
    playingEmergency = false;
  }
}

// One spike is one full period of the sine (a rising and a falling lobe), then 0.4 x health seconds
// of flat line, then the wait for the next rising zero crossing.
void HeartRateMonitor::TrackSpike(float y) {
  if (y < 0.0f && lastYPositive) {
    lastYPositive = false;
    if (spikeCooldown <= 0.0f && spikeActiveWatching) spikeCounter += 1;
  } else if (y > 0.0f && !lastYPositive) {
    lastYPositive = true;
    if (spikeCooldown > 0.0f) return;
    if (spikeCounter <= 0) {
      spikeActiveWatching = true;
      spikeCounter += 1;
    } else if (spikeActiveWatching) {
      spikeCounter += 1;
      // The count is 1 at the opening rise, 2 at the fall and 3 at this second rise, which ends
      // the spike.
      if (spikeCounter >= 2) {
        spikeCounter = 0;
        spikeActiveWatching = false;
        // At health 0.5 the rest lasts 0.2 s. lastYPositive stays true, so the signal must first
        // go negative and rise again before another spike opens.
        spikeCooldown = 0.4f * health;
      }
    }
  }
}

void HeartRateMonitor::AddSample(float y) {
  // Newest at the low-x end; the rest scroll one unit along.
  const float x0 = static_cast<float>(-maxPoints / 2);
  // With 100 points the new sample takes x = -50, the oldest, at 49, is dropped, and the others
  // move up by one.
  points.insert(points.begin(), Vector3(x0, y, 0.0f));
  if (static_cast<int>(points.size()) > maxPoints) points.pop_back();
  for (size_t i = 1; i < points.size(); ++i) points[i].x += 1.0f;
  UpdateLineRendererPoints();
}

void HeartRateMonitor::StartLoop(const std::shared_ptr<const AudioClip>& clip) {
  AudioSourceComponent* component = audioSource.Get();
  if (!component) return;
  AudioSource& source = component->Source();
  source.SetClip(clip);
  source.SetLoop(true);
  source.Play();
}

void HeartRateMonitor::StopLoop() {
  AudioSourceComponent* component = audioSource.Get();
  if (!component) return;
  component->Source().SetLoop(false);
  component->Source().Stop();
}

}  // namespace sv
