/*
 * Assembles the monitor's widgets and hands back pointers to the parts that others drive. The
 * container is switched off before anything is added, so the monitor's Awake and OnEnable wait
 * until it is first shown, by which time its line, sound source, clips, gradient and mute icon are
 * in place. The monitor itself drives the trace, the sounds and the mute icon, while the number
 * and the alarm light are left to the caller.
 */
#include "medical/HeartRateMonitorPanel.h"

#include "medical/HeartRateMonitor.h"
#include "medical/MedicalAtlas.h"
#include "medical/UIParts.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UILine.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace sv {
namespace {

// Green while the patient is well, through yellow to red as the time runs out (over 1 - health).
ColorGradient MonitorGradient() {
  // The keys run over lost health: yellow at 0.45 is health 0.55, and full red at 0.65 is health
  // 0.35, the level at which the emergency loop starts.
  return ColorGradient({{0.0f, Color(0.25f, 1.0f, 0.4f)},
                        {0.45f, Color(1.0f, 0.85f, 0.2f)},
                        {0.65f, Color(1.0f, 0.25f, 0.2f)},
                        {1.0f, Color(0.9f, 0.1f, 0.1f)}});
}

}  // namespace

HeartRateMonitorPanel HeartRateMonitorPanel::Build(GameObject& parent, SoundSynth& synth, AudioMixer* mixer) {
  Scene& scene = parent.GetScene();
  // Done before any sprite is made, since the widgets below name pictures from this atlas. With no
  // UIRoot above the parent, the step is skipped.
  if (UIRoot* root = parent.GetComponentInParent<UIRoot>()) MedicalAtlas::Install(*root, scene);
  HeartRateMonitorPanel view;
  view.container = scene.CreateGameObject("HeartRateMonitor", &parent.GetTransform());
  view.container->SetActive(false);
  auto* panel = view.container->AddComponent<UIPanel>();
  panel->SetSize(320, 110);
  UIParts::Sprite(*view.container, "Backdrop", "Panel", {0, 0}, {320, 110}, Color(0.03f, 0.06f, 0.05f, 0.85f),
                  0)
      ->SetType(UISprite::Type::Sliced);

  // The trace: 100 samples one unit apart and spikes of up to 5 units, stretched over 210 x 84 units.
  GameObject* trace = UIParts::Empty(*view.container, "Trace", {-45, 0});
  // Centred at x = -45, the 210 units reach from -150 to 60, which leaves the right of the
  // backdrop to the number, light and button.
  trace->GetTransform().SetLocalScale({2.1f, 8.4f, 1.0f});
  auto* line = trace->AddComponent<UILine>();
  line->SetSize(100, 10);
  line->SetLineWidth(3.0f);
  line->SetDepth(1);
  auto* source = trace->AddComponent<AudioSourceComponent>();
  source->Source().SetMixerGroup(mixer);
  // Added after the line and the sound source because its Awake looks both up on this same object.
  view.monitor = trace->AddComponent<HeartRateMonitor>();
  view.monitor->gradient = MonitorGradient();
  view.monitor->singleBeatAudioClip = synth.GetClip("HeartMonitorBeep");
  view.monitor->lowHpEmergencyAudioClip = synth.GetClip("HeartMonitorEmergency");
  view.monitor->flatlineAudioClip = synth.GetClip("HeartMonitorFlatline");

  view.bpmLabel = UIParts::Label(*view.container, "Bpm", "", {105, 16}, {90, 54}, 30, Color::white());
  view.bpmLabel->SetDepth(1);
  UISprite* alarm =
      UIParts::Sprite(*view.container, "Alarm", "Circle", {140, 40}, {16, 16}, Color(1, 0.2f, 0.2f), 2);
  view.alarm = &alarm->GetGameObject();
  view.alarm->SetActive(false);
  view.muteButton =
      UIParts::Sprite(*view.container, "MuteButton", "audio", {130, -35}, {36, 36}, Color::white(), 2);
  view.muteButton->SetInteractive(true);
  // Lets UpdateSoundState set the button's sprite and visibility from the settings at each
  // showing.
  view.monitor->ingameHeartrateSoundIcon = view.muteButton;
  return view;
}

}  // namespace sv
