#pragma once
// The player on foot. Its object's position is the eye point and its rotation the view (yaw and pitch).
// Each physics step, while the object is active (walking), it walks by the movement input with a soft
// follow, keeps the eyes 1.5 m over the ground found below, stops 1 m short of obstacles, bobs the head,
// holds the carried stretcher level and, while the stretcher is jammed, holds its place until the player
// backs off or steers away. It also plays the first-person treatment animations, which call
// PauseAnimatingForQTE and AnimationComplete from their keys.
//
// The game flow owns the switch between driving and walking: it asks CanSpawnAtPosition at the vehicle's
// exit point, places the walker with SetSpawnPosition, activates the object while walking and clears
// BlockMovement on every switch.

#include <cstdint>
#include <string>

#include "platform/anim/AnimationOperations.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "player/OnFootInput.h"

namespace sv {

class Animator;
class InteriorController;
class Rigidbody;

class PlayerHandler : public Behaviour, public AnimationEventReceiver {
 public:
  /// Metres from the ground to the eyes.
  static constexpr float EyeHeight = 1.5f;
  /// The soft follow covers this share of the way to the target per second (7: about 7 m/s at full input).
  static constexpr float FollowRate = 7.0f;
  /// Share of the look input applied per second of physics steps.
  static constexpr float LookRate = 13.0f;
  /// Radius of the space that must be free to get out of a vehicle, metres.
  static constexpr float SpawnClearance = 1.0f;

  /// Starts with the game's layers: ground "Default", "Road", "Buildings", "Interior", "Terrain";
  /// obstacles those but the ground, plus the vehicles, props and pedestrians; getting out is blocked by
  /// the obstacles except the player's own vehicle.
  PlayerHandler();

  /// Head point: the walking camera copies its world pose; walking sounds play there; the traffic follows
  /// it while walking (scene).
  Ref<Transform> CameraTransform;
  /// The first-person treatment animations; disabled except while one plays (scene).
  Ref<sv::Animator> Animator;
  /// The player's body, kept upright under the eyes (mission triggers detect it) (scene).
  Ref<Rigidbody> SelfRigidbody;
  /// The interior the player is inside, or empty.
  Ref<InteriorController> interior;
  /// Head-bob phase, −0.5..1.
  float HeadbobVal = 0.0f;
  /// The bob is rising.
  bool HeadbobRise = true;
  /// Layer masks: ground for the height ray; obstacles that stop walking; what blocks getting out.
  uint32_t GroundLayers = 0;
  uint32_t ObstacleLayers = 0;
  uint32_t ExitVehicleObstacleLayers = 0;
  /// The carried stretcher and a detection collider, children of the player held level (scene; may be empty).
  Ref<Transform> Stretcher;
  Ref<Transform> DetCollider;
  /// The carried stretcher is jammed (set and cleared by the stretcher; cleared on every vehicle-mode
  /// change).
  bool BlockMovement = false;
  /// Movement input at the moment the jam began (Forward, Sideways).
  float VerticalInputOnBlock = 0.0f;
  float HorizontalInputOnBlock = 0.0f;
  /// Look input applied at the last physics step (yaw, pitch).
  Vector2 lastDrag;
  /// Look input at the moment the jam began.
  Vector2 blockedDrag;
  /// Eye height used when no ground is found below, metres (world y).
  float LastYPos = 0.0f;
  /// Where the player is held while jammed; zero when not held.
  Vector3 adjustedPosForBlock;
  /// Counter-bob of the stretcher while jammed, so it stays still against the bob (world, metres).
  Vector3 HeadbobStretcher;
  /// Magnitude of the movement input at the last physics step, 0..√2.
  float Speed = 0.0f;
  /// Look input gathered since the last physics step, degrees (x = yaw, y = pitch).
  Vector2 WantedRotation;
  /// The look sensitivity of the settings, 10..100; the game flow keeps it current.
  float RotationSensitivity = 50.0f;

  /// The movement for the coming physics steps; it holds until replaced.
  void SetInput(const OnFootInput& value) { input = value; }
  const OnFootInput& CurrentInput() const { return input; }

  /// True when no collider of ExitVehicleObstacleLayers (triggers aside) overlaps a sphere of
  /// SpawnClearance around `position`. Any time.
  bool CanSpawnAtPosition(Vector3 position) const;
  /// Puts the eyes at `position` (world) looking along `forward` (its pitch kept, no roll).
  void SetSpawnPosition(Vector3 position, Vector3 forward);
  Vector3 GetPosition() const;
  Quaternion GetRotation() const;
  /// World pose of CameraTransform (the player's own without one).
  Vector3 GetCameraPosition() const;
  Quaternion GetCameraRotation() const;
  float GetSpeed() const { return Speed; }
  /// Adds a look drag: WantedRotation −= (drag.x, drag.y × 0.5) × RotationSensitivity ÷ 28. Positive x
  /// turns right, positive y looks up. Any time; consumed by the next physics step.
  void SetWantedRotationPlayer(Vector2 drag);

  /// Fires that trigger on Animator and enables it. A trigger the animations lack is logged and changes
  /// nothing, so the tools never stay locked behind an animation that cannot play.
  void TriggerAnimation(const std::string& trigger);
  /// Disables Animator (the last key of a treatment animation; the treatment's emergency close).
  void AnimationComplete();
  /// Freezes Animator and starts the named mini-game; its completion resumes the animation.
  void PauseAnimatingForQTE(const std::string& qteName);
  void ResumeAnimating();
  /// A treatment animation is playing: tool changes wait for it.
  bool AnimatorEnabled() const;

  /// Layer of what the last height ray stood on, or −1 when it found nothing (footsteps read it).
  int GroundLayer() const { return groundLayer; }

  void AddAnimationOperations(AnimationOperations& operations) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;

 private:
  void Move(float sideways, float forward, float dt);
  Vector3 HoldWhileJammed(Vector3 position, Vector3 target);
  void Bob(float magnitude, float dt);
  void Look(Vector2 wanted, float dt);
  bool LookRefusedByJam(float yaw) const;
  void LevelCarriedThings();
  void KeepBodyUpright();

  OnFootInput input;
  int groundLayer = -1;
};

}  // namespace sv
