// The chase step of CameraManager: heading from the smoothed ground velocity, distance and height with
// the player's adjustments, the per-angle placement, and the slope adaptation.

#include <cmath>

#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/CameraManager.h"
#include "vehicles/VehicleData.h"

namespace sv {

namespace {
constexpr float MinimumHeadingSpeed = 1.0f;  // m/s; below it the heading is frozen
constexpr float TeleportSettleDistance = 50.0f;
constexpr float ChaseHeight = 4.0f;
constexpr float ChaseDistance = 12.0f;
constexpr float FarDistance = 15.0f;
constexpr float SideOffsetRight = -4.5f;
constexpr float SideOffsetForward = -6.5f;
constexpr float SlopeSink = 3.0f;        // metres per unit of LookChangePercent
constexpr float SlopeTilt = 10.0f;       // degrees per unit of LookChangePercent
constexpr float SlopeRate = 2.0f;        // units per second
constexpr float CameraClearance = 0.3f;  // metres the lens keeps from a wall
}  // namespace

void CameraManager::UpdateIngameCam(Camera* camera, Rigidbody* target, Vector3 offset, float blend,
                                    bool smoothing) {
  if (!camera || !target) return;
  Transform& cam = camera->GetTransform();
  const float dt = Time::UnscaledDeltaTime();
  const float step = Time::DeltaTime();
  const Vector3 targetPosition = target->Position();
  const Vector3 followed = targetPosition + offset;

  // A zero frame time would turn any movement into an infinite speed: measured motion then counts as
  // standing still, while an override keeps its direction (as if one physics step had passed).
  Vector3 velocity;
  if (UseVelocityOverride) {
    const float over = dt > 0.0f ? dt : Time::FixedDeltaTime();
    velocity = {VelocityOverride.x / over, 0.0f, VelocityOverride.z / over};
  } else if (dt > 0.0f) {
    velocity = {(followed.x - LastPosition.x) / dt, 0.0f, (followed.z - LastPosition.z) / dt};
  }

  if (HasBeenTeleported) {
    // LastPosition was shifted ahead of the body; wait until the body has been moved there too.
    if (Vector3::Distance(followed, LastPosition) >= TeleportSettleDistance) return;
    HasBeenTeleported = false;
  }
  LastPosition = followed;

  if (velocity.Magnitude() > MinimumHeadingSpeed) {
    if (smoothing) {
      // Skids and the level start catch up five times faster.
      const float rate = UseVelocityOverride ? 25.0f : 5.0f;
      LastVelocity = LastVelocity + (velocity - LastVelocity) * Mathf::Clamp01(dt * rate);
    } else {
      LastVelocity = velocity;
    }
    LastTargetAngle = Mathf::Atan2Deg(LastVelocity.x, LastVelocity.z);
  }

  float height = ManualHeightChange + ChaseHeight;
  if (CameraAngle == 0 && smoothing)
    height = LastWantedHeightAdjustment + (height - LastWantedHeightAdjustment) * Mathf::Clamp01(step);
  LastWantedHeightAdjustment = height;

  float heading = LastTargetAngle;
  if (smoothing) {
    const float currentYaw = cam.EulerAngles().y;
    const float wanted = LastTargetAngle + (ManualControlTimer > 0.0f ? ManualAngleChange : 0.0f);
    heading = currentYaw + Mathf::DeltaAngle(currentYaw, wanted) * Mathf::Clamp01(3.0f * dt);
  }

  float distance = ManualZoomChange + ChaseDistance;
  if (CameraAngle == 0) distance = LastFPDistance + (distance - LastFPDistance) * Mathf::Clamp01(step);
  LastFPDistance = distance;

  const VehicleData* vehicle = ActiveVehicle();
  const Transform* thirdPerson = vehicle ? vehicle->Camera3rdPersonTransform.Get() : nullptr;
  Vector3 desired = DesiredGroundPosition(targetPosition, heading, distance,
                                          thirdPerson ? *thirdPerson : target->GetTransform());
  desired.y = offset.y + targetPosition.y + height + SlopeSink * LookChangePercent;

  const Vector3 lookAt = followed + Vector3(0.0f, CameraAngle == 2 ? 0.75f : 1.5f, 0.0f);
  const Vector3 smoothed =
      smoothing ? Vector3::Lerp(cam.Position(), desired, Mathf::Clamp01(smoothDeltaTime * blend * 30.0f))
                : desired;
  const Vector3 position = KeepOutOfSolids(lookAt, smoothed);
  cam.SetPosition(position);

  const Quaternion look = Quaternion::LookRotation(lookAt - position);
  AdaptToSlope(target->Rotation(), heading, dt);
  // Pitch about the camera's own right axis: positive looks down.
  const Quaternion wanted = look * Quaternion::AngleAxis(SlopeTilt * LookChangePercent, Vector3::right());
  cam.SetRotation(smoothing && blend < 1.0f ? Quaternion::Slerp(cam.Rotation(), wanted, blend) : wanted);
}

Vector3 CameraManager::KeepOutOfSolids(Vector3 lookAt, Vector3 wanted) const {
  // A sphere the size of the lens swept from what the camera looks at towards where it wants to be:
  // walls, roofs, canopies and the ground in between pull it in front of them, so it never looks from
  // inside a building. Props (lamp posts, trees) are thin and passing; the camera ignores them.
  static const uint32_t solids = Layers::GetMask({"Buildings", "Terrain", "Road", "Interior"});
  const Vector3 toCamera = wanted - lookAt;
  const float length = toCamera.Magnitude();
  if (length < 0.01f) return wanted;
  RaycastHit hit;
  if (!PhysicsWorld::For(GetScene())
           .SphereCast(lookAt, CameraClearance, toCamera, &hit, length, solids,
                       QueryTriggerInteraction::Ignore))
    return wanted;
  return lookAt + toCamera * (hit.distance / length);
}

Vector3 CameraManager::DesiredGroundPosition(Vector3 targetPosition, float heading, float distance,
                                             const Transform& sideAnchor) const {
  Vector3 ground{targetPosition.x, 0.0f, targetPosition.z};
  const float radians = heading * Mathf::Deg2Rad;
  const Vector3 behind{std::sin(radians), 0.0f, std::cos(radians)};
  switch (CameraAngle) {
    case 3:
    case 4: ground = ground - behind * FarDistance; break;
    case 2: {
      const Vector3 side = sideAnchor.Right() * SideOffsetRight + sideAnchor.Forward() * SideOffsetForward;
      ground = ground + Vector3(side.x, 0.0f, side.z);
      break;
    }
    case 0: ground = ground - behind * distance; break;
    default: break;
  }
  return ground;
}

void CameraManager::AdaptToSlope(Quaternion bodyRotation, float heading, float dt) {
  const Vector3 euler = bodyRotation.EulerAngles();
  const float pitch = euler.x;  // [0, 360): positive tips the nose down
  // A larger threshold to start adapting than to keep adapting, so small bumps do not set it off.
  const float threshold = LookChangePercent == 0.0f ? 15.0f : 5.0f;
  const bool noseDown = pitch >= threshold && pitch <= 180.0f;
  const bool noseUp = pitch > 180.0f && pitch <= 360.0f - threshold;
  const bool facing = Mathf::Abs(Mathf::DeltaAngle(euler.y, heading)) <= 90.0f;
  const float change = SlopeRate * dt;
  if ((facing && noseDown) || (!facing && noseUp))
    LookChangePercent = Mathf::Min(LookChangePercent + change, 0.3f);
  else if ((facing && noseUp) || (!facing && noseDown))
    LookChangePercent = Mathf::Max(LookChangePercent - change, -1.0f);
  else
    LookChangePercent = Mathf::MoveTowards(LookChangePercent, 0.0f, change);
}

}  // namespace sv
