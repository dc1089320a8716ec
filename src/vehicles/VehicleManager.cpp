/*
 * Keeps the roster of player vehicles and the totals that unlock them, and decides which one is on
 * the road. Awake and Start load the stored totals; Update then gathers time and speed samples,
 * and Flush turns the samples into miles, checks the unlock thresholds and runs the angry-comment
 * timers. ActiveVehicleId ties the rest together: speed, sirens, teleport and repair act on the
 * vehicle it names. OnVehicleChanged moves that id and saves the totals first, while SpawnVehicle
 * does the actual placing. Other systems hear of spawns, unlocks and skids through the events
 * invoked here.
 */
#include "vehicles/VehicleManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UIWidget.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleTireEffects.h"
#include "screens/IngameLabelManager.h"
#include "screens/IngameMessageManager.h"
#include "screens/ScreenManager.h"
#include "state/GameState.h"
#include "vehicles/SirenHandler.h"
#include "vehicles/TrailerController.h"
#include "vehicles/VehicleFormat.h"
#include "vehicles/VehicleHandler.h"

namespace sv {

VehicleManager* VehicleManager::Instance = nullptr;

// The id is the vehicle's index in Vehicles, so reordering the roster would hand the stored miles
// to different vehicles.
std::string VehicleManager::VehicleDistanceKey(int id) { return "DriveDistance_" + std::to_string(id); }

// The first manager created becomes Instance and a second one leaves it alone. The totals are read
// here because the unlock check in Start already compares against them.
void VehicleManager::Awake() {
  if (!Instance) Instance = this;
  PrefsStore& prefs = PrefsStore::Current();
  TotalDriveDistance = prefs.GetFloat(DriveDistanceKey, 0.0f);
  TotalDriveTime = prefs.GetFloat(DriveTimeKey, 0.0f);
}

void VehicleManager::OnDestroy() {
  // Only the registered manager clears the pointer, so destroying a duplicate leaves Instance
  // valid.
  if (Instance == this) Instance = nullptr;
}

void VehicleManager::Start() {
  if (SaveDataManager* save = SaveDataManager::Instance) {
    const int32_t stored = save->PlayerAnalytics.TotalJobsCompleted;
    // A count below zero (a save edited by hand) would make the unlock countdown overflow. The record
    // is put right too, since the jobs read it at every level and count on from it.
    if (stored < 0) {
      Log::Warning("vehicles: the stored count of completed jobs (" + std::to_string(stored) +
                   ") is below zero; counting from 0");
      save->SetTotalJobsCompleted(0);
    }
    // Has to come before the loop below, where CanUseVehicle compares job thresholds with this
    // count.
    SetTotalJobsCompleted(std::max(stored, 0));
  }
  PrefsStore& prefs = PrefsStore::Current();
  for (size_t i = 0; i < Vehicles.size(); ++i) {
    VehicleData& v = Vehicles[i];
    v.Mileage = prefs.GetFloat(VehicleDistanceKey(static_cast<int>(i)), 0.0f);
    // Thresholds already met when the game starts unlock without a toast.
    if (!v.IsUnlocked && CanUseVehicle(static_cast<int>(i))) v.IsUnlocked = true;
  }
}

// Returns null for a negative or too large id. The sign is tested first, since a negative id cast
// to size_t would turn into a huge index.
const VehicleData* VehicleManager::Find(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= Vehicles.size()) return nullptr;
  return &Vehicles[static_cast<size_t>(id)];
}

// With an invalid ActiveVehicleId the caller gets a blank record instead of a null. It is wiped on
// each such call, so anything written to it is lost, and its empty references make the callers'
// null checks skip their work.
VehicleData& VehicleManager::GetActiveVehicle() {
  if (Find(ActiveVehicleId)) return Vehicles[static_cast<size_t>(ActiveVehicleId)];
  emptyVehicle = VehicleData{};
  return emptyVehicle;
}

// Signed miles per hour, negative in reverse; 0 without an active vehicle or a handler.
float VehicleManager::GetSpeed() const {
  const VehicleData* v = Find(ActiveVehicleId);
  const VehicleHandler* handler = v ? v->CarScript.Get() : nullptr;
  return handler ? handler->GetSpeed() * MphPerMetresPerSecond : 0.0f;
}

// The mission controller keeps this count in step with its own: read at each level start, one more
// for every job won.
int VehicleManager::TotalJobsCompleted() const { return totalJobsCompleted; }

void VehicleManager::SetTotalJobsCompleted(int value) { totalJobsCompleted = value; }

// ---- unlock rules ----

bool VehicleManager::HasEnoughMiles(int id) const {
  const VehicleData* v = Find(id);
  return v && TotalDriveDistance >= v->MilageNeededToUse;
}

// Reaching the threshold exactly is enough, and an unknown id never qualifies. The miles and hours
// tests work the same way.
bool VehicleManager::HasEnoughJobs(int id) const {
  const VehicleData* v = Find(id);
  return v && TotalJobsCompleted() >= v->JobsNeededToUse;
}

bool VehicleManager::HasEnoughHours(int id) const {
  const VehicleData* v = Find(id);
  // The total is kept in seconds: a threshold of 1.5 hours is met at 5400.
  return v && v->HoursNeededToUse <= TotalDriveTime / 3600.0f;
}

// Vehicle 0 is usable whatever its thresholds say, and this is settled before the roster is looked
// at. For the others the order of the tests matters: a vehicle that asks for 10 miles and 5 jobs
// is judged by the miles alone.
bool VehicleManager::CanUseVehicle(int id) const {
  if (id == 0) return true;
  const VehicleData* v = Find(id);
  if (!v) return false;
  // Exactly one threshold decides, distance first.
  if (v->MilageNeededToUse > 0.0f) return HasEnoughMiles(id);
  if (v->JobsNeededToUse >= 1) return HasEnoughJobs(id);
  if (v->HoursNeededToUse > 0.0f) return HasEnoughHours(id);
  return true;
}

// Goes negative once the threshold is passed, and does not look at whether distance is the rule
// that decides for this vehicle. An unknown id gives 0.
float VehicleManager::MilesNeededVehicle(int id) const {
  const VehicleData* v = Find(id);
  return v ? v->MilageNeededToUse - TotalDriveDistance : 0.0f;
}

int VehicleManager::JobsNeededVehicle(int id) const {
  const VehicleData* v = Find(id);
  if (!v) return 0;
  // In 64 bits: the difference of two counts need not fit in 32.
  const int64_t needed = int64_t{v->JobsNeededToUse} - TotalJobsCompleted();
  return static_cast<int>(
      std::clamp<int64_t>(needed, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The result is in seconds, not hours: a 2-hour threshold after 5400 seconds of play leaves 7200 -
// 5400 = 1800.
float VehicleManager::HoursNeededVehicle(int id) const {
  const VehicleData* v = Find(id);
  return v ? v->HoursNeededToUse * 3600.0f - TotalDriveTime : 0.0f;
}

// ---- per frame ----

bool VehicleManager::IsIngame() const {
  return ScreenManager::Instance && ScreenManager::Instance->IsIngame();
}

void VehicleManager::Update() {
  // The vehicles' own engine, wind and tyre sounds fall silent whenever the in-game screen is not on top.
  const bool ingame = IsIngame();
  for (VehicleData& vehicle : Vehicles) {
    VehicleHandler* h = vehicle.CarScript.Get();
    if (VehicleAudio* audio = h ? h->SelfVehicleAudio.Get() : nullptr) audio->SetMuted(!ingame);
  }
  // Everything below counts as play, so time, distance and unlocks stand still while another
  // screen is on top. The muting above has to run before this return, or the sounds would carry on
  // behind that screen.
  if (!ingame) return;
  const float dt = Time::DeltaTime();
  TotalDriveTime += dt;
  VehicleData& active = GetActiveVehicle();
  VehicleHandler* handler = active.CarScript.Get();
  if (handler) {
    const float speed = GetSpeed();
    const float s = std::fabs(speed);
    // Adds up one speed sample per frame, not a distance; Flush does the conversion. The absolute
    // value makes reversing add miles too.
    DriveDistanceSinceLastFlush += s;
    if (IngameLabelManager* labels = IngameLabelManager::Instance) labels->ActiveVehicleSpeed = speed;
    const VehicleTireEffects* tyres = handler->SelfVehicleTireEffects.Get();
    // One of the two events goes out each in-game frame, not just when the grip changes, so
    // listeners must cope with repeats. The direction sent is the chase camera anchor's, or the
    // vehicle's own when there is no anchor.
    if (tyres && tyres->IsAnyTireSkidding()) {
      const Transform* anchor = active.Camera3rdPersonTransform.Get();
      TyresSkidded.Invoke(anchor ? anchor->Forward() : handler->GetTransform().Forward());
    } else {
      TyresGripped.Invoke();
    }
    // The speedometer is redrawn on every second frame only, and not while the player is on foot.
    if (FramesSinceLastFlush % 2 == 0 && GameState::For(GetScene()).IsInVehicleMode) {
      UpdateSpeedLabel(FormatFixed(s, 0));
      UpdateSpeedBar(s, handler->GetMaxSpeed());
    }
    // The counter is raised after this test and Flush sets it to 0, so it leaves the flush frame
    // at 1 and the next flush comes ten frames later.
    if (FramesSinceLastFlush >= 10) Flush(dt);
  }
  FramesSinceLastFlush += 1;
}

// Converts the summed mph samples to miles by treating each one as lasting `dt`, the length of the
// current frame. Ten samples of 60 mph at 0.02 s give 0.02 * 600 / 3600 = 0.0033 miles, which is
// 60 mph held for 0.2 s.
void VehicleManager::Flush(float dt) {
  const float d = dt * (DriveDistanceSinceLastFlush / 60.0f / 60.0f);
  TotalDriveDistance += d;
  TotalDriveDistanceSession += d;
  GetActiveVehicle().Mileage += d;
  UpdateDriveDistanceLabel(FormatFixed(TotalDriveDistance, 2));

  // Runs after the totals have grown, so a threshold crossed in this flush unlocks at once.
  // IsUnlocked is set on the first pass, which keeps the toast and the event to one per vehicle.
  for (size_t i = 0; i < Vehicles.size(); ++i) {
    VehicleData& v = Vehicles[i];
    if (v.IsUnlocked || !CanUseVehicle(static_cast<int>(i))) continue;
    v.IsUnlocked = true;
    if (IngameMessageManager* toasts = IngameMessageManager::Instance)
      toasts->ShowMessage(UnlockToastPrefix + v.BikeName, 5.0f, 1.0f, true);
    VehicleUnlocked.Invoke(static_cast<int>(i));
  }

  const float elapsed = dt * static_cast<float>(FramesSinceLastFlush);
  // The bubble stays up for 5 seconds of play, then the quiet time starts again from 0. Both
  // clocks advance only here, in flush-sized steps, so the bubble can overstay by up to one flush
  // interval.
  if (IsAngryOnScreen) {
    AngryOnScreenTime += elapsed;
    if (AngryOnScreenTime >= 5.0f) {
      if (GameObject* bubble = AngryComment.Get()) bubble->SetActive(false);
      IsAngryOnScreen = false;
      TimeSinceAngryOnScreen = 0.0f;
      AngryOnScreenTime = 0.0f;
    }
  } else {
    TimeSinceAngryOnScreen += elapsed;
  }
  DriveDistanceSinceLastFlush = 0.0f;
  // Cleared last, because the elapsed time above is worked out from this count.
  FramesSinceLastFlush = 0;
}

// Remembers the active body's motion at each in-game physics step, for RestoreLastPlayerVelocities
// to put back. Without a body the previous values stay.
void VehicleManager::FixedUpdate() {
  if (!IsIngame()) return;
  if (Rigidbody* body = GetActiveVehicle().SelfRigidbody.Get()) {
    LastVelocity = body->Velocity();
    LastAngularVelocity = body->AngularVelocity();
  }
}

// A hit raises the bubble only after at least 20 seconds without one, so a run of collisions does
// not make it flash up again and again.
void VehicleManager::PlayerCollisionRegistered() {
  if (TimeSinceAngryOnScreen < 20.0f || IsAngryOnScreen) return;
  if (GameObject* bubble = AngryComment.Get()) bubble->SetActive(true);
  IsAngryOnScreen = true;
  TimeSinceAngryOnScreen = 0.0f;
  AngryOnScreenTime = 0.0f;
}

void VehicleManager::RestoreLastPlayerVelocities() {
  if (Rigidbody* body = GetActiveVehicle().SelfRigidbody.Get()) {
    body->SetVelocity(LastVelocity);
    body->SetAngularVelocity(LastAngularVelocity);
  }
}

// ---- labels ----

void VehicleManager::UpdateSpeedLabel(std::string_view text) {
  if (UILabel* label = IngameSpeedometerLabel.Get()) label->SetText(std::string(text) + " mph");
}

void VehicleManager::UpdateDriveDistanceLabel(std::string_view text) {
  if (UILabel* label = IngameTotalDriveDistanceLabel.Get()) label->SetText(std::string(text) + "mi");
}

void VehicleManager::UpdateSpeedBar(float speed, float maximum) {
  UIWidget* bar = IngameSpeedometerInnerBar.Get();
  if (!bar) return;
  // A vehicle without a speed limit shows an empty bar rather than a division by zero.
  const float fill = maximum > 0.0f ? Mathf::Clamp01(speed / maximum) : 0.0f;
  // The fill is the right edge's anchor as a share of the parent: 30 of a maximum of 60 puts it at
  // 0.5. Speeds above the maximum stop at 1.
  bar->SetAnchorOffsets(UIWidget::Side::Right, fill, 0.0f);
  bar->UpdateAnchors();
}

// ---- saving ----

void VehicleManager::SaveDriveDistance() {
  // With no distance on record nothing is written, the per-vehicle miles and the flush included.
  if (TotalDriveDistance <= 0.0f) return;
  PrefsStore& prefs = PrefsStore::Current();
  prefs.SetFloat(DriveDistanceKey, TotalDriveDistance);
  for (size_t i = 0; i < Vehicles.size(); ++i)
    prefs.SetFloat(VehicleDistanceKey(static_cast<int>(i)), Vehicles[i].Mileage);
  prefs.Flush();
}

void VehicleManager::WriteDriveTime() { PrefsStore::Current().SetFloat(DriveTimeKey, TotalDriveTime); }

void VehicleManager::OnApplicationQuit() {
  SaveDriveDistance();
  WriteDriveTime();
  // The time is the last write before the process ends: make sure it reaches the disk.
  PrefsStore::Current().Flush();
}

void VehicleManager::OnApplicationPause(bool /*paused*/) {
  // The time is set first so that the flush inside SaveDriveDistance also covers it once some
  // distance has been driven.
  WriteDriveTime();
  SaveDriveDistance();
}

// ---- switching and placing ----

void VehicleManager::OnVehicleChanged(int NewVehicleId, bool ChangePos) {
  // The totals are saved even when the new id turns out to be invalid; in that case the active
  // vehicle stays as it was.
  SaveDriveDistance();
  WriteDriveTime();
  if (!Find(NewVehicleId)) {
    Log::Warning(InvalidVehicleWarning);
    return;
  }
  const int old = ActiveVehicleId;
  ActiveVehicleId = NewVehicleId;
  if (old >= 0 && Find(old)) {
    VehicleData& previous = Vehicles[static_cast<size_t>(old)];
    if (GameObject* container = previous.Container.Get()) container->SetActive(false);
    if (previous.TrailerControl)
      if (GameObject* trailer = previous.TrailerContainer.Get()) trailer->SetActive(false);
    // The new vehicle takes over the pose of the old one, which was hidden just above. Without
    // ChangePos nothing appears here and the vehicle shows up only when it is spawned.
    if (ChangePos)
      if (GameObject* container = previous.Container.Get())
        SpawnVehicle(&Vehicles[static_cast<size_t>(NewVehicleId)], container->GetTransform().Position(),
                     container->GetTransform().Rotation());
  }
  if (SaveDataManager* save = SaveDataManager::Instance) save->SetLastSelectedVehicleID(NewVehicleId);
  // Comes after ActiveVehicleId has moved, so it resets the new vehicle's siren; it also stops the
  // siren sounds of the whole roster, the old vehicle's among them.
  ChangeSirenType(SirenTypes::None);
  if (UIWidget* widget = SirenWidget.Get()) widget->SetAlpha(IsActiveVehicleSirenOn() ? 1.0f : 0.75f);
  if (VehicleHandler* handler = GetActiveVehicle().CarScript.Get())
    handler->SetAmbulanceDriver(GameState::For(GetScene()).IsInVehicleMode);
}

// Falls back to vehicle 0 without a save manager. No pose is taken over, so the vehicle still has
// to be spawned.
void VehicleManager::LoadSavedVehicleSelection() {
  const int id =
      SaveDataManager::Instance ? SaveDataManager::Instance->PlayerAnalytics.LastSelectedVehicleID : 0;
  OnVehicleChanged(id, false);
}

namespace {
void Stop(Rigidbody* body) {
  if (!body) return;
  body->SetVelocity(Vector3::zero());
  body->SetAngularVelocity(Vector3::zero());
}
Rigidbody* TrailerBody(const VehicleData& v) {
  return v.TrailerControl ? v.TrailerControl->SelfRigidbody.Get() : nullptr;
}
}  // namespace

// A null `vehicle` means the active one. The bodies are stopped and made kinematic before the move
// so that physics does not act on them halfway through, then released and stopped again so the
// vehicle starts at rest. Listeners of VehicleSpawned run last and see it in place and switched
// on.
void VehicleManager::SpawnVehicle(VehicleData* vehicle, Vector3 position, Quaternion rotation) {
  HideAllVehicles();
  VehicleData& v = vehicle ? *vehicle : GetActiveVehicle();
  Rigidbody* body = v.SelfRigidbody.Get();
  Stop(body);
  if (body) body->SetIsKinematic(true);
  Rigidbody* trailerBody = nullptr;
  if (GameObject* trailer = v.TrailerContainer.Get()) {
    trailer->SetActive(true);
    trailerBody = TrailerBody(v);
    Stop(trailerBody);
    if (trailerBody) trailerBody->SetIsKinematic(true);
  }
  GameObject* container = v.Container.Get();
  if (container) {
    container->GetTransform().SetPositionAndRotation(position, rotation);
    container->SetActive(true);
  }
  if (body) body->SetIsKinematic(false);
  if (trailerBody) trailerBody->SetIsKinematic(false);
  Stop(body);
  Stop(trailerBody);
  if (GameObject* controls = TrailerControls.Get())
    controls->SetActive(static_cast<bool>(v.TrailerContainer));
  // The traffic's TrafficLaneManagerRuntime::AddMonitoredTransform(container) answers this once the
  // traffic runtime exists; the camera follows the body.
  VehicleSpawned.Invoke(v);
}

// SpawnVehicle switches the trailer on but sets no pose for it, so the trailer steps have to
// follow the spawn.
void VehicleManager::SpawnActiveVehicle(Vector3 position, Quaternion rotation) {
  VehicleData& vehicle = GetActiveVehicle();
  SpawnVehicle(&vehicle, position, rotation);
  // Nothing else hitches the trailer at level start; it sets off loaded.
  if (vehicle.TrailerContainer) {
    ResetTrailer(false, &vehicle);
    RespawnTrailerItems(&vehicle);
  }
}

// Container and trailer are switched separately, so both have to be turned off for a vehicle to
// disappear.
void VehicleManager::HideAllVehicles() {
  for (VehicleData& v : Vehicles) {
    if (GameObject* c = v.Container.Get()) c->SetActive(false);
    if (GameObject* t = v.TrailerContainer.Get()) t->SetActive(false);
  }
}

void VehicleManager::CleanupLevelVehicles() {
  for (VehicleData& v : Vehicles) {
    if (GameObject* trailer = v.TrailerContainer.Get()) {
      Stop(TrailerBody(v));
      trailer->SetActive(false);
    }
    if (Rigidbody* body = v.SelfRigidbody.Get()) {
      Stop(body);
      // Clears the drag of 3 that VehicleHandler sets while it holds the brakes.
      body->SetDrag(0.0f);
    }
    if (VehicleHandler* handler = v.CarScript.Get()) handler->ResetVehicle();
    DestroyJoint(&v);
    if (GameObject* c = v.Container.Get()) c->SetActive(false);
  }
}

// Goes through the whole roster, not just the active vehicle, so one that is spawned later already
// has the right constraints. Out of vehicle mode the bodies are frozen in position as well as
// rotation and cannot be pushed away; only the active vehicle's driver figure changes.
void VehicleManager::ApplyVehicleMode(bool WantVehicleMode) {
  for (VehicleData& v : Vehicles) {
    Rigidbody* body = v.SelfRigidbody.Get();
    if (!body) continue;
    body->SetFreezeRotation(!WantVehicleMode);
    body->SetConstraints(WantVehicleMode ? RigidbodyConstraints::None : RigidbodyConstraints::FreezeAll);
  }
  if (VehicleHandler* handler = GetActiveVehicle().CarScript.Get())
    handler->SetAmbulanceDriver(WantVehicleMode);
}

// Moves the vehicle and its trailer while keeping their speed and spin, and returns the shift
// really applied, which callers need for anything that must move along. Without a handler or a
// body nothing moves and the requested amount comes back unchanged.
Vector3 VehicleManager::SeamlessTeleportVehicle(Vector3 MovementAmount) {
  VehicleData& v = GetActiveVehicle();
  Rigidbody* body = v.SelfRigidbody.Get();
  if (!v.CarScript || !body) return MovementAmount;
  Rigidbody* trailerBody = TrailerBody(v);
  // Read before the bodies turn kinematic and written back after they are released, so the jump
  // does not change the motion.
  const Vector3 velocity = body->Velocity();
  const Vector3 angular = body->AngularVelocity();
  Vector3 trailerVelocity, trailerAngular;
  if (trailerBody) {
    trailerVelocity = trailerBody->Velocity();
    trailerAngular = trailerBody->AngularVelocity();
    trailerBody->SetIsKinematic(true);
  }
  body->SetIsKinematic(true);
  Transform& t = body->GetTransform();
  Vector3 target = t.Position() + MovementAmount;
  Vector3 offset = MovementAmount;
  RaycastHit hit;
  // Trigger volumes (water, job zones) are not ground to stand on.
  if (PhysicsWorld* world = PhysicsWorld::Current();
      world && world->Raycast(target + Vector3::up() * 10.0f, Vector3::down(), &hit, Mathf::Infinity,
                              Physics::AllLayers, QueryTriggerInteraction::Ignore)) {
    target = hit.point;
    // The ground at the target may lie at another height, so the shift is measured again. A
    // request of (-4496, 0, 0) that lands 0.5 m lower becomes (-4496, -0.5, 0).
    offset = hit.point - t.Position();
  }
  t.SetPosition(target);
  body->SetIsKinematic(false);
  body->SetVelocity(velocity);
  body->SetAngularVelocity(angular);
  if (trailerBody) {
    Transform& tt = trailerBody->GetTransform();
    // The same shift as the vehicle's, height included, keeps the two at the same distance so the
    // tow joint is not stretched.
    tt.SetPosition(tt.Position() + offset);
    trailerBody->SetIsKinematic(false);
    trailerBody->SetVelocity(trailerVelocity);
    trailerBody->SetAngularVelocity(trailerAngular);
  }
  return offset;
}

// ---- forced brake ----

void VehicleManager::BrakeCar() { StartRoutine("BrakeCar", BrakeRoutine()); }

Routine VehicleManager::BrakeRoutine() {
  brakeSeconds = 0.0f;
  while (brakeSeconds < 1.0f) {
    brakeSeconds += Time::DeltaTime();
    // VehicleHandler clears this flag each time it has braked for it, so it must be raised again
    // every frame for the whole second.
    GameState::For(GetScene()).ForceVehicleBrakes = true;
    co_await WaitForNextFrame();
  }
}

// ---- sirens ----

namespace {
VehicleAudio* AudioOf(const VehicleData& v) {
  const VehicleHandler* handler = v.CarScript.Get();
  return handler ? handler->SelfVehicleAudio.Get() : nullptr;
}
}  // namespace

bool VehicleManager::HasActiveVehicleGotSiren() const {
  const VehicleData* v = Find(ActiveVehicleId);
  const VehicleAudio* audio = v ? AudioOf(*v) : nullptr;
  // The Stinger source stands for the whole siren: without it the vehicle counts as having none,
  // even with a Wail or Yelp source.
  return audio && audio->StingerSource();
}

bool VehicleManager::IsActiveVehicleSirenOn() const {
  const VehicleData* v = Find(ActiveVehicleId);
  return v && v->ActiveSirenType != SirenTypes::None;
}

void VehicleManager::ChangeSirenType(SirenTypes type) {
  VehicleData& active = GetActiveVehicle();
  if (!HasActiveVehicleGotSiren()) type = SirenTypes::None;
  active.ActiveSirenType = type;
  if (IngameLabelManager* labels = IngameLabelManager::Instance) {
    labels->ActiveSirenTypeName = SirenTypeName(type);
    labels->UpdateLabel(IngameLabelManager::LabelType::Siren, "");
  }
  // Silences every vehicle, not just the active one, so no siren is left playing on a vehicle that
  // was switched away from and no two sounds overlap.
  for (VehicleData& v : Vehicles) {
    VehicleAudio* audio = AudioOf(v);
    if (!audio) continue;
    for (AudioSource* s : {audio->StingerSource(), audio->WailSource(), audio->YelpSource()})
      if (s) s->Stop();
  }
  SirenHandler* siren = active.Siren.Get();
  if (type == SirenTypes::None) {
    if (siren) siren->SetSirenState(false);
    return;
  }
  // Cannot be null here: any type other than None has passed HasActiveVehicleGotSiren, which
  // requires the audio component.
  VehicleAudio* audio = AudioOf(active);
  AudioSource* source = type == SirenTypes::Yelp   ? audio->YelpSource()
                        : type == SirenTypes::Wail ? audio->WailSource()
                                                   : audio->StingerSource();
  if (!source) return;
  source->Play();
  if (siren) siren->SetSirenState(true);
}

void VehicleManager::NextSiren() {
  const SirenTypes current = GetActiveVehicle().ActiveSirenType;
  // Cycles None, Stinger, Wail, Yelp and back to None: (3 + 1) % 4 = 0. It relies on the enum
  // values running from 0 to 3 without a gap.
  const int next = (static_cast<int>(current) + 1) % 4;
  ChangeSirenType(static_cast<SirenTypes>(next));
}

// Pauses instead of stopping and leaves ActiveSirenType alone, so unmuting picks up the chosen
// siren again.
void VehicleManager::MuteSirens(bool mute) {
  VehicleAudio* audio = AudioOf(GetActiveVehicle());
  if (!audio) return;
  for (AudioSource* s : {audio->StingerSource(), audio->WailSource(), audio->YelpSource()}) {
    if (!s) continue;
    if (mute)
      s->Pause();
    else
      s->UnPause();
  }
}

// ---- respawn and repair ----

void VehicleManager::FlipVehicle() {
  // Only asks for a respawn; the vehicle is not turned here, and VehicleHandler::FlipVehicle is
  // not called.
  if (GetActiveVehicle().CarScript) RespawnRequested.Invoke();
}

// Restores the damage model only; position and speed stay as they are.
void VehicleManager::RepairVehicle() {
  if (VehicleHandler* handler = GetActiveVehicle().CarScript.Get()) handler->RepairVehicle();
}

}  // namespace sv
