#pragma once
// The one main 3D camera: its mode (menu, cutscene, driving, walking) and, while driving, one of five
// angles — a smoothed chase behind the direction of travel, the driver's eye, a side view, a far view and
// a slow cinematic chase. It blends in the player's orbit, zoom and height, adapts to slopes, follows the
// vehicle's nose while the tyres skid and just after a level starts, rides through the wrap-around
// teleport without a swing, shows the underwater overlay and hands the camera to the walking player.

#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/EventSubscriptions.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace sv {

class Camera;
class Rigidbody;
class WaterDetectionHandler;
struct VehicleData;

class CameraManager : public Behaviour {
 public:
  enum class CameraMode : int { Menu = 0, Cutscene = 1, IngameDriving = 2, IngameWalking = 3 };

  /// The preference key that holds CameraAngle.
  static constexpr std::string_view CameraAngleKey = "CameraAngle";
  static constexpr int32_t AngleCount = 5;
  /// The toast shown when the player picks an angle, by angle.
  static std::string_view AngleToast(int32_t angle);

  /// The first manager created; a later one leaves it in place. Cleared when that one is destroyed.
  static CameraManager* Instance;

  /// The 3D camera that is moved (scene; set before the object is activated, else Camera::Main() then).
  Ref<Camera> MainCamera;
  /// Found on MainCamera's object when the manager is created; may stay empty.
  Ref<WaterDetectionHandler> MainCameraWaterDetectionHandler;
  /// Shown while the camera is in water (scene).
  Ref<GameObject> UnderwaterUIOverlay;
  /// The sky object SetSkyboxScale scales (scene).
  Ref<Transform> SkyboxTransform;
  /// The walking player's head; the walking camera copies its world pose every frame (the on-foot player
  /// provides it).
  Ref<Transform> PlayerCameraTransform;

  /// Current angle, 0 to 4 (kept under CameraAngleKey). Callers set it before SetCameraAngle.
  int32_t CameraAngle = 0;
  CameraMode CurrentCameraMode = CameraMode::Menu;
  /// Target position plus offset at the previous chase step (world, metres).
  Vector3 LastPosition;
  /// Smoothed horizontal velocity of the target (m/s).
  Vector3 LastVelocity;
  /// Heading of LastVelocity, degrees (0 = +z, 90 = +x).
  float LastTargetAngle = 0.0f;
  bool UnderwaterEffectActive = false;
  /// Full vertical field of view, degrees.
  float ActiveFOVFull = 60.0f;
  /// Field of view halfway between 60 and ActiveFOVFull.
  bool IsHalfFOVMode = false;
  /// The body the driving camera follows.
  Ref<Rigidbody> ActiveFollowTarget;
  /// Player zoom added to the chase distance, metres, -2 to 20.
  float ManualZoomChange = 0.0f;
  /// Player height added to the chase height, metres, -2 to 5.
  float ManualHeightChange = 0.0f;
  /// Player orbit added to the heading while ManualControlTimer runs, degrees.
  float ManualAngleChange = 0.0f;
  /// Seconds a manual orbit stays before the camera swings back.
  float WaitTimeForAutoControl = 5.0f;
  /// Remaining manual-orbit seconds, counted down in unscaled time.
  float ManualControlTimer = 0.0f;
  /// Direction used instead of the measured velocity (world; only x and z matter).
  Vector3 VelocityOverride;
  bool UseVelocityOverride = false;
  /// A wrap-around teleport has just moved the camera.
  bool HasBeenTeleported = false;
  /// Slope adaptation, -1 (uphill: lower and tilted up) to 0.3 (downhill: higher and tilted down).
  float LookChangePercent = 0.0f;
  /// The override was set by skidding.
  bool VeloFromTireSkid = false;
  /// Smoothed chase height of angle 0, metres.
  float LastWantedHeightAdjustment = 0.0f;
  /// Smoothed chase distance of angle 0, metres.
  float LastFPDistance = 0.0f;
  bool HasCameraAngleBeenChangedThisSession = false;
  /// In-game seconds since the last camera-usage analytics event.
  float TimeSinceLastCameraAnalyticsLog = 0.0f;

  /// Stores the mode and resets the clip plane and field of view. Menu resumes the menu music; the two
  /// in-game modes pause it.
  void SetCameraMode(CameraMode RequestedMode);
  /// Applies CameraAngle (an angle outside 0..4 becomes 0): in driving mode its clip plane, field of view
  /// and chase start values, and with `IsUserSet` its toast; in every mode it writes the key.
  /// `AngleID` is not read (callers set CameraAngle first).
  void SetCameraAngle(int32_t AngleID, bool IsUserSet);
  /// The next angle, with its toast.
  void NextCameraAngle();
  /// Places the camera straight behind a freshly spawned vehicle and keeps it behind the vehicle's nose
  /// for one frame plus 2 s of game time. Call after the vehicle is placed and ActiveFollowTarget is set.
  void SetInitialCamera(Transform* VehicleTransform);
  void EnableOverrideVelocity(Vector3 WantedVelocity, bool TireSkid);
  /// Ends the override, except that a skid release leaves an override that was not set by skidding.
  void DisableOverrideVelocity(bool TireSkid);
  /// The world moved by `Movement` metres under the camera: follows it without a swing.
  void SeamlessTeleport(Vector3 Movement);
  /// Orbit input (drag or stick); scaled by the frame time. Restarts the manual timer.
  void MoveAngleDelta(float Delta);
  /// Zoom input (pinch or wheel); scaled by the frame time and clamped. Restarts the manual timer.
  void MoveZoomDelta(float Delta);
  /// Height input (drag or stick); scaled by the frame time and clamped. Restarts the manual timer.
  void MoveHeightDelta(float Delta);
  /// Drops the orbit; with `UserControlled` also zoom and height.
  void ResetManualCameraMovement(bool UserControlled);
  void SetFollowTarget(Rigidbody* Target);
  /// Degrees.
  void SetCameraFOV(float Amount);
  void UpdateFOV(bool UseHalfed);
  /// Metres.
  void SetCameraFarViewDistance(float WantedDistance);
  void SetSkyboxScale(Vector3 WantedScale);
  void SetUnderwaterEffects(bool Active);

  /// The chase step (also run once by SetInitialCamera): moves `camera` after `target` plus `offset`;
  /// `blend` 1 snaps the rotation, smaller follows slowly. Nothing without a target.
  void UpdateIngameCam(Camera* camera, Rigidbody* target, Vector3 offset, float blend, bool smoothing);

  /// After all per-frame updates.
  int ExecutionOrder() const override { return 1000; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Routine ClearInitialOverride();
  // The vehicle manager's events.
  void FollowSpawnedVehicle(VehicleData& vehicle);
  void FollowSkid(Vector3 forward);
  void EndSkid();
  /// The active vehicle of the vehicle manager, or null.
  static VehicleData* ActiveVehicle();
  void FollowDriverEye(float deltaTime);
  /// Where the chase wants the camera across the ground (y is left 0): behind `targetPosition` along
  /// `heading` (degrees) by `distance`, or beside `sideAnchor` for the side view.
  /// `wanted` pulled in towards `lookAt` in front of the first solid surface between them.
  Vector3 KeepOutOfSolids(Vector3 lookAt, Vector3 wanted) const;
  Vector3 DesiredGroundPosition(Vector3 targetPosition, float heading, float distance,
                                const Transform& sideAnchor) const;
  void AdaptToSlope(Quaternion bodyRotation, float heading, float dt);

  float smoothDeltaTime = 0.02f;  // a smoothed frame time, seconds
  EventSubscriptions subscriptions;
};

}  // namespace sv
