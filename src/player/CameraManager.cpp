/*
 * Drives the main camera from a mode and, while driving, from the angle held in CameraAngle. Start
 * subscribes to the vehicle manager's events, which supply the follow target and the skid
 * override; FixedUpdate then places the driving camera and LateUpdate the walking one. The input
 * methods only accumulate manual offsets and restart one shared timer, which Update runs down.
 * SetCameraMode resets the lens, so SetCameraAngle has to come after it for the driver's-eye
 * settings to hold.
 */
#include "player/CameraManager.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "audio/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/services/DeviceServices.h"
#include "screens/IngameMessageManager.h"
#include "screens/ScreenManager.h"
#include "vehicles/TrailerController.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleManager.h"
#include "vehicles/WaterDetectionHandler.h"

namespace sv {

CameraManager* CameraManager::Instance = nullptr;

namespace {
// Indexed by CameraAngle, so the order must match the cases in FixedUpdate, and the length is tied
// to AngleCount.
constexpr std::array<std::string_view, CameraManager::AngleCount> Toasts = {
    "Full View Camera", "1st Person Camera", "Side View Camera", "Far View Camera", "Cinematic Chase Camera"};
constexpr float DefaultNearClip = 0.1f;
constexpr float DriverEyeNearClip = 0.01f;
constexpr float NeutralFOV = 60.0f;
constexpr float AnalyticsInterval = 60.0f;
constexpr const char* InitialOverrideRoutine = "InitialCameraOverride";
}  // namespace

// An angle outside the table gives an empty view instead of an out-of-range read.
std::string_view CameraManager::AngleToast(int32_t angle) {
  if (angle < 0 || angle >= AngleCount) return {};
  return Toasts[static_cast<size_t>(angle)];
}

// ---- lifecycle -------------------------------------------------------------------------------

void CameraManager::Awake() {
  if (!Instance) Instance = this;
  // The camera must be settled before the two steps below: the water detector is looked up on its
  // object, and SetCameraMode writes its clip plane and field of view.
  if (!MainCamera) MainCamera = Camera::Main();
  if (Camera* camera = MainCamera.Get())
    MainCameraWaterDetectionHandler = camera->GetGameObject().GetComponent<WaterDetectionHandler>();
  SetCameraMode(CameraMode::Menu);
}

void CameraManager::OnDestroy() {
  subscriptions.Clear();
  // Only the manager that holds the slot clears it, so destroying a second one leaves the first
  // reachable.
  if (Instance == this) Instance = nullptr;
}

void CameraManager::Start() {
  // The driving camera follows whatever the vehicle manager spawns, and the nose while the tyres skid.
  if (VehicleManager* vehicles = VehicleManager::Instance) {
    subscriptions.Add(*vehicles, vehicles->VehicleSpawned, this, &CameraManager::FollowSpawnedVehicle);
    subscriptions.Add(*vehicles, vehicles->TyresSkidded, this, &CameraManager::FollowSkid);
    subscriptions.Add(*vehicles, vehicles->TyresGripped, this, &CameraManager::EndSkid);
  }
  if (SoundManager* sound = SoundManager::Instance)
    sound->PlaySound(SoundManager::SoundList::MenuMusic, 1.0f, 1.0f, true);
  PrefsStore& prefs = PrefsStore::Current();
  // The key is tested first so that without a stored choice the member keeps the value it already
  // has.
  if (prefs.HasKey(CameraAngleKey)) CameraAngle = prefs.GetInt(CameraAngleKey, 0);
}

void CameraManager::Update() {
  // The chase blends its position by a smoothed frame time, so one long frame does not jerk the camera.
  smoothDeltaTime += (Time::DeltaTime() - smoothDeltaTime) * 0.2f;

  ScreenManager* screens = ScreenManager::Instance;
  // Outside the in-game screens everything below stands still, including the manual-control timer;
  // only the frame-time smoothing above keeps running.
  if (!screens || !screens->IsIngame()) return;

  TimeSinceLastCameraAnalyticsLog += Time::DeltaTime();
  if (TimeSinceLastCameraAnalyticsLog >= AnalyticsInterval) {
    // Restarts from zero instead of subtracting the interval, so the overshoot is dropped and
    // events are at least 60 seconds of game time apart.
    TimeSinceLastCameraAnalyticsLog = 0.0f;
    Analytics::Event("camera_angle_used",
                     {{"angle", std::to_string(CameraAngle)},
                      {"changed_this_session", HasCameraAngleBeenChangedThisSession ? "true" : "false"}});
  }

  // The driver's eye is followed here as well as in FixedUpdate, so this view also moves on frames
  // that have no physics step.
  if (CurrentCameraMode == CameraMode::IngameDriving && CameraAngle == 1) FollowDriverEye(Time::DeltaTime());

  const WaterDetectionHandler* water = MainCameraWaterDetectionHandler.Get();
  // A camera without a detector counts as dry, which also switches off an overlay left on.
  SetUnderwaterEffects(water && water->IsInWater());

  // Unscaled: a slowed-down game must not keep the player's orbit longer.
  if (ManualControlTimer > 0.0f) {
    ManualControlTimer -= Time::UnscaledDeltaTime();
    // Expiry drops only the orbit; zoom and height stay as the player set them. With 0.01 s left
    // and a 0.016 s frame the timer would reach -0.006, so it is put back to exactly 0.
    if (ManualControlTimer <= 0.0f) {
      ManualControlTimer = 0.0f;
      ManualAngleChange = 0.0f;
    }
  }
}

void CameraManager::FixedUpdate() {
  if (CurrentCameraMode != CameraMode::IngameDriving) return;
  switch (CameraAngle) {
    case 1: FollowDriverEye(Time::DeltaTime()); break;
    case 0:
    case 2:
    case 3:
      // The three fixed-blend angles aim 1.5 m above the body and snap the rotation with blend 1,
      // while the cinematic angle passes the small step time as its blend and so turns slowly.
      UpdateIngameCam(MainCamera.Get(), ActiveFollowTarget.Get(), {0.0f, 1.5f, 0.0f}, 1.0f, true);
      break;
    case 4: UpdateIngameCam(MainCamera.Get(), ActiveFollowTarget.Get(), {}, Time::DeltaTime(), true); break;
    default: break;  // an unnormalised stored angle: left alone until the next SetCameraAngle
  }
}

void CameraManager::LateUpdate() {
  if (CurrentCameraMode != CameraMode::IngameWalking) return;
  Camera* camera = MainCamera.Get();
  const Transform* head = PlayerCameraTransform.Get();
  if (!camera || !head) return;
  camera->GetTransform().SetPositionAndRotation(head->Position(), head->Rotation());
}

// ---- modes and angles ------------------------------------------------------------------------

void CameraManager::SetCameraMode(CameraMode RequestedMode) {
  CurrentCameraMode = RequestedMode;
  if (Camera* camera = MainCamera.Get()) camera->SetNearClipPlane(DefaultNearClip);
  // Clears the half flag first, because SetCameraFOV reapplies whatever flag is set. Together the
  // two calls leave a full field of view of 60 degrees.
  UpdateFOV(false);
  SetCameraFOV(NeutralFOV);
  SoundManager* sound = SoundManager::Instance;
  if (!sound) return;
  switch (RequestedMode) {
    case CameraMode::Menu: sound->UnPauseSound(SoundManager::SoundList::MenuMusic); break;
    case CameraMode::IngameDriving:
    case CameraMode::IngameWalking: sound->PauseSound(SoundManager::SoundList::MenuMusic); break;
    // A cutscene leaves the music as the previous mode had it.
    case CameraMode::Cutscene: break;
  }
}

void CameraManager::SetCameraAngle(int32_t AngleID, bool IsUserSet) {
  static_cast<void>(AngleID);
  // Compared as unsigned so a negative stored value is caught too.
  if (static_cast<uint32_t>(CameraAngle) >= static_cast<uint32_t>(AngleCount)) CameraAngle = 0;

  const VehicleData* vehicle = ActiveVehicle();
  const TrailerController* trailer = vehicle ? vehicle->TrailerControl.Get() : nullptr;
  // A broken trailer counts as none, so the chase then starts from the shorter distance and
  // height.
  const bool towing = trailer && !trailer->IsTrailerBroken();

  if (CurrentCameraMode == CameraMode::IngameDriving) {
    if (Camera* camera = MainCamera.Get())
      camera->SetNearClipPlane(CameraAngle == 1 ? DriverEyeNearClip : DefaultNearClip);
    UpdateFOV(CameraAngle == 1);
    if (CameraAngle == 0) {
      // Start wide and glide in, more so with a trailer behind.
      LastWantedHeightAdjustment = towing ? 11.0f : 5.0f;
      LastFPDistance = towing ? 22.0f : 9.0f;
    }
    if (IsUserSet && IngameMessageManager::Instance)
      IngameMessageManager::Instance->ShowMessage(AngleToast(CameraAngle), 1.0f, 0.2f, true);
  }
  PrefsStore::Current().SetInt(CameraAngleKey, CameraAngle);
}

void CameraManager::NextCameraAngle() {
  // Adding one to the largest int would be signed overflow, which is undefined, hence the test.
  // The ordinary wrap happens in SetCameraAngle: 4 becomes 5 here and 0 there.
  CameraAngle = CameraAngle == std::numeric_limits<int32_t>::max() ? 0 : CameraAngle + 1;
  HasCameraAngleBeenChangedThisSession = true;
  SetCameraAngle(CameraAngle, true);
}

void CameraManager::SetInitialCamera(Transform* VehicleTransform) {
  if (!VehicleTransform) {
    Log::Warning("camera: no vehicle anchor to place the initial camera behind");
    return;
  }
  VelocityOverride = VehicleTransform->Forward();
  UseVelocityOverride = true;
  // Marks the override as not coming from a skid, so that EndSkid does not cancel it.
  VeloFromTireSkid = false;
  // An earlier countdown still running would otherwise end this new override before its time.
  StopRoutine(InitialOverrideRoutine);
  if (GetGameObject().ActiveInHierarchy()) StartRoutine(InitialOverrideRoutine, ClearInitialOverride());
  UpdateIngameCam(MainCamera.Get(), ActiveFollowTarget.Get(), {0.0f, 1.5f, 0.0f}, 1.0f, false);
}

Routine CameraManager::ClearInitialOverride() {
  co_await WaitForNextFrame();
  co_await WaitForSeconds(2.0);
  UseVelocityOverride = false;
}

// ---- overrides and manual control ------------------------------------------------------------

void CameraManager::EnableOverrideVelocity(Vector3 WantedVelocity, bool TireSkid) {
  VelocityOverride = WantedVelocity;
  UseVelocityOverride = true;
  // The latest call replaces both the direction and its source, and DisableOverrideVelocity judges
  // by that source.
  VeloFromTireSkid = TireSkid;
}

void CameraManager::DisableOverrideVelocity(bool TireSkid) {
  // A skid ending must not cancel the start-of-level override.
  if (!TireSkid || VeloFromTireSkid) UseVelocityOverride = false;
}

void CameraManager::SeamlessTeleport(Vector3 Movement) {
  // The remembered target point shifts by the same amount as the camera. Left behind, it would
  // make the jump look like travel: 1000 m within a 0.02 s step would read as 50,000 m/s.
  LastPosition += Movement;
  if (Camera* camera = MainCamera.Get()) {
    Transform& t = camera->GetTransform();
    t.SetPosition(t.Position() + Movement);
  }
  HasBeenTeleported = true;
}

void CameraManager::MoveAngleDelta(float Delta) {
  // The factor is negative, so positive input lowers the angle: 0.1 over a 0.02 s frame adds -5.7
  // degrees. The sum is not clamped.
  ManualAngleChange += Delta * -2850.0f * Time::DeltaTime();
  ManualControlTimer = WaitTimeForAutoControl;
}

void CameraManager::MoveZoomDelta(float Delta) {
  // The clamp covers the stored sum, so input past a limit is not saved up and reversing acts at
  // once. From 19, an input of 1 over 0.02 s adds 3.4 and stops at 20.
  ManualZoomChange = Mathf::Clamp(ManualZoomChange + Delta * 170.0f * Time::DeltaTime(), -2.0f, 20.0f);
  ManualControlTimer = WaitTimeForAutoControl;
}

void CameraManager::MoveHeightDelta(float Delta) {
  // Positive input lowers the camera: 0.1 over a 0.02 s frame changes the height by -0.36 m.
  ManualHeightChange = Mathf::Clamp(ManualHeightChange + Delta * -180.0f * Time::DeltaTime(), -2.0f, 5.0f);
  ManualControlTimer = WaitTimeForAutoControl;
}

void CameraManager::ResetManualCameraMovement(bool UserControlled) {
  ManualControlTimer = 0.0f;
  ManualAngleChange = 0.0f;
  if (UserControlled) {
    ManualZoomChange = 0.0f;
    ManualHeightChange = 0.0f;
  }
}

// ---- camera settings -------------------------------------------------------------------------

void CameraManager::SetFollowTarget(Rigidbody* Target) { ActiveFollowTarget = Target; }

void CameraManager::FollowSpawnedVehicle(VehicleData& vehicle) {
  SetFollowTarget(vehicle.SelfRigidbody.Get());
}
void CameraManager::FollowSkid(Vector3 forward) { EnableOverrideVelocity(forward, true); }
void CameraManager::EndSkid() { DisableOverrideVelocity(true); }

void CameraManager::SetCameraFOV(float Amount) {
  ActiveFOVFull = Amount;
  if (Camera* camera = MainCamera.Get()) camera->SetFieldOfView(Amount);
  // Has the last word on the lens: in half mode it replaces the full value just set with the
  // halved one.
  UpdateFOV(IsHalfFOVMode);
}

void CameraManager::UpdateFOV(bool UseHalfed) {
  IsHalfFOVMode = UseHalfed;
  // Half mode halves the distance from 60, not the angle itself: a full value of 80 gives 70, and
  // a full value of 60 stays 60 in both modes.
  const float fov = (UseHalfed ? 0.5f : 1.0f) * (ActiveFOVFull - NeutralFOV) + NeutralFOV;
  if (Camera* camera = MainCamera.Get()) camera->SetFieldOfView(fov);
}

void CameraManager::SetCameraFarViewDistance(float WantedDistance) {
  if (Camera* camera = MainCamera.Get()) camera->SetFarClipPlane(WantedDistance);
}

void CameraManager::SetSkyboxScale(Vector3 WantedScale) {
  if (Transform* sky = SkyboxTransform.Get()) sky->SetLocalScale(WantedScale);
}

void CameraManager::SetUnderwaterEffects(bool Active) {
  // Update calls this every in-game frame, so the overlay is touched only when the state changes.
  if (Active == UnderwaterEffectActive) return;
  UnderwaterEffectActive = Active;
  if (GameObject* overlay = UnderwaterUIOverlay.Get()) overlay->SetActive(Active);
}

// ---- placement -------------------------------------------------------------------------------

VehicleData* CameraManager::ActiveVehicle() {
  VehicleManager* vehicles = VehicleManager::Instance;
  // The manager hands out a reference, so null here means only that there is no manager.
  return vehicles ? &vehicles->GetActiveVehicle() : nullptr;
}

void CameraManager::FollowDriverEye(float deltaTime) {
  Camera* camera = MainCamera.Get();
  const VehicleData* vehicle = ActiveVehicle();
  const Transform* eye = vehicle ? vehicle->Camera1stPersonTransform.Get() : nullptr;
  if (!camera || !eye) return;
  Transform& t = camera->GetTransform();
  t.SetPosition(eye->Position());
  // Position is copied outright but rotation eases towards the eye: a 0.02 s step covers 0.16 of
  // the remaining turn, and from 0.125 s upwards the clamp makes it the whole turn.
  t.SetRotation(Quaternion::Lerp(t.Rotation(), eye->Rotation(), Mathf::Clamp01(deltaTime * 8.0f)));
}

}  // namespace sv
