/*
 * Assembles one traffic car as a small tree of scene objects: the root carries the collider, body,
 * handler, reference data and sounds, and under it hang the painted body, effect point, wheels and
 * cabin. The order in Build matters because later parts point to earlier ones: the handler takes
 * the renderer and effect point, and the reference data takes the handler and body. Box and tyre
 * meshes and the glass and rubber materials are shared between cars, which differ by the scale of
 * their objects and by their paint.
 */
#include "traffic/TrafficCarFactory.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "traffic/AICarHandler.h"
#include "traffic/VehicleRefData.h"

namespace sv {
namespace {

// Metres; used both as the lift of the wheel mount and as the rest length, so the two cancel out
// at rest.
constexpr float kSuspensionTravel = 0.25f;
constexpr float kMphToMetresPerSecond = 1.0f / 2.23694f;

/// One unit box for every car body and cabin: each car scales its own objects.
const std::shared_ptr<Mesh>& UnitBox() {
  static const std::shared_ptr<Mesh> box = Mesh::Box();
  return box;
}

/// A unit tyre with its axle along x.
const std::shared_ptr<Mesh>& UnitTyre() {
  static const std::shared_ptr<Mesh> tyre = Mesh::Cylinder(0.5f, 1.0f, 14);
  return tyre;
}

std::shared_ptr<Material> Flat(Color color) {
  auto material = std::make_shared<Material>();
  material->color = color;
  return material;
}

/// The glasshouse over the lower body and a tyre on each wheel, so a car reads as a car from afar.
void AddShape(Scene& scene, GameObject& car, const TrafficCarTemplate& kind, Vector3 lower, float lowerTop) {
  static const std::shared_ptr<Material> glass = Flat(Color(0.12f, 0.14f, 0.18f));
  static const std::shared_ptr<Material> rubber = Flat(Color(0.05f, 0.05f, 0.05f));
  GameObject* cabin = scene.CreateGameObject("Cabin", &car.GetTransform());
  // A default car 1.4 m tall has a lower body of 0.84, leaving 0.56 for the cabin; its roof then
  // ends level with the collider's top.
  const Vector3 size{lower.x * 0.86f, kind.BodySize.y - lower.y, lower.z * 0.5f};
  cabin->GetTransform().SetLocalPosition({0.0f, lowerTop + size.y * 0.5f, -lower.z * 0.06f});
  cabin->GetTransform().SetLocalScale(size);
  cabin->AddComponent<MeshRenderer>(UnitBox(), glass);
  for (const Ref<Transform>& wheel : car.GetComponent<VehicleRefData>()->Wheels) {
    GameObject* tyre = scene.CreateGameObject("Tyre", wheel.Get());
    // The wheel centre's height above the car's origin stands for the tyre radius, with a floor of
    // 0.2 for wheels set very low.
    const float radius = std::max(0.2f, wheel->LocalPosition().y);
    // Scaling acts before the turn, so x and z carry the diameter and y the 0.24 m width.
    tyre->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    tyre->GetTransform().SetLocalScale({radius * 2.0f, 0.24f, radius * 2.0f});
    tyre->AddComponent<MeshRenderer>(UnitTyre(), rubber);
  }
}

VehicleSettings ControllerSettings(const TrafficCarTemplate& kind) {
  VehicleSettings s;
  s.Mass = kind.Mass;
  // Force grows with mass, so light and heavy cars have the same ratio of the two: 1300 kg gets
  // 6500.
  s.MaxDriveForce = kind.Mass * 5.0f;
  // The default 80 mph becomes about 35.8 m/s.
  s.ForwardSpeedLimit = kind.MaxSpeed * kMphToMetresPerSecond;
  s.MaxSteerAngle = kind.MaxSteer;
  s.HighSpeedSteerAngle = kind.MaxSteer;
  // The handler turns the wheels at its own pace; the controller should follow at once.
  s.SteerRate = 1000.0f;
  s.CenterOfMassOffset = {0.0f, -0.2f, 0.0f};
  for (const TrafficCarWheel& w : kind.Wheels) {
    WheelSettings wheel;
    // Mounted above the rest position by the rest length: a centre at 0.33 is hung from 0.58.
    wheel.Position = w.Position + Vector3{0.0f, kSuspensionTravel, 0.0f};
    wheel.Radius = w.Radius;
    wheel.SuspensionRestLength = kSuspensionTravel;
    wheel.IsSteered = w.Front;
    wheel.IsDriven = !w.Front;
    wheel.HasHandbrake = !w.Front;
    s.Wheels.push_back(wheel);
  }
  return s;
}

AudioSourceComponent* Sound(GameObject& car, bool loop, SoundSynth* sounds, const std::string& name) {
  auto* source = car.AddComponent<AudioSourceComponent>();
  // Without a synth or a name the source is still made, just without a clip, so the handler and
  // reference data get a component either way.
  if (sounds && !name.empty()) source->Source().SetClip(sounds->GetClip(name));
  source->Source().SetLoop(loop);
  source->Source().SetSpatial(true);
  source->Source().SetDistanceRange(5.0f, 120.0f);
  return source;
}

}  // namespace

GameObject* TrafficCarFactory::Build(Scene& scene, Transform* parent, const TrafficCarTemplate& kind,
                                     Vector3 position, Quaternion rotation, SoundSynth* sounds) {
  GameObject* car = scene.CreateGameObject(kind.Name, parent);
  car->SetTag("AI");
  car->SetLayer(Layers::NameToLayer("AIVehicles"));
  car->GetTransform().SetPositionAndRotation(position, rotation);

  auto* box = car->AddComponent<BoxCollider>();
  box->SetSize(kind.BodySize);
  // The origin is below the box: clearance 0.3 and height 1.4 put the centre at 1.0.
  box->SetCenter({0.0f, kind.BodyClearance + kind.BodySize.y * 0.5f, 0.0f});
  auto* body = car->AddComponent<Rigidbody>();
  body->SetMass(kind.Mass);
  // Made as the runtime keeps a far car (kinematic, no gravity, touching nothing), so the body is built
  // once: every change to a built body rebuilds it.
  body->SetIsKinematic(true);
  body->SetDetectCollisions(false);
  body->SetUseGravity(false);

  // The painted lower body takes the box's bottom three fifths; the cabin sits on it.
  const Vector3 lower{kind.BodySize.x, kind.BodySize.y * 0.6f, kind.BodySize.z};
  GameObject* paint = scene.CreateGameObject("Body", &car->GetTransform());
  paint->GetTransform().SetLocalPosition({0.0f, kind.BodyClearance + lower.y * 0.5f, 0.0f});
  paint->GetTransform().SetLocalScale(lower);
  // A material of its own per car, unlike the shared glass and rubber, because the colour differs.
  // With no colours listed it keeps the material's default.
  auto material = std::make_shared<Material>();
  if (!kind.Colours.empty())
    material->color = kind.Colours[static_cast<size_t>(Random::Range(0, static_cast<int>(kind.Colours.size())))];
  auto* renderer = paint->AddComponent<MeshRenderer>(UnitBox(), material);

  GameObject* effects = scene.CreateGameObject("Effects", &car->GetTransform());
  effects->GetTransform().SetLocalPosition(kind.EffectPoint);

  auto* handler = car->AddComponent<AICarHandler>();
  handler->WheelSettings = ControllerSettings(kind);
  handler->VehicleBodyRenderer = renderer;
  handler->ParticleTransform = &effects->GetTransform();
  handler->EngineAudioSource = Sound(*car, true, sounds, kind.EngineSound);
  handler->EngineTransmission = Sound(*car, true, sounds, kind.TransmissionSound);
  handler->BurningAudioSource = Sound(*car, true, sounds, "FireBurningLoop");
  handler->Config.MaxSpeed = kind.MaxSpeed;
  handler->Config.MaxSteer = kind.MaxSteer;
  handler->Config.ForceAmount = kind.ForceAmount;

  auto* refs = car->AddComponent<VehicleRefData>();
  refs->HornAudio = Sound(*car, false, sounds, kind.HornSound);
  refs->CarHandlerScript = handler;
  refs->Rigidbody = body;
  // Front wheels first: the handler steers visual wheels 0 and 1.
  std::vector<size_t> order;
  // Two passes keep the template's order within the front and the rear group: a template listing
  // rear, rear, front, front gives the order 2, 3, 0, 1.
  for (bool front : {true, false})
    for (size_t i = 0; i < kind.Wheels.size(); ++i)
      if (kind.Wheels[i].Front == front) order.push_back(i);
  for (size_t i : order) {
    const TrafficCarWheel& w = kind.Wheels[i];
    GameObject* wheel = scene.CreateGameObject(w.Front ? "Front Wheel" : "Rear Wheel", &car->GetTransform());
    wheel->GetTransform().SetLocalPosition(w.Position);
    refs->Wheels.emplace_back(&wheel->GetTransform());
    handler->Config.WheelTransforms.emplace_back(&wheel->GetTransform());
    (w.Front ? handler->Config.FrontWheels : handler->Config.RearWheels).push_back(static_cast<int>(i));
  }
  // Comes last because it finds the wheels through VehicleRefData and hangs the tyres under them.
  AddShape(scene, *car, kind, lower, kind.BodyClearance + lower.y);
  return car;
}

}  // namespace sv
