/*
 * Builds cities out of generated map layouts and checks, by physics, what a vehicle or a person in
 * them would meet. The two shipped maps are generated once and shared; a test takes a whole one or
 * cuts a piece out of it, and a scene wrapper builds that piece and syncs its colliders. Most
 * checks then cast rays and compare the layer and height of the hit with the numbers in the
 * layout, while others drop boxes or vehicles and step the scene in fixed frames. Layout positions
 * are 2D, so their y is the world's z.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "maps/CityCut.h"
#include "maps/CityGenerator.h"
#include "maps/CityLayoutFile.h"
#include "maps/CityTerrain.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshSetRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicles/PlayerVehicleBuilder.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleRoster.h"
#include "vehicles/WaterCollisionHandler.h"
#include "world/CityBuilder.h"
#include "world/CityCells.h"
#include "world/WorldBuilder.h"

namespace sv {
namespace {

// Generated on the first call and kept for the rest of the program, so the layouts and pieces
// taken from it can be held by reference. The settings are dereferenced unchecked, so the name
// must be that of a shipped map.
const GeneratedMap& Wrenfield() {
  static const GeneratedMap map = GenerateMap(*ShippedMapSettings("Wrenfield"));
  return map;
}
const GeneratedMap& Harbourside() {
  static const GeneratedMap map = GenerateMap(*ShippedMapSettings("Harbourside"));
  return map;
}

/// Remembers the tags of the triggers its object entered.
class TriggerProbe : public Behaviour {
 public:
  std::vector<std::string> Entered;
  // One tag is added per enter event and none is removed, so entering the same trigger twice shows
  // up as two entries.
  void OnTriggerEnter(Collider& other) override { Entered.push_back(other.GetGameObject().Tag()); }
};

/// A piece of a map built into a scene with physics.
class CityScene {
 public:
  // Keeps a reference to the layout, not a copy: the caller's layout must outlive this object. The
  // final sync lets rays find the new colliders although no frame has run yet.
  explicit CityScene(const CityLayout& layout) : layout(layout) {
    map = scene.CreateGameObject(layout.Name);
    city = BuildCity(scene, layout, &map->GetTransform());
    world.SyncTransforms();
  }

  /// What a ray straight down from 300 m above (x, z) hits first, ignoring triggers.
  RaycastHit Down(float x, float z) {
    // The ray is 600 m long, so it reaches down to y = -300, well below a river bed. On a miss the
    // hit keeps its null collider, which LayerOf turns into "nothing".
    RaycastHit hit;
    world.Raycast({x, 300.0f, z}, {0, -1, 0}, &hit, 600.0f, Layers::AllLayers, QueryTriggerInteraction::Ignore);
    return hit;
  }
  static std::string LayerOf(const RaycastHit& hit) {
    return hit.collider ? std::string(Layers::LayerToName(hit.collider->GetGameObject().Layer())) : "nothing";
  }
  // The cube has 1.5 m sides, so at rest its centre lies 0.75 m above whatever it landed on.
  TriggerProbe* DropBox(Vector3 position) {
    GameObject* go = scene.CreateGameObject("Probe");
    go->GetTransform().SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize({1.5f, 1.5f, 1.5f});
    go->AddComponent<Rigidbody>();
    return go->AddComponent<TriggerProbe>();
  }
  VehicleData Ambulance(Vector3 at, float heading) {
    VehicleRosterEntry entry;
    entry.Name = "City Ambulance";
    return Vehicle(entry, at, heading);
  }
  VehicleData Vehicle(const VehicleRosterEntry& entry, Vector3 at, float heading) {
    VehicleData v = BuildPlayerVehicle(scene, entry);
    v.Container->GetTransform().SetPosition(at);
    v.Container->GetTransform().SetEulerAngles({0.0f, heading, 0.0f});
    // Switched on only once position and heading are set, so it does not become active somewhere
    // else first.
    v.Container->SetActive(true);
    return v;
  }
  void Frames(int n) {
    // Fixed steps of 0.02 s: 100 frames are 2 s of game time.
    for (int i = 0; i < n; ++i) scene.Frame(0.02f);
  }

  const CityLayout& layout;
  Scene scene;
  // Must stay declared after the scene, since members are initialised in order of declaration and
  // this one is made by the scene.
  PhysicsWorld& world = scene.AddSystem<PhysicsWorld>();
  GameObject* map = nullptr;
  CityObjects city;
};

/// The town round the spawn junction, small enough to build for every test.
const CityLayout& Downtown() {
  // A 600 m square centred on the origin. Being static, it outlives every CityScene that refers to
  // it.
  static const CityLayout cut = CutCityLayout(Wrenfield().Layout, {{-300.0f, -300.0f}, {300.0f, 300.0f}});
  return cut;
}

TEST(CityBuilder, EveryRoadAndJunctionIsDrivableRoadAtGroundLevel) {
  CityScene s(Downtown());
  ASSERT_GT(s.layout.Roads.size(), 20u);
  for (const CityRoad& r : s.layout.Roads) {
    const RaycastHit hit = s.Down(r.Center.x, r.Center.y);
    EXPECT_EQ(CityScene::LayerOf(hit), "Road") << r.Name;
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << r.Name;
  }
  for (const CityJunction& j : s.layout.Junctions) EXPECT_EQ(CityScene::LayerOf(s.Down(j.Center.x, j.Center.y)), "Road");
}

TEST(CityBuilder, BuildingsStandOnTheBuildingsLayerAtTheirHeightAndPavementsAtTheKerb) {
  CityScene s(Downtown());
  // Counted so that a layout with no buildings cannot pass by skipping the loops.
  int checked = 0;
  for (const CityBlock& block : s.layout.Blocks)
    for (const CityBuilding& b : block.Buildings) {
      const RaycastHit hit = s.Down(b.Center.x, b.Center.y);
      EXPECT_EQ(CityScene::LayerOf(hit), "Buildings");
      // Buildings stand on the pavement, not on the road, so a roof is one kerb height above the
      // building's own height.
      EXPECT_NEAR(hit.point.y, s.layout.KerbHeight + b.Size.y, 1e-2f);
      ++checked;
    }
  EXPECT_GT(checked, 40);
  const CityRect a = s.layout.Blocks[0].Area;
  // One metre in from the block's corner is pavement. It shares the Road layer with the
  // carriageway, so only its height tells the two apart.
  const RaycastHit pavement = s.Down(a.Min.x + 1.0f, a.Min.y + 1.0f);
  EXPECT_EQ(CityScene::LayerOf(pavement), "Road");
  EXPECT_NEAR(pavement.point.y, s.layout.KerbHeight, 1e-3f);
  EXPECT_EQ(CityScene::LayerOf(s.Down(s.layout.Hospitals[0].Center.x, s.layout.Hospitals[0].Center.y)), "Buildings");
}

TEST(CityBuilder, TheDropOffBayFiresItsTriggerAndTheRoadNone) {
  CityScene s(Downtown());
  ASSERT_NE(s.city.HospitalBay, nullptr);
  EXPECT_TRUE(s.city.HospitalBay->CompareTag("Hospital"));
  const Vector2 bay = s.layout.Hospitals[0].Bay.Center();
  TriggerProbe* atBay = s.DropBox({bay.x, 1.5f, bay.y});
  TriggerProbe* onRoad = s.DropBox({0.0f, 1.0f, 30.0f});
  s.Frames(100);
  // Compares the whole list, so a second entry into the bay or a touch of some other trigger fails
  // too.
  EXPECT_EQ(atBay->Entered, std::vector<std::string>{"Hospital"});
  EXPECT_TRUE(onRoad->Entered.empty());
  // The box came to rest on the bay, not inside the hospital or below the pavement.
  EXPECT_NEAR(atBay->GetGameObject().GetTransform().Position().y, s.layout.KerbHeight + 0.75f, 0.05f);
}

TEST(CityBuilder, TheRiverIsWaterUnderABridgeThatCarriesTheAvenue) {
  // Raffles Road crossing the river east of the centre.
  const CityLayout cut = CutCityLayout(Wrenfield().Layout, {{700.0f, -150.0f}, {1050.0f, 150.0f}});
  // The cut is a local declared before the scene, so it is destroyed after the scene that refers
  // to it.
  CityScene s(cut);
  const CityWater* river = nullptr;
  for (const CityWater& w : cut.Waters)
    if (w.Name == "River Wren") river = &w;
  ASSERT_NE(river, nullptr);
  const float x = river->Area.Center().x;
  // On the bridge: road at ground level; beside it: the river's bed far below; at its side a parapet.
  const RaycastHit deck = s.Down(x, 0.0f);
  EXPECT_EQ(CityScene::LayerOf(deck), "Road");
  EXPECT_NEAR(deck.point.y, 0.0f, 1e-3f);
  const RaycastHit bed = s.Down(x, 60.0f);
  // Down ignores triggers, so the ray passes through the water surface and stops at the bed.
  EXPECT_NEAR(bed.point.y, -river->Depth, 1e-3f);
  EXPECT_EQ(CityScene::LayerOf(s.Down(x, 8.7f)), "Buildings");
  RaycastHit surface;
  // The water is a trigger, so this ray has to ask for triggers and look at the Water layer alone
  // to find it.
  ASSERT_TRUE(s.world.Raycast({x, 50, 60}, {0, -1, 0}, &surface, 100.0f, Layers::GetMask({"Water"}), QueryTriggerInteraction::Collide));
  EXPECT_TRUE(surface.collider->GetGameObject().CompareTag("Water"));
  // An ambulance in the river touches water; one on the bridge does not.
  const VehicleData wet = s.Ambulance({x, 0.5f, 60.0f}, 0.0f);
  // Heading 90 points it east, along the avenue. It stands at the same x as the wet one, only 60 m
  // away in z, so it also shows that the water volume does not reach up to the deck.
  const VehicleData dry = s.Ambulance({x, 0.5f, 0.0f}, 90.0f);
  s.Frames(100);
  EXPECT_TRUE(wet.Container->GetComponent<WaterCollisionHandler>()->IsTouchingWater());
  EXPECT_FALSE(dry.Container->GetComponent<WaterCollisionHandler>()->IsTouchingWater());
  EXPECT_NEAR(dry.Container->GetTransform().Position().y, 0.0f, 0.3f);
}

struct SlopeCase {
  const char* name;
  Vector2 start;  ///< From the hill's centre, in radii.
  float heading;  ///< Degrees (0 north).
};

class CityBuilderSlopeTest : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(CityBuilderSlopeTest, EveryVehicleDrivesOverTheSteepestHillWithoutRollingOver) {
  const CityLayout& full = Wrenfield().Layout;
  // Yields end() when the map has no hills, hence the check before it is dereferenced.
  const auto steepest = std::max_element(full.Hills.begin(), full.Hills.end(), [](const CityHill& a, const CityHill& b) {
    return CityTerrain::BellSlope(a) < CityTerrain::BellSlope(b);
  });
  ASSERT_NE(steepest, full.Hills.end());
  const CityHill hill = *steepest;
  EXPECT_GT(CityTerrain::BellSlope(hill), 0.08f) << "a hill worth the climb";
  const CityLayout cut = CutCityLayout(full, CityRect::Around(hill.Center, {2.5f * hill.Radius, 2.5f * hill.Radius}));
  const VehicleRosterLoad roster = LoadVehicleRosterFile(DefaultContentDirectory() / "vehicles.json");
  ASSERT_TRUE(roster.Ok()) << roster.Error;
  ASSERT_FALSE(roster.Vehicles.empty());
  for (const VehicleRosterEntry& entry : roster.Vehicles) {
    SCOPED_TRACE(entry.Name);
    // Each vehicle gets a fresh scene, so none can run into the one before it.
    CityScene s(cut);
    // At city speed, straight up the slope or across its steepest part.
    const Vector2 start = hill.Center + GetParam().start * hill.Radius;
    const CityTerrain terrain(cut);
    VehicleData v = s.Vehicle(entry, {start.x, terrain.HeightAt(start) + 1.0f, start.y}, GetParam().heading);
    // Driven here by hand, not by the game's input mapping (which holds the brakes with nobody at the wheel).
    v.CarScript->SetEnabled(false);
    v.SelfRigidbody->SetDrag(0.0f);
    // 0.6 s to fall the last metre and settle on the wheels. The start height is read after this,
    // so the drop does not count as climbing.
    s.Frames(30);
    auto* controller = v.Container->GetComponent<VehicleController>();
    ASSERT_NE(controller, nullptr);
    controller->SetForwardSpeedLimit(16.0f);
    controller->SetBrake(0.0f);
    controller->SetHandbrake(0.0f);
    // Starts at 13 m/s, under the limit of 16. The 200 frames below last 4 s, which is 52 m at
    // that speed, so the 40 m asked for leaves room for slowing on the slope.
    v.SelfRigidbody->SetVelocity(v.Container->GetTransform().Forward() * 13.0f);
    const Vector3 from = v.Container->GetTransform().Position();
    float lowestUp = 1.0f, highest = from.y;
    for (int i = 0; i < 200; ++i) {
      controller->SetThrottle(0.6f);
      s.Frames(1);
      // The y of the unit up vector is the cosine of the tilt: 1 when level, 0 when lying on a
      // side. The worst frame counts, so a vehicle that rolls and rights itself is still caught.
      lowestUp = std::min(lowestUp, v.Container->GetTransform().Up().y);
      highest = std::max(highest, v.Container->GetTransform().Position().y);
    }
    // cos 30° is about 0.866, so no frame may tilt the vehicle by 30 degrees or more.
    EXPECT_GT(lowestUp, std::cos(30.0f * 3.14159265f / 180.0f)) << GetParam().name;
    // It went somewhere, and up the hill.
    const Vector3 to = v.Container->GetTransform().Position();
    EXPECT_GT(Vector2::Distance({from.x, from.z}, {to.x, to.z}), 40.0f);
    EXPECT_GT(highest, from.y + 2.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Hills, CityBuilderSlopeTest,
                         ::testing::Values(SlopeCase{"StraightUp", {0.0f, -0.9f}, 0.0f},
                                           SlopeCase{"Across", {-0.8f, -0.5f}, 90.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CityBuilder, TheGroundCoversTheWholeMapAndReachesOverAWrappingEdge) {
  // Only the belt along the east edge, where the map's roads and hills cross over.
  const CityLayout& full = Wrenfield().Layout;
  CityLayout belt = CutCityLayout(full, {{1800.0f, -full.HalfSize()}, {full.HalfSize(), full.HalfSize()}});
  // A cut does not wrap by itself, so it is turned on here to get the ground beyond the edge.
  belt.Wraps = true;
  CityScene s(belt);
  const float h = full.HalfSize();
  // Four corners 1 m inside the map, then three points 10 m past the east, west and north edges.
  // Most lie far from the belt, so the ground cannot depend on which roads were kept.
  for (Vector2 p : {Vector2{h - 1, h - 1}, Vector2{-h + 1, h - 1}, Vector2{h - 1, -h + 1}, Vector2{-h + 1, -h + 1},
                    Vector2{h + 10, 0}, Vector2{-h - 10, 300}, Vector2{100, h + 10}})
    EXPECT_EQ(CityScene::LayerOf(s.Down(p.x, p.y)), "Road") << p.x << ", " << p.y;
}

TEST(CityBuilder, HarboursidesWallsStopWhatDrivesAtThem) {
  CityScene s(Harbourside().Layout);
  // Points 2 m behind the inner faces of the west, east and north walls.
  for (Vector2 p : {Vector2{-1152.0f, 200.0f}, Vector2{1152.0f, 600.0f}, Vector2{0.0f, 1152.0f}}) {
    const RaycastHit hit = s.Down(p.x, p.y);
    EXPECT_EQ(CityScene::LayerOf(hit), "Buildings") << p.x << ", " << p.y;
    EXPECT_GE(hit.point.y, 5.0f);
  }
  // A ray along the ground towards the north wall ends at it.
  RaycastHit hit;
  ASSERT_TRUE(s.world.Raycast({0.0f, 1.0f, 1100.0f}, {0, 0, 1}, &hit, 200.0f, Layers::GetMask({"Buildings"}), QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(hit.point.z, 1150.0f, 0.1f);
  // A pier ends in a wall, not a drop into the sea.
  const CityRoad* pier = nullptr;
  for (const CityRoad& r : s.layout.Roads)
    if (r.Name == "Ferry Pier") pier = &r;
  ASSERT_NE(pier, nullptr);
  // Just 0.2 m beyond the pier's southern end, where the wall has to begin without a gap.
  EXPECT_EQ(CityScene::LayerOf(s.Down(pier->Center.x, pier->Start().y - 0.2f)), "Buildings");
  EXPECT_EQ(CityScene::LayerOf(s.Down(pier->Center.x, pier->Center.y)), "Road");
}

TEST(CityBuilder, RoomsWaitBehindTheirDoorsUntilSomeoneGoesIn) {
  ASSERT_FALSE(Wrenfield().Layout.Interiors.empty());
  const CityLayout cut = CutCityLayout(Wrenfield().Layout, CityRect::Around(Wrenfield().Layout.Interiors[0].Door, {200.0f, 200.0f}));
  CityScene s(cut);
  ASSERT_FALSE(s.city.Interiors.empty());
  // Room and specification are paired by index, which relies on the builder making the rooms in
  // layout order.
  const CityInteriorObjects& room = s.city.Interiors[0];
  const CityInterior& spec = s.layout.Interiors[0];
  EXPECT_FALSE(room.Root->ActiveSelf());
  // The door outside faces the street; the entrance inside faces the same way, from inside the room.
  const Vector3 out = room.Door->GetTransform().Forward();
  // Both are unit vectors, so a dot product of 1 means the same direction.
  EXPECT_NEAR(Vector3::Dot(out, room.Entrance->GetTransform().Forward()), 1.0f, 1e-4f);
  const Vector3 toDoor = Vector3{spec.Door.x, 0.0f, spec.Door.y} - room.Door->GetTransform().Position();
  EXPECT_LT(Vector3::Dot(Vector3{toDoor.x, 0.0f, toDoor.z}, out), 0.0f) << "the door trigger stands in front of the door";
  // Inside: a floor to stand on and walls all round, once the room is switched on.
  const Vector3 inside = room.Entrance->GetTransform().Position();
  EXPECT_EQ(CityScene::LayerOf(s.Down(inside.x, inside.z)), "Buildings") << "the building above";
  room.Root->SetActive(true);
  // No frame runs between switching the room on and the rays, so its colliders have to be synced
  // by hand.
  s.world.SyncTransforms();
  RaycastHit floor;
  ASSERT_TRUE(s.world.Raycast(inside + Vector3{0, 1.0f, 0}, {0, -1, 0}, &floor, 5.0f, Layers::GetMask({"Road"}), QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(floor.point.y, spec.RoomCenter.y, 1e-3f);
  for (Vector3 dir : {Vector3::forward(), Vector3::back(), Vector3::left(), Vector3::right()}) {
    RaycastHit wall;
    EXPECT_TRUE(s.world.Raycast(spec.RoomCenter + Vector3{0, 1.5f, 0}, dir, &wall, 20.0f, Layers::GetMask({"Buildings"}), QueryTriggerInteraction::Ignore));
  }
  EXPECT_GE(room.Root->GetComponents<MeshRenderer>().size(), 2u) << "walls, floor and a lamp";
}

TEST(CityBuilder, TheMapIsDrawnWithAFewMeshesPerCellAndGoesWithItsRoot) {
  CityScene s(Wrenfield().Layout);
  EXPECT_EQ(s.city.Root->GetTransform().Parent(), &s.map->GetTransform());
  EXPECT_EQ(s.city.Cells, 16 * 16);
  // At most one mesh per material per cell, four for the buildings and props of its quarters (the
  // rooms have their own), all in a couple of components however large the map.
  EXPECT_LE(s.city.Meshes, s.city.Cells * (static_cast<int>(CityMaterial::Count) + 6) + 2 * static_cast<int>(s.layout.Interiors.size()));
  EXPECT_GE(s.city.Meshes, s.city.Cells);
  EXPECT_EQ(s.city.Root->GetComponentsInChildren<MeshSetRenderer>().size(), 2u);
  // The rooms are switched off at this point, so inactive children must be included: two renderers
  // for each room and no others under the root.
  EXPECT_EQ(s.city.Root->GetComponentsInChildren<MeshRenderer>(true).size(), 2 * s.layout.Interiors.size());
  s.map->SetActive(false);
  s.world.SyncTransforms();
  EXPECT_EQ(CityScene::LayerOf(s.Down(0.0f, 30.0f)), "nothing");
  s.map->SetActive(true);
  s.world.SyncTransforms();
  EXPECT_EQ(CityScene::LayerOf(s.Down(0.0f, 30.0f)), "Road");
}

TEST(CityBuilder, ABadFileLogsOneErrorAndBuildsNothing) {
  // A copy, because the shared Downtown layout must stay valid for the other tests.
  CityLayout bad = Downtown();
  bad.Junctions[1].Size = 90.0f;
  const auto file = std::filesystem::temp_directory_path() /
                    ("sv_city_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json");
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read back.
  std::ofstream(file, std::ios::binary) << CityLayoutToJson(bad);
  Scene scene;
  LogCapture log;
  EXPECT_FALSE(BuildCityFromFile(scene, file).has_value());
  // Removed before the ASSERT below, which could leave the test early and the file behind.
  std::filesystem::remove(file);
  EXPECT_EQ(scene.ObjectCount(), 0u);
  ASSERT_EQ(log.Entries().size(), 1u);
  // The message has to name the file, the path to the field with its index, and the allowed range:
  // junction 1 was given 90 where 60 is the most.
  EXPECT_EQ(log.Count("city: " + file.string() + ": junctions[1].size: must be between 2 and 60"), 1);
}

}  // namespace
}  // namespace sv
