/*
 * Assembles a vehicle's object tree from its roster entry and returns a VehicleData that points at
 * the parts other code needs. Each root is switched off before it gets components, so their
 * wake-up code runs only at the end, when settings and cross-references are in place. The
 * vehicle's controller gets its settings first, because the trailer's controller reads the towing
 * power from it on waking. The trailer is woken and put back to sleep before the vehicle, which by
 * then already links to it. Positions are in metres, with x to the right, y up and z forward.
 */
#include "vehicles/PlayerVehicleBuilder.h"

#include <algorithm>

#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleTireEffects.h"
#include "vehicles/CollisionDetector.h"
#include "vehicles/SirenHandler.h"
#include "vehicles/TrailerController.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/WaterCollisionHandler.h"

namespace sv {

namespace {

GameObject* Child(Scene& scene, GameObject& parent, const char* name, Vector3 local) {
  GameObject* go = scene.CreateGameObject(name, &parent.GetTransform());
  go->GetTransform().SetLocalPosition(local);
  return go;
}

// Returns null for a sound the vehicle does not have, and that null goes straight on to the audio
// component. `name` serves both as the object's name and as the clip's key; without a synth the
// source is still made, but gets no clip here.
AudioSourceComponent* SirenSource(Scene& scene, GameObject& parent, bool present, const char* name,
                                  SoundSynth* synth) {
  if (!present) return nullptr;
  GameObject* go = Child(scene, parent, name, {0.0f, 2.0f, 1.0f});
  auto* source = synth ? go->AddComponent<AudioSourceComponent>(synth->GetClip(name))
                       : go->AddComponent<AudioSourceComponent>();
  source->Source().SetLoop(true);
  return source;
}

/// The eight corners of a box whose bottom sits `lift` above the origin: the undented body mesh.
std::vector<Vector3> BoxCorners(Vector3 size, float lift) {
  std::vector<Vector3> corners;
  // The bits of i choose the side on each axis: bit 0 for x, bit 1 for y, bit 2 for z. With a 2 x
  // 2 x 6 box and a lift of 0.3, i = 5 gives (1, 0.3, 3).
  for (int i = 0; i < 8; ++i)
    corners.push_back(
        {(i & 1 ? 0.5f : -0.5f) * size.x, lift + (i & 2 ? size.y : 0.0f), (i & 4 ? 0.5f : -0.5f) * size.z});
  return corners;
}

}  // namespace

VehicleData BuildPlayerVehicle(Scene& scene, const VehicleRosterEntry& entry, SoundSynth* synth) {
  // A negative index means the layer is not defined; the objects then keep the layer they were
  // created with.
  const int bikeLayer = Layers::NameToLayer("Bike");
  // The body box rides this far above the road; the wheel mounts sit a little above the wheel top.
  const float lift = 0.3f;
  // A wheel radius of 0.4 gives 0.6. The trailer's wheels use the same height and radius, so they
  // follow the towing vehicle's wheel size.
  const float mountHeight = entry.WheelRadius + 0.2f;

  VehicleData v;
  v.BikeName = entry.Name;
  v.MilageNeededToUse = entry.MilesNeeded;
  v.JobsNeededToUse = entry.JobsNeeded;
  v.HoursNeededToUse = entry.HoursNeeded;
  v.WaterCapacity = entry.WaterCapacity;

  GameObject* root = scene.CreateGameObject(entry.Name);
  root->SetActive(false);
  if (bikeLayer >= 0) root->SetLayer(bikeLayer);
  auto* box = root->AddComponent<BoxCollider>();
  box->SetSize(entry.BodySize);
  // The centre is half the height above the lift, so a 2 m high body spans 0.3 to 2.3 m.
  // BoxCorners uses the same bounds, which keeps the damage mesh and the collider aligned.
  box->SetCenter({0.0f, lift + entry.BodySize.y * 0.5f, 0.0f});
  auto* body = root->AddComponent<Rigidbody>();
  auto* controller = root->AddComponent<VehicleController>();
  // A copy, so the scaling below leaves the roster entry alone and a second build does not scale
  // twice.
  VehicleSettings settings = entry.Tuning;
  settings.Wheels = FourWheels(entry.HalfTrack, entry.HalfBase, mountHeight, entry.WheelRadius);
  // Springs, dampers and brakes are tuned for a 2500 kg ambulance; heavier vehicles get them in
  // proportion so they ride at the same height and stop in the same distance.
  const float heavier = std::max(1.0f, settings.Mass / 2500.0f);
  // The wheels must be filled in before this loop, or they would miss the scaling. At 4000 kg the
  // factor is 1.6; at 2000 kg it stays 1, so lighter vehicles keep the tuned values.
  for (WheelSettings& w : settings.Wheels) {
    w.SuspensionStiffness *= heavier;
    w.DampingCompression *= heavier;
    w.DampingRelaxation *= heavier;
  }
  settings.BrakeForce *= heavier;
  settings.HandbrakeForce *= heavier;
  settings.RollingResistance *= heavier;
  settings.MaxSuspensionForce *= heavier;
  controller->SetSettings(settings);
  root->AddComponent<VehicleTireEffects>();
  root->AddComponent<VehicleDamage>()->SetMesh(BoxCorners(entry.BodySize, lift));
  auto* audio = root->AddComponent<VehicleAudio>();
  audio->SetSirenSources(SirenSource(scene, *root, entry.HasStinger, "SirenStinger", synth),
                         SirenSource(scene, *root, entry.HasWail, "SirenWail", synth),
                         SirenSource(scene, *root, entry.HasYelp, "SirenYelp", synth));
  root->AddComponent<WaterCollisionHandler>();
  // Reports pedestrians touched and crashes with a patient aboard.
  root->AddComponent<CollisionDetector>();
  auto* siren = root->AddComponent<SirenHandler>();

  const float halfWidth = entry.BodySize.x * 0.5f;
  const float halfLength = entry.BodySize.z * 0.5f;
  // The anchors are derived from the body size, so they fit each roster entry. For a body 2 m wide
  // and 6 m long the driver sits at (-0.45, 1.2, 1.35), the rear doors point lies 0.8 m behind the
  // body and the exit 1 m out from its left side at ground level.
  GameObject* driver = Child(scene, *root, "Driver", {-0.45f * halfWidth, lift + 0.9f, 0.45f * halfLength});
  GameObject* third =
      Child(scene, *root, "Camera3rdPerson", {0.0f, entry.BodySize.y + 2.0f, -halfLength - 5.0f});
  GameObject* first =
      Child(scene, *root, "Camera1stPerson", {-0.45f * halfWidth, lift + 1.4f, 0.4f * halfLength});
  GameObject* doors = Child(scene, *root, "RearDoors", {0.0f, lift + 0.5f, -halfLength - 0.8f});
  GameObject* exit = Child(scene, *root, "Exit", {-halfWidth - 1.0f, 0.0f, 0.45f * halfLength});
  GameObject* stretcher = Child(scene, *root, "Stretcher", {0.0f, lift + 0.6f, -0.4f * halfLength});

  auto* handler = root->AddComponent<VehicleHandler>();
  handler->ambulanceDriver = driver;
  handler->stretcherPosition = &stretcher->GetTransform();

  v.Container = root;
  v.CarScript = handler;
  v.Siren = siren;
  v.SelfRigidbody = body;
  v.Camera3rdPersonTransform = &third->GetTransform();
  v.Camera1stPersonTransform = &first->GetTransform();
  v.Destination = &doors->GetTransform();
  v.ExitTransform = &exit->GetTransform();

  if (entry.Trailer) {
    const TrailerSpec& t = *entry.Trailer;
    GameObject* trailer = scene.CreateGameObject(entry.Name + " Trailer");
    trailer->SetActive(false);
    if (bikeLayer >= 0) trailer->SetLayer(bikeLayer);
    // Leaves a gap of 0.6 m between the vehicle's tail and the bed: with a half length of 3 and a
    // 4 m trailer the centre is at z = -5.6 and the bed's front edge at -3.6.
    trailer->GetTransform().SetPosition({0.0f, 0.0f, -halfLength - 0.6f - t.Size.z * 0.5f});
    // A flatbed: a 0.3 m bed with low sides (together one compound with the body), so cargo rides on
    // the bed the player sees rather than on top of the trailer's whole height.
    auto* bed = trailer->AddComponent<BoxCollider>();
    bed->SetSize({t.Size.x, 0.3f, t.Size.z});
    bed->SetCenter({0.0f, lift + 0.15f, 0.0f});
    for (float side : {-1.0f, 1.0f}) {
      // The wall stands on the bed, whose top is at 0.6 m, with its outer face flush with the
      // bed's edge. For a trailer height of 1 m it is 0.4 m high and centred at 0.8, so it spans
      // 0.6 to 1.0.
      GameObject* wall = Child(scene, *trailer, side < 0.0f ? "SideWallLeft" : "SideWallRight",
                               {side * (t.Size.x * 0.5f - 0.04f), lift + 0.3f + t.Size.y * 0.2f, 0.0f});
      if (bikeLayer >= 0) wall->SetLayer(bikeLayer);
      wall->AddComponent<BoxCollider>()->SetSize({0.08f, t.Size.y * 0.4f, t.Size.z});
    }
    trailer->AddComponent<Rigidbody>();
    auto* rolling = trailer->AddComponent<VehicleController>();
    // Starts from default settings: the mass scaling above applies to the vehicle only. With no
    // drive force and no wheel brakes the trailer just rolls along.
    VehicleSettings ts;
    ts.Mass = t.Mass;
    ts.MaxDriveForce = 0.0f;
    ts.Wheels.resize(2);
    for (int i = 0; i < 2; ++i) {
      WheelSettings& w = ts.Wheels[static_cast<size_t>(i)];
      w.Position = {i == 0 ? -t.HalfTrack : t.HalfTrack, mountHeight, t.AxleZ};
      w.Radius = entry.WheelRadius;
      w.HasBrake = false;
    }
    rolling->SetSettings(ts);
    auto* control = trailer->AddComponent<TrailerController>();
    control->ConnectedVehicleController = controller;
    control->Tuning = t.Tuning;
    // The index stored in each TrailerWheel must match its place in ts.Wheels, since the trailer's
    // controller uses it to bind this object to the simulated wheel.
    for (int i = 0; i < 2; ++i) {
      GameObject* wheel = Child(scene, *trailer, i == 0 ? "WheelLeft" : "WheelRight",
                                ts.Wheels[static_cast<size_t>(i)].Position);
      control->wheels.push_back(TrailerWheel{&wheel->GetTransform(), nullptr, i});
    }
    trailer->SetActive(true);  // wakes the trailer's components with their references in place
    trailer->SetActive(false);
    v.TrailerContainer = trailer;
    v.TrailerControl = control;
    handler->LinkedTrailer = trailer;
  }

  // Comes last, so the vehicle's components wake with the driver, stretcher and trailer links
  // already set.
  root->SetActive(true);
  root->SetActive(false);
  return v;
}

}  // namespace sv
