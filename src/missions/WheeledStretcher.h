#pragma once
// The wheeled stretcher the player pushes on foot: the object of the stretcher tool. It carries one
// hidden patient figure per person index and shows the one being wheeled; its castors rumble as loud
// as the player walks.
//
// The job steps load and unload it (ShowHumanById, HideHumans) and tell the game flow what became of
// it through its events, which the flow answers: when the patient has gone into the ambulance it puts
// the player back at the wheel, and when the stretcher is put away it empties the player's hands.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class AudioSourceComponent;
class InjuredNPC;
class PlayerHandler;
class Transform;

class WheeledStretcher : public Behaviour {
 public:
  /// The first stretcher created (set on construction, since the tool's object may never have been
  /// shown when a job first empties it); cleared when it is destroyed.
  static WheeledStretcher* Instance;

  WheeledStretcher();
  ~WheeledStretcher() override;

  /// Share of the difference to the walking speed the rolling sound keeps each frame.
  static constexpr float VolumeSmoothing = 0.3f;

  /// One lying figure per person index, all hidden until a patient is loaded (scene).
  std::vector<Ref<InjuredNPC>> _humans;
  /// The rolling wheels, a looping source on the stretcher (scene; may be empty).
  Ref<AudioSourceComponent> trolleyAudio;
  /// A patient lies on the stretcher.
  bool isHumanActiveOnStretcher = false;
  /// The middle of the bed (scene; may be empty): where the stretcher is said to be when it is kept
  /// away from fire, since the bed runs well ahead of the player pushing it.
  Ref<Transform> bed;

  /// World position of `bed`, or of the stretcher's own object without one.
  Vector3 BedPosition() const;

  /// Raised by LoadIntoAmbulance, after the stretcher was emptied: the patient is inside the vehicle.
  Event<> LoadedIntoAmbulance;
  /// Raised by StowAway, after the stretcher was emptied: the job that used it is over.
  Event<> StowedAway;

  /// Shows the figure whose injuredPersonIndex is `id` (lying still: "Laying") and hides every other.
  void ShowHumanById(int id);
  /// Hides every figure: the stretcher is empty.
  void HideHumans();
  /// Empties the stretcher into the ambulance and raises LoadedIntoAmbulance.
  void LoadIntoAmbulance();
  /// Empties the stretcher and raises StowedAway.
  void StowAway();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  /// The player pushing it: the nearest PlayerHandler above it.
  PlayerHandler* Pusher() const;
};

}  // namespace sv
