#pragma once
// Builds the heart-rate monitor's interface under a given parent (the job interface): a hidden
// container with a backdrop, the trace (a UILine with the HeartRateMonitor and its sound source), the
// BPM number, the alarm light and the mute button. Centred on the parent's origin.

namespace sv {

class AudioMixer;
class GameObject;
class HeartRateMonitor;
class SoundSynth;
class UILabel;
class UISprite;

struct HeartRateMonitorPanel {
  /// Show while a job runs, hide otherwise; each showing restarts the monitor.
  GameObject* container = nullptr;
  HeartRateMonitor* monitor = nullptr;
  /// The number beside the trace; the countdown writes monitor->BpmLabelText() into it.
  UILabel* bpmLabel = nullptr;
  /// The alarm light, hidden; the countdown shows it at health 0.35 and below.
  GameObject* alarm = nullptr;
  /// The mute button (monitor->ingameHeartrateSoundIcon); interactive, the flow gives it its action.
  UISprite* muteButton = nullptr;

  /// The monitor's sounds come from `synth`; they play through `mixer` (null: the default mixer).
  static HeartRateMonitorPanel Build(GameObject& parent, SoundSynth& synth, AudioMixer* mixer);
};

}  // namespace sv
