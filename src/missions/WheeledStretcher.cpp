/*
 * Keeps the wheeled stretcher's state while a job uses it: which patient figure shows, whether one
 * lies on it, and how loud its wheels roll. Loading and stowing both empty the stretcher through
 * HideHumans and then raise their own event, so a listener already finds it empty. Independently
 * of that, Update follows the walking speed of the player found above it and eases the sound
 * towards it.
 */
#include "missions/WheeledStretcher.h"

#include "missions/InjuredNPC.h"
#include "people/PeopleLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "player/PlayerHandler.h"

namespace sv {

WheeledStretcher* WheeledStretcher::Instance = nullptr;

WheeledStretcher::WheeledStretcher() {
  if (!Instance) Instance = this;
}

WheeledStretcher::~WheeledStretcher() {
  // A second stretcher never took the pointer over, so its end must not clear the first one's.
  if (Instance == this) Instance = nullptr;
}

Vector3 WheeledStretcher::BedPosition() const {
  const Transform* middle = bed.Get();
  return middle ? middle->Position() : GetTransform().Position();
}

void WheeledStretcher::ShowHumanById(int id) {
  for (const Ref<InjuredNPC>& entry : _humans) {
    InjuredNPC* human = entry.Get();
    if (!human) continue;
    // Figures are matched by their own index, not by their place in the list, which may have gaps.
    if (human->injuredPersonIndex != id) {
      human->GetGameObject().SetActive(false);
      continue;
    }
    human->GetGameObject().SetActive(true);
    if (Animator* figure = human->animator.Get()) figure->SetBool(PeopleNames::Laying, true);
    isHumanActiveOnStretcher = true;
  }
}

void WheeledStretcher::HideHumans() {
  for (const Ref<InjuredNPC>& entry : _humans)
    if (InjuredNPC* human = entry.Get()) human->GetGameObject().SetActive(false);
  isHumanActiveOnStretcher = false;
}

void WheeledStretcher::LoadIntoAmbulance() {
  HideHumans();
  LoadedIntoAmbulance.Invoke();
}

void WheeledStretcher::StowAway() {
  HideHumans();
  StowedAway.Invoke();
}

void WheeledStretcher::OnEnable() {
  // Taken in hand: the castors start silent and follow the walking from there.
  if (AudioSourceComponent* audio = trolleyAudio.Get()) audio->Source().SetVolume(0.0f);
}

void WheeledStretcher::Update() {
  AudioSourceComponent* audio = trolleyAudio.Get();
  if (!audio) return;
  // A source refuses to play while its object is hidden, so the loop is (re)started from here.
  if (!audio->Source().IsPlaying() && audio->IsActiveAndEnabled()) {
    audio->Source().SetLoop(true);
    audio->Source().Play();
  }
  const PlayerHandler* player = Pusher();
  // With nobody pushing, the target is zero and the rumble fades out instead of stopping dead.
  const float speed = player ? player->GetSpeed() : 0.0f;
  const float volume = audio->Source().Volume();
  // From silence at speed 0.5 the volume goes to 0.35 in the first frame and 0.455 in the second.
  audio->Source().SetVolume(speed + (volume - speed) * VolumeSmoothing);
}

PlayerHandler* WheeledStretcher::Pusher() const { return GetGameObject().GetComponentInParent<PlayerHandler>(); }

}  // namespace sv
