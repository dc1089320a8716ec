/*
 * Turns a vehicle's measurements and colours into a model of plain boxes and cylinders.
 * VehicleLookFor derives the look from a roster entry, and BuildVehicleModel hands it to a
 * ModelBuilder, which measures the body once and then adds the parts step by step. The shell has
 * to come first, because it records the roof and eye positions that the driver's eye and the light
 * bar use. BuildTrailerModel works on its own and shares only the tyres. Positions are in metres
 * with x to the right, z forward and y 0 at the ground under the wheels.
 */
#include "world/VehicleModel.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicles/SirenHandler.h"
#include "vehicles/TrailerController.h"
#include "vehicles/VehicleRoster.h"
#include "world/CityMeshBatch.h"

namespace sv {

namespace {

/// A tyre with its hub and a spoke (so the roll shows) under `wheel`, whose x is the axle; `out` shifts
/// it along the axle (negative: to the left).
void AddTyre(GameObject& wheel, float radius, float width, float out) {
  // Created on the first call and shared by the tyres after it, so recolouring one of these
  // materials would recolour them all. The cylinder is 1 across and 1 tall, which lets the scales
  // below be read as metres: a radius of 0.4 gives 0.8.
  static const std::shared_ptr<Mesh> tyreMesh = Mesh::Cylinder(0.5f, 1.0f, 18);
  static const std::shared_ptr<Mesh> unit = Mesh::Box();
  static const std::shared_ptr<Material> rubber = Material::Flat({0.07f, 0.07f, 0.08f, 1.0f});
  static const std::shared_ptr<Material> rim = Material::Flat({0.55f, 0.56f, 0.58f, 1.0f});
  CityMeshBatch tyre, hub;
  tyre.Add(*tyreMesh, Vector3::zero(), {radius * 2.0f, width, radius * 2.0f}, Color::white());
  hub.Add(*tyreMesh, {0, width * 0.5f + 0.01f, 0}, {radius * 1.1f, 0.03f, radius * 1.1f}, Color::white());
  hub.Add(*unit, {0, width * 0.5f + 0.03f, 0}, {radius * 1.2f, 0.02f, 0.1f}, Color::white());
  for (auto [batch, material, name] : {std::tuple{&tyre, rubber, "Tyre"}, std::tuple{&hub, rim, "Hub"}}) {
    GameObject* go = wheel.GetScene().CreateGameObject(name, &wheel.GetTransform());
    go->SetLayer(wheel.Layer());
    go->GetTransform().SetLocalPosition({out, 0, 0});
    // Cylinders stand along y; the axle runs along x, the hub facing outwards.
    go->GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, out < 0.0f ? 90.0f : -90.0f));
    go->AddComponent<MeshRenderer>(batch->Take(), material);
  }
}

// Each lamp is lit for a quarter second and dark for the next, the two colours taking turns.
constexpr float kFlashOn = 0.25f;

Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Builds one model and is then done: wheels and siren lights pile up in `model`, so a second Build
// would repeat them. It keeps references to the container and the look, which must live as long as
// the builder.
class ModelBuilder {
 public:
  ModelBuilder(GameObject& container, const VehicleLook& look)
      : scene(container.GetScene()), container(container), look(look) {}

  VehicleModel Build() {
    model.Root = scene.CreateGameObject("Model", &container.GetTransform());
    model.Root->SetLayer(container.Layer());
    const Vector3 s = look.BodySize;
    L = s.z;
    W = s.x;
    H = s.y;
    y0 = look.Lift;
    // The limits leave room for both cab and box whatever the look asks for: at 8 m long, a share
    // of 0.26 gives a 2.08 m cab, while 0.05 is raised to 0.15 and gives 1.2 m.
    cabLength = std::clamp(look.CabShare, 0.15f, 0.6f) * L;
    cabHeight = std::clamp(look.CabHeightShare, 0.5f, 1.0f) * H;
    bodyPaint = Material::Flat(look.BodyColor);
    // Tinted but see-through, so the driver's eye inside the cab looks out through the windscreen.
    glass = Material::Flat({0.10f, 0.13f, 0.18f, 0.45f});
    trim = Material::Flat({0.16f, 0.16f, 0.17f, 1.0f});

    BuildShell();
    PlaceDriversEye();
    BuildLivery();
    BuildLights();
    BuildLightBar();
    BuildRearDoors();
    if (look.HasLadder) BuildLadder();
    BuildWheels();
    return model;
  }

 private:
  // A null parent means the model root, which must exist by then. The size goes into the mesh and
  // not into the transform's scale, so children of a part can be placed in plain metres without
  // being stretched.
  GameObject* Part(Transform* parent, const std::string& name, Vector3 position, Vector3 size,
                   const std::shared_ptr<Material>& material) {
    GameObject* go = scene.CreateGameObject(name, parent ? parent : &model.Root->GetTransform());
    go->SetLayer(container.Layer());
    go->GetTransform().SetLocalPosition(position);
    go->AddComponent<MeshRenderer>(Mesh::Box(size), material);
    return go;
  }
  GameObject* Part(const std::string& name, Vector3 position, Vector3 size,
                   const std::shared_ptr<Material>& material) {
    return Part(nullptr, name, position, size, material);
  }

  // Decides between the two body plans wherever they differ: shell, livery height, light bar and
  // rear doors. A style not named here gets the tall box behind a cab.
  bool IsLowBody() const {
    return look.LookStyle == VehicleLook::Style::ResponseCar || look.LookStyle == VehicleLook::Style::Pickup;
  }

  /// Body and cab. Vans and trucks: a tall box behind a lower cab. Cars and pickups: a low hull with the
  /// cab (a glasshouse) on top.
  void BuildShell() {
    const float front = L * 0.5f;
    if (IsLowBody()) {
      const float hull = H * 0.5f;
      model.Body = Part("Body", {0, y0 + hull * 0.5f, 0}, {W, hull, L}, bodyPaint);
      const bool pickup = look.LookStyle == VehicleLook::Style::Pickup;
      // For a 5 m pickup the cab is 2.1 m long and centred at z 0.55, reaching from -0.5 to 1.6
      // with 0.9 m of bonnet ahead. A 5 m car's cab is 2.5 m long, from -1.5 to 1.0.
      const float cabLen = pickup ? L * 0.42f : L * 0.5f;
      const float cabZ = pickup ? front - L * 0.28f - cabLen * 0.5f + L * 0.1f : -L * 0.05f;
      const float top = H - hull;
      model.Cab = Part("Cab", {0, y0 + hull + top * 0.5f, cabZ}, {W * 0.94f, top, cabLen}, bodyPaint);
      Part(&model.Cab->GetTransform(), "Windscreen", {0, top * 0.05f, cabLen * 0.5f + 0.02f},
           {W * 0.86f, top * 0.7f, 0.04f}, glass);
      Part(&model.Cab->GetTransform(), "SideWindows", {0, top * 0.05f, 0},
           {W * 0.96f, top * 0.6f, cabLen * 0.8f}, glass);
      roofY = y0 + H;
      roofZ = cabZ;
      roofWidth = W * 0.9f;
      eyeHeight = roofY - 0.28f;
      eyeZ = cabZ + cabLen * 0.1f;
      if (pickup) {
        // The load bed's walls behind the cab.
        const float bedLen = front + (cabZ - cabLen * 0.5f);
        const float bedZ = -front + bedLen * 0.5f;
        for (float side : {-1.0f, 1.0f})
          Part("BedWall", {side * (W * 0.5f - 0.05f), y0 + hull + 0.2f, bedZ}, {0.1f, 0.4f, bedLen},
               bodyPaint);
      }
      return;
    }
    // Box and cab share the length with no gap: with 8 m and a 2 m cab, the box runs from -4 to 2
    // and the cab from 2 to 4.
    const float rearLen = L - cabLength;
    model.Body = Part("Body", {0, y0 + H * 0.5f, -cabLength * 0.5f}, {W, H, rearLen}, bodyPaint);
    const float cabZ = front - cabLength * 0.5f;
    model.Cab = Part("Cab", {0, y0 + cabHeight * 0.5f, cabZ}, {W, cabHeight, cabLength}, bodyPaint);
    Part(&model.Cab->GetTransform(), "Windscreen", {0, cabHeight * 0.22f, cabLength * 0.5f + 0.02f},
         {W * 0.88f, cabHeight * 0.4f, 0.04f}, glass);
    Part(&model.Cab->GetTransform(), "SideWindows", {0, cabHeight * 0.22f, cabLength * 0.05f},
         {W + 0.02f, cabHeight * 0.36f, cabLength * 0.6f}, glass);
    // The roof recorded is the cab's, which can be lower than the box behind, so the light bar
    // sits on the cab.
    roofY = y0 + cabHeight;
    roofZ = cabZ;
    roofWidth = W * 0.85f;
    // The windscreen is centred at the same 0.72 of the cab height (half plus 0.22), which puts
    // the eye level with the middle of the glass.
    eyeHeight = y0 + cabHeight * 0.72f;
    eyeZ = cabZ - cabLength * 0.1f;
  }

  /// The first-person camera sits where the driver's eyes are: in the left seat, under the cab roof and
  /// its light bar, looking out through the windscreen.
  void PlaceDriversEye() {
    if (Transform* eye = container.GetTransform().Find("Camera1stPerson"))
      eye->SetLocalPosition({-W * 0.22f, eyeHeight, eyeZ});
  }

  void BuildLivery() {
    std::shared_ptr<Material> band;
    if (look.CheckeredLivery) {
      // The second colour is the ground and the first the squares. VehicleLookFor gives the
      // response car and the recovery truck a second colour equal to the body's, so the squares
      // look painted straight on.
      band = Material::Flat(look.LiveryColor2);
      band->pattern = Material::Pattern::Checker;
      band->patternColor = look.LiveryColor;
      band->patternScale = 0.5f;
    } else {
      band = Material::Flat(look.LiveryColor);
    }
    // The band's mesh spans 0..0.5 m in its own y, so the checker squares line up with its edges.
    const float bandBottom = y0 + (IsLowBody() ? H * 0.12f : 0.3f);
    GameObject* go = scene.CreateGameObject("Livery", &model.Root->GetTransform());
    go->SetLayer(container.Layer());
    go->GetTransform().SetLocalPosition({0, bandBottom, 0});
    CityMeshBatch batch;
    static const std::shared_ptr<Mesh> unit = Mesh::Box();
    // A ring of four panels rather than a box: from the driver's seat a box's top would read as a
    // striped floor across the cab.
    for (float side : {-1.0f, 1.0f}) {
      batch.Add(*unit, {side * (W * 0.5f + 0.008f), 0.25f, 0}, {0.016f, 0.5f, L - 0.04f}, Color::white());
      batch.Add(*unit, {0, 0.25f, side * (L * 0.5f - 0.02f)}, {W + 0.03f, 0.5f, 0.016f}, Color::white());
    }
    go->AddComponent<MeshRenderer>(batch.Take(), band);

    if (look.LookStyle == VehicleLook::Style::Ambulance) {
      // Red crosses high on each side of the box and on the roof.
      auto red = Material::Flat(look.LiveryColor);
      const float z = -cabLength * 0.5f, y = y0 + H * 0.72f;
      for (float side : {-1.0f, 1.0f}) {
        Part("Cross", {side * (W * 0.5f + 0.01f), y, z}, {0.02f, 0.7f, 0.22f}, red);
        Part("Cross", {side * (W * 0.5f + 0.01f), y, z}, {0.02f, 0.22f, 0.7f}, red);
      }
      Part("RoofCross", {0, y0 + H + 0.01f, z}, {0.3f, 0.02f, 1.0f}, red);
      Part("RoofCross", {0, y0 + H + 0.01f, z}, {1.0f, 0.02f, 0.3f}, red);
    }
    if (look.LookStyle == VehicleLook::Style::FireEngine) {
      // Roller-shutter lockers along the sides above the band.
      auto shutter = Material::Flat({0.52f, 0.52f, 0.55f, 1.0f});
      shutter->pattern = Material::Pattern::Stripes;
      shutter->patternColor = {0.40f, 0.40f, 0.43f, 1.0f};
      shutter->patternScale = 6.0f;
      const float rearLen = L - cabLength;
      // Three equal bays with 0.6 m between lockers, so the rear box must be longer than 1.8 m.
      // With 8 m and a 2.08 m cab each bay is 1.97 m, each locker 1.37 m, and the centres fall at
      // about -3.01, -1.04 and 0.93.
      const float lockerLen = rearLen / 3.0f - 0.6f;
      const float top = y0 + H * 0.78f, bottom = bandBottom + 0.75f;
      for (int i = 0; i < 3; ++i) {
        const float z = -L * 0.5f + rearLen / 3.0f * (static_cast<float>(i) + 0.5f);
        for (float side : {-1.0f, 1.0f})
          Part("Locker", {side * (W * 0.5f + 0.01f), (top + bottom) * 0.5f, z},
               {0.02f, top - bottom, lockerLen}, shutter);
      }
    }
  }

  void BuildLights() {
    auto head = Material::Emissive({1.0f, 0.97f, 0.85f, 1.0f});
    auto tail = Material::Emissive({0.80f, 0.05f, 0.05f, 1.0f});
    const float y = y0 + 0.32f;
    for (float side : {-1.0f, 1.0f}) {
      Part("Headlight", {side * (W * 0.5f - 0.28f), y, L * 0.5f + 0.01f}, {0.34f, 0.18f, 0.04f}, head);
      Part("TailLight", {side * (W * 0.5f - 0.07f), y + 0.25f, -L * 0.5f - 0.01f}, {0.12f, 0.5f, 0.04f},
           tail);
    }
    Part("FrontBumper", {0, y0 + 0.1f, L * 0.5f + 0.05f}, {W + 0.04f, 0.2f, 0.12f}, trim);
    Part("RearBumper", {0, y0 + 0.1f, -L * 0.5f - 0.05f}, {W + 0.04f, 0.2f, 0.12f}, trim);
  }

  void Lamp(Transform* parent, const std::string& name, Vector3 position, Vector3 size, Color color) {
    // The lens glows at 55% of the colour even with the siren off, while the flare on its top
    // carries the full colour. The order of Lamp calls fixes each flare's index, which
    // BuildLightBar relies on.
    GameObject* lens = Part(parent, name, position, size, Material::Emissive(Scaled(color, 0.55f)));
    GameObject* glow = scene.CreateGameObject(name + "Glow", &lens->GetTransform());
    glow->SetLayer(container.Layer());
    glow->GetTransform().SetLocalPosition({0, size.y * 0.5f, 0});
    auto* flare = glow->AddComponent<LensFlare>();
    flare->SetColor(color);
    flare->SetSize(std::max(0.5f, W * 0.3f));
    flare->SetEnabled(false);  // the siren switches them
    model.SirenLights.push_back(flare);
  }

  void BuildLightBar() {
    const float barWidth = roofWidth;
    GameObject* bar = Part("LightBar", {0, roofY + 0.06f, roofZ + (IsLowBody() ? 0.0f : cabLength * 0.15f)},
                           {barWidth, 0.12f, 0.3f}, trim);
    const float lensWidth = barWidth * 0.42f;
    Lamp(&bar->GetTransform(), "SirenLeft", {-barWidth * 0.25f, 0.12f, 0}, {lensWidth, 0.14f, 0.28f},
         look.SirenColorA);
    Lamp(&bar->GetTransform(), "SirenRight", {barWidth * 0.25f, 0.12f, 0}, {lensWidth, 0.14f, 0.28f},
         look.SirenColorB);
    if (!IsLowBody()) {
      // A pair at the top back corners, seen by the traffic behind.
      const float z = -L * 0.5f + 0.15f;
      // Colours are swapped compared with the front pair, so the same colour sits on opposite
      // corners.
      Lamp(nullptr, "SirenRearLeft", {-W * 0.5f + 0.2f, y0 + H + 0.07f, z}, {0.3f, 0.14f, 0.22f},
           look.SirenColorB);
      Lamp(nullptr, "SirenRearRight", {W * 0.5f - 0.2f, y0 + H + 0.07f, z}, {0.3f, 0.14f, 0.22f},
           look.SirenColorA);
    }
    // The siren's lists run in parallel, so each lamp must add one entry to all of them. The
    // handler has to be on the container before the model is built, or the lamps are never handed
    // over.
    if (auto* siren = container.GetComponent<SirenHandler>()) {
      for (size_t i = 0; i < model.SirenLights.size(); ++i) {
        // Lamps of colour A lead, colour B follows: left/rear-right, then right/rear-left.
        const bool second = (i == 1 || i == 2);
        // Both patterns last 0.5 s: the leading lamps use 0 + 0.25 + 0.25, the others 0.25 + 0.25
        // + 0, so one colour comes on as the other goes off. Low bodies have just indices 0 and 1.
        siren->SirenLights.emplace_back(model.SirenLights[i]);
        siren->SirenTimingsStart.push_back(second ? kFlashOn : 0.0f);
        siren->SirenTimingsEnd.push_back(kFlashOn);
        siren->SirenTimingsWait.push_back(second ? 0.0f : kFlashOn);
        siren->SirenCounters.push_back(0.0f);
      }
    }
  }

  void BuildRearDoors() {
    const float doorWidth = (W - 0.3f) * 0.5f;
    const float doorHeight = (IsLowBody() ? H * 0.5f : H) - 0.15f;
    const float y = y0 + 0.05f + doorHeight * 0.5f;
    auto handleMat = Material::Flat({0.6f, 0.6f, 0.62f, 1.0f});
    for (float side : {-1.0f, 1.0f}) {
      // An empty hinge at the outer edge carries the door, so turning the hinge swings the door
      // about that edge. For a 2.3 m body the hinges sit 1 m either side of the middle and the
      // doors meet there with a 2 cm gap. EquipVehicle finds the hinges by these names.
      GameObject* hinge =
          scene.CreateGameObject(side < 0 ? "RearDoorLeft" : "RearDoorRight", &model.Root->GetTransform());
      hinge->SetLayer(container.Layer());
      hinge->GetTransform().SetLocalPosition({side * (W * 0.5f - 0.15f), y, -L * 0.5f - 0.03f});
      GameObject* door = Part(&hinge->GetTransform(), "Door", {-side * doorWidth * 0.5f, 0, 0},
                              {doorWidth - 0.02f, doorHeight, 0.05f}, bodyPaint);
      if (!IsLowBody())
        Part(&door->GetTransform(), "DoorWindow", {0, doorHeight * 0.25f, -0.03f},
             {doorWidth * 0.6f, doorHeight * 0.22f, 0.02f}, glass);
      Part(&door->GetTransform(), "Handle", {-side * (doorWidth * 0.4f), -doorHeight * 0.05f, -0.04f},
           {0.05f, 0.2f, 0.03f}, handleMat);
      (side < 0 ? model.RearDoorLeft : model.RearDoorRight) = &hinge->GetTransform();
    }
  }

  void BuildLadder() {
    auto metal = Material::Flat({0.80f, 0.81f, 0.84f, 1.0f});
    // Covers 95% of the box's length and 60% of the cab's: with 8 m and a 2.08 m cab it is 6.87 m,
    // from -3.9 to 2.97, reaching out over the cab.
    const float length = (L - cabLength) * 0.95f + cabLength * 0.6f;
    const float z = -L * 0.5f + length * 0.5f + 0.1f;
    GameObject* ladder = scene.CreateGameObject("Ladder", &model.Root->GetTransform());
    ladder->SetLayer(container.Layer());
    ladder->GetTransform().SetLocalPosition({0, y0 + H + 0.22f, z});
    const float gap = W * 0.26f;
    for (float side : {-1.0f, 1.0f})
      Part(&ladder->GetTransform(), "Rail", {side * gap, 0, 0}, {0.09f, 0.14f, length}, metal);
    for (float rz = -length * 0.5f + 0.2f; rz < length * 0.5f; rz += 0.42f)
      Part(&ladder->GetTransform(), "Rung", {0, 0, rz}, {gap * 2.0f, 0.05f, 0.05f}, metal);
    // The turntable and the legs it rests on.
    Part("LadderMount", {0, y0 + H + 0.08f, -L * 0.5f + 0.8f}, {W * 0.55f, 0.16f, 0.9f}, trim);
    model.Ladder = ladder;
  }

  void BuildWheels() {
    auto* controller = container.GetComponent<VehicleController>();
    std::vector<Vector3> centres;
    if (controller && !controller->Settings().Wheels.empty()) {
      // Height comes from the radius and not from the setting's own y, so the wheel rests on y 0.
      // Centres keep the controller's order, because SetWheelVisual below pairs them by index.
      for (const WheelSettings& w : controller->Settings().Wheels)
        centres.push_back({w.Position.x, w.Radius, w.Position.z});
    } else {
      // Front left, front right, rear left, rear right.
      for (int i = 0; i < 4; ++i)
        centres.push_back({(i % 2 == 0 ? -1.0f : 1.0f) * look.HalfTrack, look.WheelRadius,
                           (i < 2 ? 1.0f : -1.0f) * look.HalfBase});
    }
    const float r = look.WheelRadius;
    const float width = std::max(0.22f, r * 0.7f);
    for (size_t i = 0; i < centres.size(); ++i) {
      GameObject* wheel = scene.CreateGameObject("Wheel" + std::to_string(i), &model.Root->GetTransform());
      wheel->SetLayer(container.Layer());
      wheel->GetTransform().SetLocalPosition(centres[i]);
      // Out far enough that the tyre's face shows beside the body.
      const float out = std::max(0.0f, W * 0.5f - std::abs(centres[i].x)) + width * 0.5f - 0.05f;
      // With a 2 m body, a wheel at x 0.8 and a 0.245 m tyre, the shift is 0.2 + 0.1225 - 0.05 =
      // 0.2725, so the tyre's inner face lies 5 cm inside the body's side. The wheel transform
      // itself stays at the axle position, and the sign of x picks the side.
      AddTyre(*wheel, r, width, centres[i].x < 0.0f ? -out : out);
      model.Wheels.push_back(&wheel->GetTransform());
      if (controller) controller->SetWheelVisual(static_cast<int>(i), &wheel->GetTransform());
    }
  }

  Scene& scene;
  GameObject& container;
  const VehicleLook& look;
  VehicleModel model;
  // Body length, width and height, then the height of its underside above the ground; set at the
  // start of Build and read by the steps after it.
  float L = 0, W = 0, H = 0, y0 = 0, cabLength = 0, cabHeight = 0;
  // Top, centre and usable width of the cab roof, left by BuildShell for the light bar.
  float roofY = 0, roofZ = 0, roofWidth = 0;
  float eyeHeight = 0, eyeZ = 0;
  std::shared_ptr<Material> bodyPaint, glass, trim;
};

bool NameHas(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

}  // namespace

VehicleLook VehicleLookFor(const VehicleRosterEntry& entry) {
  VehicleLook look;
  look.BodySize = entry.BodySize;
  look.HalfTrack = entry.HalfTrack;
  look.HalfBase = entry.HalfBase;
  look.WheelRadius = entry.WheelRadius;
  // The first match wins: the fire engine flag beats the name, and a name with both Pickup and
  // Truck gets the pickup look. Fields a branch does not set keep VehicleLook's defaults, as the
  // ambulance's colours do.
  if (entry.IsFireEngine) {
    look.LookStyle = VehicleLook::Style::FireEngine;
    look.BodyColor = {0.78f, 0.06f, 0.05f, 1.0f};
    look.LiveryColor = {0.95f, 0.95f, 0.92f, 1.0f};
    look.CheckeredLivery = false;
    look.SirenColorA = look.SirenColorB = {0.15f, 0.35f, 1.0f, 1.0f};
    look.HasLadder = true;
    look.CabShare = 0.26f;
    look.CabHeightShare = 0.82f;
  } else if (NameHas(entry.Name, "Ambulance")) {
    look.LookStyle = VehicleLook::Style::Ambulance;
  } else if (NameHas(entry.Name, "Pickup")) {
    look.LookStyle = VehicleLook::Style::Pickup;
    look.BodyColor = {0.94f, 0.94f, 0.92f, 1.0f};
    look.LiveryColor = {1.0f, 0.45f, 0.05f, 1.0f};
    look.CheckeredLivery = false;
    look.SirenColorB = {1.0f, 0.6f, 0.05f, 1.0f};
  } else if (NameHas(entry.Name, "Truck")) {
    look.LookStyle = VehicleLook::Style::RecoveryTruck;
    look.BodyColor = {0.95f, 0.72f, 0.08f, 1.0f};
    look.LiveryColor = {0.1f, 0.1f, 0.1f, 1.0f};
    look.LiveryColor2 = {0.95f, 0.72f, 0.08f, 1.0f};
    look.SirenColorA = look.SirenColorB = {1.0f, 0.6f, 0.05f, 1.0f};
    look.CabShare = 0.3f;
    look.CabHeightShare = 0.8f;
  } else {
    look.LookStyle = VehicleLook::Style::ResponseCar;
    look.BodyColor = {0.80f, 0.92f, 0.10f, 1.0f};
    look.LiveryColor = {0.10f, 0.25f, 0.75f, 1.0f};
    look.LiveryColor2 = {0.80f, 0.92f, 0.10f, 1.0f};
    look.SirenColorB = {0.15f, 0.35f, 1.0f, 1.0f};
  }
  return look;
}

VehicleModel BuildVehicleModel(GameObject& container, const VehicleLook& look) {
  return ModelBuilder(container, look).Build();
}

GameObject* BuildTrailerModel(GameObject& trailer, const TrailerSpec& spec, float wheelRadius, Color color) {
  Scene& scene = trailer.GetScene();
  GameObject* root = scene.CreateGameObject("Model", &trailer.GetTransform());
  root->SetLayer(trailer.Layer());
  auto part = [&](const char* name, Vector3 position, Vector3 size, std::shared_ptr<Material> material) {
    GameObject* go = scene.CreateGameObject(name, &root->GetTransform());
    go->SetLayer(trailer.Layer());
    go->GetTransform().SetLocalPosition(position);
    go->AddComponent<MeshRenderer>(Mesh::Box(size), std::move(material));
  };
  const Vector3 s = spec.Size;
  // The same lift as the trailer's collider box: a flatbed with low sides, and a drawbar forward.
  constexpr float lift = 0.3f;
  auto paint = Material::Flat(color);
  auto dark = Material::Flat({0.16f, 0.16f, 0.17f, 1.0f});
  // The bed spans 0.3 to 0.6 m above the ground. The loader ramps and cargo in TrailerFittings are
  // placed from the same 0.6, so both must change together.
  part("Bed", {0, lift + 0.15f, 0}, {s.x, 0.3f, s.z}, paint);
  for (float side : {-1.0f, 1.0f})
    part("Side", {side * (s.x * 0.5f - 0.04f), lift + 0.3f + s.y * 0.2f, 0}, {0.08f, s.y * 0.4f, s.z}, paint);
  // Its tip, 0.8 m ahead of the bed, is where AddTowRope puts the eye the rope ties to.
  part("Drawbar", {0, lift + 0.1f, s.z * 0.5f + 0.4f}, {0.12f, 0.1f, 0.8f}, dark);
  auto tail = Material::Emissive({0.80f, 0.05f, 0.05f, 1.0f});
  for (float side : {-1.0f, 1.0f})
    part("TailLight", {side * (s.x * 0.5f - 0.15f), lift + 0.2f, -s.z * 0.5f - 0.01f}, {0.2f, 0.1f, 0.03f},
         tail);
  // Tyres hang on the wheel transforms the controller already holds, so its list has to be filled
  // before this call; without a controller the trailer gets no tyres.
  if (auto* control = trailer.GetComponent<TrailerController>()) {
    const float width = std::max(0.22f, wheelRadius * 0.7f);
    for (const TrailerWheel& w : control->wheels) {
      Transform* wheel = w.Wheel.Get();
      if (!wheel) continue;
      const float out =
          std::max(0.0f, s.x * 0.5f - std::abs(wheel->LocalPosition().x)) + width * 0.5f - 0.05f;
      AddTyre(wheel->GetGameObject(), wheelRadius, width, wheel->LocalPosition().x < 0.0f ? -out : out);
    }
  }
  return root;
}

}  // namespace sv
