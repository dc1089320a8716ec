/*
 * Moves and turns the walking player one physics step at a time from stored input. SetInput
 * supplies the walk and SetWantedRotationPlayer gathers look drags; FixedUpdate then moves, looks,
 * levels the carried objects and sets the body upright, in that order. While BlockMovement is set,
 * the jam rules may hold the position and refuse turns. Separately, the first-person animator is
 * enabled only for a triggered animation, and can be frozen while a mini-game runs.
 */
#include "player/PlayerHandler.h"

#include <cmath>

#include "medical/QTEManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace sv {

namespace {

// −1, 0 or +1. The jam rules compare directions, and no input has no direction: a jam that began while
// walking straight frees to either side, and a zero recorded look blocks neither way.
float Direction(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }

// Also tells whether adjustedPosForBlock holds a position: the zero vector stands for none.
bool IsZero(Vector3 v) { return v.SqrMagnitude() < 1e-12f; }

// The body's capsule hangs from the eyes to the feet.
constexpr float kBodyBelowEyes = 0.75f;

}  // namespace

// The exit mask is the obstacle mask without "Bike", so a bike stops a walking player but does not
// rule out a spawn position.
PlayerHandler::PlayerHandler()
    : GroundLayers(Layers::GetMask({"Default", "Road", "Buildings", "Interior", "Terrain"})),
      ObstacleLayers(Layers::GetMask(
          {"Default", "Buildings", "Interior", "Bike", "AIVehicles", "Trailer", "Props", "Pedestrians"})),
      ExitVehicleObstacleLayers(Layers::GetMask(
          {"Default", "Buildings", "Interior", "AIVehicles", "Trailer", "Props", "Pedestrians"})) {}

void PlayerHandler::Awake() {
  if (sv::Animator* animator = Animator.Get()) animator->SetEnabled(false);
  LastYPos = GetTransform().Position().y;
}

// Removes the handler that PauseAnimatingForQTE may have left behind, so the manager does not call
// into a destroyed object.
void PlayerHandler::OnDestroy() {
  if (QTEManager* manager = QTEManager::Instance)
    manager->QTEComplete -= Delegate<>::Bind(this, &PlayerHandler::ResumeAnimating);
}

bool PlayerHandler::CanSpawnAtPosition(Vector3 position) const {
  return Physics::OverlapSphere(position, SpawnClearance, ExitVehicleObstacleLayers,
                                QueryTriggerInteraction::Ignore)
      .empty();
}

void PlayerHandler::SetSpawnPosition(Vector3 position, Vector3 forward) {
  Transform& t = GetTransform();
  t.SetPosition(position);
  if (forward.SqrMagnitude() > 1e-12f) t.SetRotation(Quaternion::LookRotation(forward));
  // Move falls back on this height when its ray finds no ground, so a stale value would pull the
  // player back to their former level.
  LastYPos = position.y;
  KeepBodyUpright();
}

Vector3 PlayerHandler::GetPosition() const { return GetTransform().Position(); }
Quaternion PlayerHandler::GetRotation() const { return GetTransform().Rotation(); }

Vector3 PlayerHandler::GetCameraPosition() const {
  const Transform* head = CameraTransform.Get();
  return head ? head->Position() : GetPosition();
}

Quaternion PlayerHandler::GetCameraRotation() const {
  const Transform* head = CameraTransform.Get();
  return head ? head->Rotation() : GetRotation();
}

// Drags add up until the next physics step uses them. At a sensitivity of 28 the factor is 1, so a
// drag of (10, 10) adds (-10, -5): vertical looking runs at half the rate. Look subtracts x from
// the yaw, so dragging right turns right.
void PlayerHandler::SetWantedRotationPlayer(Vector2 drag) {
  const float factor = RotationSensitivity / 28.0f;
  WantedRotation.x -= drag.x * factor;
  WantedRotation.y -= drag.y * 0.5f * factor;
}

void PlayerHandler::FixedUpdate() {
  const float dt = Time::FixedDeltaTime();
  const float forward = input.Forward, sideways = input.Sideways;
  Speed = std::sqrt(forward * forward + sideways * sideways);
  // Moving comes first and so uses the facing from before this step's turn. Levelling needs the
  // new pitch and the bob offset from Move, and the body needs the final position and yaw.
  Move(sideways, forward, dt);
  Look(WantedRotation, dt);
  LevelCarriedThings();
  KeepBodyUpright();
  WantedRotation = Vector2::zero();  // look input not applied in this step is dropped
}

void PlayerHandler::Move(float sideways, float forward, float dt) {
  Transform& t = GetTransform();
  const Vector3 position = t.Position();

  RaycastHit hit;
  float height = LastYPos;
  groundLayer = -1;
  // Starts one metre above the eyes and looks 100 metres down. On a miss the last height is kept
  // and groundLayer stays -1, so the player neither falls nor rises.
  if (Physics::Raycast(position + Vector3::up(), Vector3::down(), &hit, 100.0f, GroundLayers,
                       QueryTriggerInteraction::Ignore)) {
    height = hit.point.y + EyeHeight;
    if (hit.collider) groundLayer = hit.collider->GetGameObject().Layer();
  }

  // Only the axes' horizontal parts count, so a steep look shortens the step.
  Vector3 target = position + t.Forward() * forward + t.Right() * sideways;
  target.y = height;

  const Vector3 delta = target - position;
  if (delta.SqrMagnitude() >= 1e-10f) {
    const Vector3 d = delta.Normalized();
    // A wall behind the player (a town's walls are meshes, met from either side) does not hold them back
    // from walking away from it.
    if (Physics::Linecast(position - d, target + d, &hit, ObstacleLayers, QueryTriggerInteraction::Ignore) &&
        Vector3::Dot(hit.point - position, d) > 0.0f) {
      // Puts the target one normal's length off the surface: a wall at x = 5 facing -x gives x =
      // 4. The height is left alone because it comes from the ground ray.
      target.x = hit.point.x + hit.normal.x;
      target.z = hit.point.z + hit.normal.z;
    }
  }

  // Applied after the obstacle test so that a jam overrides whatever target that gave.
  target = HoldWhileJammed(position, target);
  LastYPos = height;
  Bob(std::sqrt(sideways * sideways + forward * forward), dt);

  // Covers only a share of the way to the target each step, and the clamp keeps a long step from
  // overshooting. The bob adds at most 0.01 metres per step, which the pull towards the ground
  // height takes back.
  t.SetPosition(position + (target - position) * Mathf::Clamp01(dt * FollowRate) +
                Vector3::up() * (HeadbobVal * 0.01f));
  // While held in a jam, the bob is recorded so that LevelCarriedThings can subtract it and the
  // stretcher does not bob with the view.
  if (!IsZero(adjustedPosForBlock)) HeadbobStretcher = Vector3::up() * (HeadbobVal * 0.01f);
}

Vector3 PlayerHandler::HoldWhileJammed(Vector3 position, Vector3 target) {
  const float vertical = input.Forward, horizontal = input.Sideways;
  if (BlockMovement && vertical >= -0.5f) {
    const bool breaksFree = std::fabs(horizontal) > 0.55f &&
                            Direction(horizontal) != Direction(HorizontalInputOnBlock) &&
                            (Direction(horizontal) == Direction(blockedDrag.x) || blockedDrag.x == 0.0f);
    if (!breaksFree) {
      // Stored on the first held step only; storing it again each step would let the player creep.
      // The height still follows the ground.
      if (IsZero(adjustedPosForBlock)) adjustedPosForBlock = position;
      target.x = adjustedPosForBlock.x;
      target.z = adjustedPosForBlock.z;
      return target;
    }
  }
  adjustedPosForBlock = Vector3::zero();
  return target;
}

// The value swings between -0.5 and 1 at 7 units a second at full pace, so a cycle of 3 units
// takes about 0.43 seconds. Standing still eases it to 0 without touching HeadbobRise, so stopping
// triggers no footstep in PlayerFootsteps.
void PlayerHandler::Bob(float magnitude, float dt) {
  if (magnitude < 1e-6f) {
    HeadbobVal = Mathf::MoveTowards(HeadbobVal, 0.0f, dt);
    return;
  }
  const float step = magnitude * 7.0f * dt;
  if (HeadbobRise) {
    HeadbobVal += step;
    if (HeadbobVal >= 1.0f) {
      HeadbobVal = 1.0f;
      HeadbobRise = false;
    }
  } else {
    HeadbobVal -= step;
    if (HeadbobVal <= -0.5f) {
      HeadbobVal = -0.5f;
      HeadbobRise = true;
    }
  }
}

bool PlayerHandler::LookRefusedByJam(float yaw) const {
  if (!BlockMovement) return false;
  if (Direction(yaw) == Direction(blockedDrag.x)) return true;
  return HorizontalInputOnBlock != 0.0f && Direction(yaw) != Direction(HorizontalInputOnBlock);
}

void PlayerHandler::Look(Vector2 wanted, float dt) {
  Transform& t = GetTransform();
  const Vector3 current = t.EulerAngles();
  // Pitch reads 0..90 looking down and 270..360 looking up: a target past either pole is held there.
  float pitch = current.x + Mathf::Clamp(wanted.y, -90.0f, 90.0f);
  // Looking 80 down with a wanted 20 gives 100, held at 90; from 350 with a wanted -85 the result
  // is 265, held at 270.
  if (pitch >= 90.0f && pitch <= 180.0f) pitch = 90.0f;
  if (pitch >= 180.0f && pitch <= 270.0f) pitch = 270.0f;
  // A refused turn drops the whole look, pitch included, and leaves lastDrag as it was.
  if (LookRefusedByJam(wanted.x)) return;

  const float share = Mathf::Clamp01(dt * LookRate);
  // The angles are deliberately not wrapped: from 350, a turn of 20 aims at 370, so the difference
  // below stays 20 instead of becoming -340.
  const Vector3 target{pitch, current.y - wanted.x, current.z};
  t.SetEulerAngles(current + (target - current) * share);
  lastDrag = wanted;
}

// The carriers are children of the tilting root, so the opposite pitch keeps them level. The
// stretcher also shifts along the root's up axis by 3 metres per 90 degrees: looking 45 down moves
// it 1.5 up, and a pitch of 330 counts as -30 and moves it 1 down.
void PlayerHandler::LevelCarriedThings() {
  const float pitch = GetTransform().EulerAngles().x;
  for (Transform* carried : {Stretcher.Get(), DetCollider.Get()})
    if (carried) carried->SetLocalEulerAngles({-pitch, 0.0f, 0.0f});
  if (Transform* stretcher = Stretcher.Get()) {
    const float signedPitch = pitch > 180.0f ? pitch - 360.0f : pitch;  // positive looking down
    stretcher->SetLocalPosition(Vector3{0.0f, signedPitch / 90.0f * 3.0f, 0.0f} - HeadbobStretcher);
  }
}

void PlayerHandler::KeepBodyUpright() {
  Rigidbody* body = SelfRigidbody.Get();
  // If the body sat on this same object, placing it below the eyes would drag the player down 0.75
  // metres every step.
  if (!body || &body->GetGameObject() == &GetGameObject()) return;
  const float yaw = GetTransform().EulerAngles().y;
  body->GetTransform().SetPositionAndRotation(GetTransform().Position() + Vector3::down() * kBodyBelowEyes,
                                              Quaternion::Euler(0.0f, yaw, 0.0f));
}

void PlayerHandler::TriggerAnimation(const std::string& trigger) {
  sv::Animator* animator = Animator.Get();
  if (!animator) return;
  if (!animator->HasParameter(trigger)) {
    Log::Warning("player: the first-person animations have no trigger \"" + trigger + "\"");
    return;
  }
  animator->SetTrigger(trigger);
  // Stays enabled until AnimationComplete turns it off; an unknown trigger returns earlier and so
  // leaves the animator's state unchanged.
  animator->SetEnabled(true);
}

void PlayerHandler::AnimationComplete() {
  if (sv::Animator* animator = Animator.Get()) animator->SetEnabled(false);
}

void PlayerHandler::PauseAnimatingForQTE(const std::string& qteName) {
  QTEManager* manager = QTEManager::Instance;
  // Without a manager nothing would report completion, so freezing the animation here would leave
  // it stuck.
  if (!manager) {
    Log::Error("player: no mini-game manager to start \"" + qteName + "\"; the animation plays on");
    return;
  }
  // Speed 0 freezes the pose but leaves the animator enabled, so AnimatorEnabled still reports an
  // animation in progress and ResumeAnimating continues from the same point.
  if (sv::Animator* animator = Animator.Get()) animator->SetSpeed(0.0f);
  manager->StartQTE(qteName);
  const auto resume = Delegate<>::Bind(this, &PlayerHandler::ResumeAnimating);
  manager->QTEComplete -= resume;  // one resume, however many pauses came before it
  manager->QTEComplete += resume;
}

void PlayerHandler::ResumeAnimating() {
  if (sv::Animator* animator = Animator.Get()) animator->SetSpeed(1.0f);
}

bool PlayerHandler::AnimatorEnabled() const {
  const sv::Animator* animator = Animator.Get();
  return animator && animator->Enabled();
}

// Registers these two handlers under the names by which animations call them, so renaming a method
// must not change its string.
void PlayerHandler::AddAnimationOperations(AnimationOperations& operations) {
  operations.Add("PauseAnimatingForQTE", this, &PlayerHandler::PauseAnimatingForQTE);
  operations.Add("AnimationComplete", this, &PlayerHandler::AnimationComplete);
}

}  // namespace sv
