/*
 * Runs one counter per light and derives the light's on or off state from it in each update while
 * the siren is active.
 */
#include "vehicles/SirenHandler.h"

#include "platform/core/Time.h"

namespace sv {

void SirenHandler::Awake() { SirenCounters.assign(SirenLights.size(), 0.0f); }

void SirenHandler::SetSirenState(bool Active) {
  SirenActive = Active;
  if (!Active) AllLightsOff();
}

void SirenHandler::CounterReset() {
  SirenCounters.assign(SirenLights.size(), 0.0f);
  AllLightsOff();
}

void SirenHandler::AllLightsOff() {
  for (const Ref<Behaviour>& light : SirenLights)
    if (Behaviour* b = light.Get()) b->SetEnabled(false);
}

void SirenHandler::Update() {
  if (!SirenActive) return;
  // Lights may be added after creation; new ones start at 0 and the others keep their phase.
  if (SirenCounters.size() < SirenLights.size()) SirenCounters.resize(SirenLights.size(), 0.0f);
  const float dt = Time::DeltaTime();
  for (size_t i = 0; i < SirenLights.size(); ++i) {
    const float start = Timing(SirenTimingsStart, i);
    const float end = Timing(SirenTimingsEnd, i);
    const float wait = Timing(SirenTimingsWait, i);
    float& counter = SirenCounters[i];
    if (counter < start + end + wait)
      counter += dt;
    else
      counter = 0.0f;
    // `end` is a duration, not a time: start 0.1, end 0.2 and wait 0.3 light it from 0.1 to 0.3 of
    // a 0.6 s period.
    const bool on = start <= counter && counter <= start + end;
    Behaviour* light = SirenLights[i].Get();
    if (light && light->Enabled() != on) light->SetEnabled(on);
  }
}

}  // namespace sv
