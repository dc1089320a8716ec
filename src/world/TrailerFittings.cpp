#include "world/TrailerFittings.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "rope/RopeHandler.h"
#include "rope/RopeJoint.h"
#include "vehicles/ParentOnEnter.h"
#include "vehicles/RandomItemSpawner.h"
#include "vehicles/TrailerController.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleRoster.h"

namespace sv {
namespace {

// Trailer-local heights, as the trailer's body is built: the bed's underside rides this far above
// the road and the bed is 0.3 m thick.
constexpr float kLift = 0.3f;
constexpr float kBedTop = kLift + 0.3f;

GameObject* Child(GameObject& parent, const std::string& name, Vector3 local) {
  GameObject* go = parent.GetScene().CreateGameObject(name, &parent.GetTransform());
  go->SetLayer(parent.Layer());
  go->GetTransform().SetLocalPosition(local);
  return go;
}

/// One ramp per loader part, hinged at the back edge of the bed; the tuning turns the hinge from its
/// down pose through its stroke.
void AddLoader(GameObject& trailer, TrailerController& control, const TrailerSpec& spec) {
  const Vector3 s = spec.Size;
  // Long enough to reach the road from the bed when lowered past level.
  const float length = std::min(1.2f, s.z * 0.4f);
  const auto steel = Material::Flat({0.36f, 0.37f, 0.40f, 1.0f});
  const auto& parts = spec.Tuning.LoaderParts;
  for (size_t i = 0; i < parts.size(); ++i) {
    GameObject* hinge =
        Child(trailer, "LoaderPart" + std::to_string(i), {0.0f, kBedTop, -s.z * 0.5f - 0.03f - 0.07f * i});
    hinge->GetTransform().SetLocalEulerAngles(parts[i].Down);
    GameObject* ramp = Child(*hinge, "Ramp", {0.0f, 0.0f, length * 0.5f});
    ramp->AddComponent<MeshRenderer>(Mesh::Box({s.x * 0.9f, 0.05f, length}), steel);
    control.SpecialParts.emplace_back(&hinge->GetTransform());
  }
}

struct CargoKind {
  const char* name;
  Vector3 size;  // metres
  float mass;    // kg
  Color color;
  bool round;
};

constexpr CargoKind kCargo[] = {
    {"Crate", {0.5f, 0.5f, 0.5f}, 40.0f, {0.55f, 0.38f, 0.20f, 1.0f}, false},
    {"Drum", {0.56f, 0.8f, 0.56f}, 60.0f, {0.12f, 0.32f, 0.70f, 1.0f}, true},
    {"Sack", {0.6f, 0.3f, 0.4f}, 25.0f, {0.80f, 0.74f, 0.56f, 1.0f}, false},
};

/// A loose piece of cargo on the cargo layer that rides the bed it lands on.
ObjectTemplate CargoTemplate(const CargoKind& kind) {
  return [kind](Scene& scene, Transform* parent) {
    GameObject* item = scene.CreateGameObject(kind.name, parent);
    item->SetLayer(Layers::NameToLayer("CargoItems"));
    item->AddComponent<BoxCollider>()->SetSize(kind.size);
    item->AddComponent<Rigidbody>()->SetMass(kind.mass);
    item->AddComponent<ParentOnEnter>();
    GameObject* look = scene.CreateGameObject("Look", &item->GetTransform());
    look->SetLayer(item->Layer());
    look->AddComponent<MeshRenderer>(
        kind.round ? Mesh::Cylinder(kind.size.x * 0.5f, kind.size.y, 14) : Mesh::Box(kind.size),
        Material::Flat(kind.color));
    return item;
  };
}

/// Two layouts: three pieces in a row along the bed, or two pairs side by side.
void AddCargo(GameObject& trailer, TrailerController& control, const TrailerSpec& spec) {
  const Vector3 s = spec.Size;
  const float y = kBedTop + 0.5f;  // above the tallest piece, which drops onto the bed
  const Vector3 layouts[][4] = {
      {{0.0f, y, -s.z * 0.3f}, {0.0f, y, 0.0f}, {0.0f, y, s.z * 0.3f}, {}},
      {{-s.x * 0.22f, y, -s.z * 0.2f},
       {s.x * 0.22f, y, -s.z * 0.2f},
       {-s.x * 0.22f, y, s.z * 0.2f},
       {s.x * 0.22f, y, s.z * 0.2f}},
  };
  const int counts[] = {3, 4};
  for (int layout = 0; layout < 2; ++layout) {
    ItemSpawnerGroups group;
    for (int i = 0; i < counts[layout]; ++i) {
      GameObject* point =
          Child(trailer, "CargoSpawn" + std::to_string(layout) + std::to_string(i), layouts[layout][i]);
      auto* spawner = point->AddComponent<RandomItemSpawner>();
      for (const CargoKind& kind : kCargo) spawner->PossibleSpawns.push_back(CargoTemplate(kind));
      group.ItemSpawners.emplace_back(spawner);
    }
    control.ItemSpawnerGroups.push_back(std::move(group));
  }
}

AudioSourceComponent* Sound(GameObject& trailer, const char* name, const char* clip, SoundSynth* synth,
                            AudioMixer* mixer, float pitch, bool loop) {
  GameObject* go = Child(trailer, name, {0.0f, kBedTop, 0.0f});
  auto* source = synth ? go->AddComponent<AudioSourceComponent>(synth->GetClip(clip))
                       : go->AddComponent<AudioSourceComponent>();
  source->Source().SetPitch(pitch);
  source->Source().SetLoop(loop);
  if (mixer) source->Source().SetMixerGroup(mixer);
  return source;
}

/// The loader's pump, the clank of the hitch tearing and the clunk of it coupling again, made from
/// the synth's motor and door sounds.
void AddSounds(GameObject& trailer, TrailerController& control, SoundSynth* synth, AudioMixer* mixer) {
  control.HydraulicSound = Sound(trailer, "HydraulicSound", "EngineLoop", synth, mixer, 1.0f, true);
  control.TrailerSnapSound = Sound(trailer, "TrailerSnapSound", "CloseDoor", synth, mixer, 0.6f, false);
  control.TrailerRepairSound = Sound(trailer, "TrailerRepairSound", "CloseDoor", synth, mixer, 1.3f, false);
}

/// A slack tow rope: fixed at the vehicle's hitch and the trailer's drawbar eye, its middle hanging
/// down to the road between them.
void AddTowRope(GameObject& container, const VehicleRosterEntry& entry, GameObject& trailer,
                TrailerController& control) {
  GameObject* hitch = Child(container, "TowHitch", {0.0f, 0.55f, -entry.BodySize.z * 0.5f - 0.05f});
  GameObject* eye = Child(trailer, "DrawbarEye", {0.0f, kLift + 0.1f, entry.Trailer->Size.z * 0.5f + 0.8f});
  GameObject* rope = Child(trailer, "TowRope", Vector3::zero());
  auto* handler = rope->AddComponent<RopeHandler>();
  auto* line = rope->AddComponent<LineRenderer>();
  line->SetWidth(0.04f, 0.04f);
  line->SetColors({0.12f, 0.12f, 0.12f, 1.0f}, {0.12f, 0.12f, 0.12f, 1.0f});
  handler->RopeRenderer = line;
  RopeJoint* points[3] = {};
  for (int i = 0; i < 3; ++i) {
    points[i] = Child(*rope, "RopePoint" + std::to_string(i), Vector3::zero())->AddComponent<RopeJoint>();
    points[i]->RopeID = i;
    handler->RopeJoints.emplace_back(&points[i]->GetTransform());
  }
  points[0]->ConnectedTransformPrev = &hitch->GetTransform();
  points[0]->IsFixedJointPrev = true;
  points[0]->ConnectedTransformNext = &points[1]->GetTransform();
  points[1]->ConnectedTransformPrev = &points[0]->GetTransform();
  points[1]->ConnectedTransformNext = &points[2]->GetTransform();
  points[2]->ConnectedTransformPrev = &points[1]->GetTransform();
  points[2]->ConnectedTransformNext = &eye->GetTransform();
  points[2]->IsFixedJointNext = true;
  control.TowRope = rope;
  control.HitchPoint = &eye->GetTransform();
}

}  // namespace

void FitTrailer(VehicleData& vehicle, const VehicleRosterEntry& entry, SoundSynth* synth, AudioMixer* mixer) {
  GameObject* trailer = vehicle.TrailerContainer.Get();
  TrailerController* control = vehicle.TrailerControl.Get();
  GameObject* container = vehicle.Container.Get();
  if (!trailer || !control || !container || !entry.Trailer) return;
  AddLoader(*trailer, *control, *entry.Trailer);
  AddCargo(*trailer, *control, *entry.Trailer);
  AddSounds(*trailer, *control, synth, mixer);
  AddTowRope(*container, entry, *trailer, *control);
}

}  // namespace sv
