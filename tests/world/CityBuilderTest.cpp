#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/PlayerVehicleBuilder.h"
#include "vehicles/VehicleRoster.h"
#include "vehicles/WaterCollisionHandler.h"
#include "world/CityBuilder.h"
#include "world/CityGenerator.h"

namespace sv {
namespace {

/// Remembers the tags of the triggers its object entered.
class TriggerProbe : public Behaviour {
 public:
  std::vector<std::string> Entered;
  void OnTriggerEnter(Collider& other) override { Entered.push_back(other.GetGameObject().Tag()); }
};

class CityBuilderTest : public ::testing::Test {
 protected:
  Scene scene;
  PhysicsWorld& world = scene.AddSystem<PhysicsWorld>();
  CityLayout layout = GenerateCity({});
  GameObject* map = scene.CreateGameObject("Wrenfield");
  CityObjects city = BuildCity(scene, layout, &map->GetTransform());

  void SetUp() override { world.SyncTransforms(); }

  /// What a ray straight down from 300 m above (x, z) hits first, ignoring triggers.
  RaycastHit Down(float x, float z) {
    RaycastHit hit;
    world.Raycast({x, 300.0f, z}, {0, -1, 0}, &hit, 600.0f, Layers::AllLayers,
                  QueryTriggerInteraction::Ignore);
    return hit;
  }
  static std::string LayerOf(const RaycastHit& hit) {
    return hit.collider ? std::string(Layers::LayerToName(hit.collider->GetGameObject().Layer())) : "nothing";
  }

  TriggerProbe* DropBox(Vector3 position) {
    GameObject* go = scene.CreateGameObject("Probe");
    go->GetTransform().SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize({1.5f, 1.5f, 1.5f});
    go->AddComponent<Rigidbody>();
    return go->AddComponent<TriggerProbe>();
  }
};

TEST_F(CityBuilderTest, EveryRoadAndJunctionIsDrivableRoadAtGroundLevel) {
  ASSERT_FALSE(layout.Roads.empty());
  for (const CityRoad& r : layout.Roads) {
    const RaycastHit hit = Down(r.Center.x, r.Center.y);
    EXPECT_EQ(LayerOf(hit), "Road") << r.Center.x << ", " << r.Center.y;
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  }
  for (const CityJunction& j : layout.Junctions) EXPECT_EQ(LayerOf(Down(j.Center.x, j.Center.y)), "Road");
}

TEST_F(CityBuilderTest, GroundCoversTheWholeWrapAroundSquare) {
  const float edge = layout.GroundSize * 0.5f - 1.0f;
  for (Vector2 p : {Vector2{edge, edge}, Vector2{-edge, edge}, Vector2{edge, -edge}, Vector2{-edge, -edge},
                    Vector2{layout.Water.Area.Center().x, edge}, Vector2{1000.0f, -300.0f}}) {
    const RaycastHit hit = Down(p.x, p.y);
    EXPECT_EQ(LayerOf(hit), "Road") << p.x << ", " << p.y;
  }
}

TEST_F(CityBuilderTest, BuildingsStandOnTheBuildingsLayerAtTheirHeight) {
  int checked = 0;
  for (const CityBlock& block : layout.Blocks) {
    for (const CityBuilding& b : block.Buildings) {
      const RaycastHit hit = Down(b.Center.x, b.Center.y);
      EXPECT_EQ(LayerOf(hit), "Buildings");
      EXPECT_NEAR(hit.point.y, layout.KerbHeight + b.Size.y, 1e-2f);
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
  const RaycastHit pavement = Down(layout.Blocks[0].Area.Min.x + 1.0f, layout.Blocks[0].Area.Min.y + 1.0f);
  EXPECT_EQ(LayerOf(pavement), "Road");
  EXPECT_NEAR(pavement.point.y, layout.KerbHeight, 1e-3f);
  const RaycastHit hospital = Down(layout.Hospital.Center.x, layout.Hospital.Center.y);
  EXPECT_EQ(LayerOf(hospital), "Buildings");
}

TEST_F(CityBuilderTest, RiverIsAWaterTriggerOverASunkenBed) {
  ASSERT_NE(city.Water, nullptr);
  EXPECT_TRUE(city.Water->CompareTag("Water"));
  EXPECT_EQ(Layers::LayerToName(city.Water->Layer()), "Water");
  const Vector2 c = layout.Water.Area.Center();
  // Solid ground under the water is the bed, well below the banks.
  const RaycastHit bed = Down(c.x, c.y);
  EXPECT_EQ(LayerOf(bed), "Road");
  EXPECT_NEAR(bed.point.y, -layout.Water.Depth, 1e-3f);
  RaycastHit surface;
  ASSERT_TRUE(world.Raycast({c.x, 50, c.y}, {0, -1, 0}, &surface, 100.0f, Layers::GetMask({"Water"}),
                            QueryTriggerInteraction::Collide));
  EXPECT_EQ(&surface.collider->GetGameObject(), city.Water);
  EXPECT_TRUE(surface.collider->IsTrigger());
}

TEST_F(CityBuilderTest, DropOffBayAndRiverFireTheirTriggersAndTheRoadNone) {
  ASSERT_NE(city.HospitalBay, nullptr);
  EXPECT_TRUE(city.HospitalBay->CompareTag("Hospital"));
  const Vector2 bay = layout.Hospital.Bay.Center();
  const Vector2 river = layout.Water.Area.Center();
  TriggerProbe* atBay = DropBox({bay.x, 1.5f, bay.y});
  TriggerProbe* inRiver = DropBox({river.x, 1.0f, river.y});
  TriggerProbe* onRoad = DropBox({0.0f, 1.0f, 30.0f});
  for (int i = 0; i < 100; ++i) scene.Frame(0.02f);
  EXPECT_EQ(atBay->Entered, std::vector<std::string>{"Hospital"});
  EXPECT_EQ(inRiver->Entered, std::vector<std::string>{"Water"});
  EXPECT_TRUE(onRoad->Entered.empty());
  // The bay's box came to rest on the bay, not inside the hospital or below the pavement.
  EXPECT_NEAR(atBay->GetGameObject().GetTransform().Position().y, layout.KerbHeight + 0.75f, 0.05f);
}

TEST_F(CityBuilderTest, RosterAmbulanceInTheRiverTouchesWaterAndOnTheRoadDoesNot) {
  VehicleRosterEntry entry;
  entry.Name = "City Ambulance";
  const VehicleData wet = BuildPlayerVehicle(scene, entry);
  const VehicleData dry = BuildPlayerVehicle(scene, entry);
  const Vector2 river = layout.Water.Area.Center();
  wet.Container->GetTransform().SetPosition({river.x, 0.5f, river.y});
  dry.Container->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
  wet.Container->SetActive(true);
  dry.Container->SetActive(true);
  for (int i = 0; i < 100; ++i) scene.Frame(0.02f);
  EXPECT_TRUE(wet.Container->GetComponent<WaterCollisionHandler>()->IsTouchingWater());
  EXPECT_FALSE(dry.Container->GetComponent<WaterCollisionHandler>()->IsTouchingWater());
  // The dry one stands on its wheels on the road.
  EXPECT_NEAR(dry.Container->GetTransform().Position().y, 0.0f, 0.3f);
}

TEST_F(CityBuilderTest, CityHangsUnderTheMapAndGoesWithIt) {
  EXPECT_EQ(city.Root->GetTransform().Parent(), &map->GetTransform());
  // Few draw calls and few colliders: merged meshes, boxes per building.
  int buildings = 0;
  for (const CityBlock& b : layout.Blocks) buildings += static_cast<int>(b.Buildings.size());
  EXPECT_LE(city.MeshRenderers, 3 * static_cast<int>(layout.Blocks.size()) + 20);
  EXPECT_LE(city.Colliders, buildings + static_cast<int>(layout.Blocks.size()) + 20);

  map->SetActive(false);
  world.SyncTransforms();
  EXPECT_EQ(LayerOf(Down(0.0f, 30.0f)), "nothing");
  map->SetActive(true);
  world.SyncTransforms();
  EXPECT_EQ(LayerOf(Down(0.0f, 30.0f)), "Road");
}

}  // namespace
}  // namespace sv
