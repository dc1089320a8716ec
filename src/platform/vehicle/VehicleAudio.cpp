/*
 * Turns the vehicle's motion and contacts into sound. Collision callbacks keep the fastest slide
 * since the last frame and sound hard knocks at once. Update takes and clears that slide speed,
 * reads speed, revs, throttle and skid from the controller, and sets pitch and volume on four
 * loops that play continuously, even at zero volume. While muted it pauses the loops and any
 * playing siren instead, marking those sirens so that unmuting resumes only them. Without a
 * controller the loops fall back to standstill values.
 */
#include "platform/vehicle/VehicleAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/VehicleController.h"

namespace sv {

VehicleAudio::VehicleAudio() {
  for (AudioSource* s : {&engine, &wind, &tyre, &drag}) {
    s->SetLoop(true);
    s->SetSpatial(true);
    s->SetDistanceRange(3.0f, 200.0f);
  }
  impact.SetSpatial(true);
  impact.SetDistanceRange(3.0f, 200.0f);
  // A door's thud taken well down in pitch reads as a body hitting something hard.
  impact.SetPitch(0.55f);
}

VehicleAudio::~VehicleAudio() = default;

void VehicleAudio::SetClips(std::shared_ptr<const AudioClip> engineClip,
                            std::shared_ptr<const AudioClip> windClip,
                            std::shared_ptr<const AudioClip> tyreClip,
                            std::shared_ptr<const AudioClip> dragClip) {
  engine.SetClip(std::move(engineClip));
  wind.SetClip(std::move(windClip));
  tyre.SetClip(std::move(tyreClip));
  drag.SetClip(std::move(dragClip));
}

void VehicleAudio::SetSirenSources(AudioSourceComponent* stingerSource, AudioSourceComponent* wailSource,
                                   AudioSourceComponent* yelpSource) {
  sirens[0] = stingerSource;
  sirens[1] = wailSource;
  sirens[2] = yelpSource;
  // The marks belong to slots, not sources, so a mark left from an old siren must not resume the
  // new one in its place.
  for (bool& p : pausedByMute) p = false;
}

AudioSource* VehicleAudio::StingerSource() const {
  AudioSourceComponent* c = sirens[0].Get();
  return c ? &c->Source() : nullptr;
}
AudioSource* VehicleAudio::WailSource() const {
  AudioSourceComponent* c = sirens[1].Get();
  return c ? &c->Source() : nullptr;
}
AudioSource* VehicleAudio::YelpSource() const {
  AudioSourceComponent* c = sirens[2].Get();
  return c ? &c->Source() : nullptr;
}

void VehicleAudio::Awake() { controller = GetGameObject().GetComponent<VehicleController>(); }

// Runs every unmuted frame but makes a clip only for an empty source. The tyre clip has to be
// settled before the drag loop borrows it.
void VehicleAudio::EnsureClips() {
  if (!engine.Clip()) engine.SetClip(SoundSynth::Make("EngineLoop"));
  if (!wind.Clip()) wind.SetClip(SoundSynth::Make("WindLoop"));
  if (!tyre.Clip()) tyre.SetClip(SoundSynth::Make("TyreSkidLoop"));
  // The body dragging along a wall is the skid's hiss taken down in pitch.
  if (!drag.Clip()) drag.SetClip(tyre.Clip());
}

void VehicleAudio::OnDisable() {
  for (AudioSource* s : {&engine, &wind, &tyre, &drag, &impact}) s->Stop();
  for (bool& p : pausedByMute) p = false;
}

// Removing the part of the velocity along the normal leaves the sliding speed, so a square hit
// adds nothing. The maximum is kept because several contacts may report between two frames.
void VehicleAudio::NoteScrape(const Collision& collision) {
  if (collision.contacts.empty()) return;
  const Vector3 normal = collision.contacts[0].normal;
  const Vector3 sliding = Vector3::ProjectOnPlane(collision.relativeVelocity, normal);
  scrapeSpeed = std::max(scrapeSpeed, sliding.Magnitude());
}

void VehicleAudio::OnCollisionEnter(const Collision& collision) {
  NoteScrape(collision);
  if (collision.contacts.empty() || muted) return;
  const float into = Vector3::Dot(collision.relativeVelocity, collision.contacts[0].normal);
  // A separating or glancing contact gives a negative or small value and ends here.
  if (into < settings.ImpactMinSpeed) return;
  if (!impact.Clip()) impact.SetClip(SoundSynth::Make("CloseDoor"));
  // The floor avoids dividing by zero when both impact speeds are set equal.
  const float span = std::max(settings.ImpactFullSpeed - settings.ImpactMinSpeed, 0.01f);
  impact.SetPosition(GetTransform().Position());
  // With the default settings a 7 m/s knock is halfway from 2 to 12, giving 0.35 + 0.65 * 0.5 =
  // 0.675.
  impact.SetVolume(0.35f + 0.65f * std::clamp((into - settings.ImpactMinSpeed) / span, 0.0f, 1.0f));
  impact.Play();
  ++impactsSounded;
}
void VehicleAudio::OnCollisionStay(const Collision& collision) { NoteScrape(collision); }

// Called every frame, so it starts a source only when it is neither paused nor playing; an
// unconditional Play could restart the loop each time.
void VehicleAudio::Hold(AudioSource& source, float pitch, float volume) {
  source.SetPitch(pitch);
  source.SetVolume(volume);
  if (source.IsPaused())
    source.UnPause();
  else if (!source.IsPlaying())
    source.Play();
}

// Repeated on every muted frame, which also catches a siren started during the mute. Marks are
// only set here, so a siren paused on an earlier frame keeps its mark.
void VehicleAudio::Silence() {
  for (AudioSource* s : {&engine, &wind, &tyre, &drag})
    if (s->IsPlaying()) s->Pause();
  // Sirens are the game's to start and stop; the mute only holds the ones it finds playing.
  for (int i = 0; i < 3; ++i) {
    AudioSourceComponent* c = sirens[i].Get();
    if (c && c->Source().IsPlaying()) {
      c->Source().Pause();
      pausedByMute[i] = true;
    }
  }
}

void VehicleAudio::Update() {
  const float dt = Time::DeltaTime();
  const float scraped = scrapeSpeed;
  // Cleared before the mute check, so scraping heard by nobody during a mute does not sound when
  // it lifts.
  scrapeSpeed = 0.0f;
  if (muted) {
    Silence();
    return;
  }
  for (int i = 0; i < 3; ++i) {
    AudioSourceComponent* c = sirens[i].Get();
    // A siren that was stopped during the mute is no longer paused and stays stopped.
    if (pausedByMute[i] && c && c->Source().IsPaused()) c->Source().UnPause();
    pausedByMute[i] = false;
  }

  const VehicleController* c = controller.Get();
  const float speed = c ? std::fabs(c->ForwardSpeed()) : 0.0f;
  const float revs = c ? c->EngineRevs() : 0.0f;
  const float throttle = c ? std::fabs(c->Throttle()) : 0.0f;
  const float skid = c ? c->MaxSkidAmount() : 0.0f;
  const float windFraction =
      settings.WindFullSpeed > 0.0f ? std::clamp(speed / settings.WindFullSpeed, 0.0f, 1.0f) : 0.0f;
  // The drag sound eases in and out so one-step contacts do not click.
  const float dragTarget =
      settings.DragFullSpeed > 0.0f ? std::clamp(scraped / settings.DragFullSpeed, 0.0f, 1.0f) : 0.0f;
  // Rises by at most 8 per second and falls by at most 4, so full level takes 0.125 s to reach and
  // 0.25 s to fade.
  dragLevel += std::clamp(dragTarget - dragLevel, -4.0f * dt, 8.0f * dt);

  const Vector3 position = GetTransform().Position();
  EnsureClips();
  for (AudioSource* s : {&engine, &wind, &tyre, &drag}) s->SetPosition(position);
  Hold(engine, Mathf::Lerp(settings.EngineIdlePitch, settings.EngineMaxPitch, revs),
       Mathf::Lerp(settings.EngineIdleVolume, settings.EngineMaxVolume, std::max(throttle, revs)));
  // Squaring keeps wind faint at low speed: at half of WindFullSpeed it has a quarter of its
  // maximum volume.
  Hold(wind, 0.8f + 0.6f * windFraction, settings.WindMaxVolume * windFraction * windFraction);
  // Skid up to 0.1 is silent and 0.7 is already full volume; 0.4 gives half.
  Hold(tyre, 0.9f + 0.2f * windFraction,
       settings.TyreMaxVolume * std::clamp((skid - 0.1f) / 0.6f, 0.0f, 1.0f));
  Hold(drag, 0.5f + 0.3f * dragLevel, settings.DragMaxVolume * dragLevel);
}

}  // namespace sv
