// The body mesh dents in proportion to the impact and repair restores it.

#include <algorithm>
#include <cmath>
#include <vector>

#include "VehicleFixture.h"
#include "platform/vehicle/VehicleDamage.h"

namespace sv::test {
namespace {

/// A box-shaped body mesh: a grid of vertices over the van's front, rear and sides, 0.25 m apart.
std::vector<Vector3> VanMesh() {
  std::vector<Vector3> v;
  for (float y = 0.4f; y <= 2.01f; y += 0.25f)
    for (float x = -1.0f; x <= 1.01f; x += 0.25f) {
      v.push_back({x, y, 2.6f});   // front face
      v.push_back({x, y, -2.6f});  // rear face
    }
  for (float y = 0.4f; y <= 2.01f; y += 0.25f)
    for (float z = -2.5f; z <= 2.51f; z += 0.25f) {
      v.push_back({-1.0f, y, z});
      v.push_back({1.0f, y, z});
    }
  return v;
}

class VehicleDamageTest : public VehicleFixture {
 protected:
  VehicleDamage* damage = nullptr;
  void SetUp() override {
    VehicleFixture::SetUp();
    damage = scene.CreateGameObject("Body")->AddComponent<VehicleDamage>();
    damage->SetMesh({{0, 1, 2.6f}, {0.5f, 1, 2.6f}, {0, 1, -2.6f}});
  }
  float Moved(size_t i) const {
    return Vector3::Distance(damage->Vertices()[i], damage->OriginalVertices()[i]);
  }
};

TEST_F(VehicleDamageTest, DentsInProportionToTheImpulseUpToACap) {
  const VehicleDamageSettings s = damage->Settings();
  struct Case {
    float impulse;
    float expectedAtPoint;
  };
  const Case cases[] = {
      {s.MinImpulse * 0.5f, 0.0f},  // a nudge
      {s.MinImpulse, 0.0f},
      {s.MinImpulse + 2000.0f, 2000.0f * s.DentPerImpulse},
      {s.MinImpulse + 4000.0f, 4000.0f * s.DentPerImpulse},  // twice the excess, twice the dent
      {s.MinImpulse + 1.0e6f, s.MaxDentPerImpact},           // a wreck is capped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "impulse " << c.impulse);
    damage->Repair();
    const uint64_t before = damage->Version();
    const bool moved = damage->Dent({0, 1, 2.6f}, {0, 0, -1}, c.impulse);
    EXPECT_EQ(moved, c.expectedAtPoint > 0.0f);
    EXPECT_EQ(damage->Version() != before, moved);
    EXPECT_NEAR(Moved(0), c.expectedAtPoint, 1e-5f);
    if (moved) {
      // Pushed inwards along the impact, less so half a metre away, not at all at the far end.
      EXPECT_LT(damage->Vertices()[0].z, 2.6f);
      EXPECT_NEAR(damage->Vertices()[0].x, 0.0f, 1e-6f);
      EXPECT_GT(Moved(1), 0.0f);
      EXPECT_LT(Moved(1), Moved(0));
    }
    EXPECT_EQ(Moved(2), 0.0f);
  }
}

TEST_F(VehicleDamageTest, RepeatedImpactsDeepenTheDentOnlyToTheDeformationLimitAndRepairRestores) {
  const VehicleDamageSettings s = damage->Settings();
  for (int i = 0; i < 10; ++i) damage->Dent({0, 1, 2.6f}, {0, 0, -1}, s.MinImpulse + 1.0e6f);
  EXPECT_NEAR(Moved(0), s.MaxDeformation, 1e-5f);
  EXPECT_NEAR(damage->MaxDisplacement(), s.MaxDeformation, 1e-5f);
  EXPECT_TRUE(damage->IsDamaged());

  const uint64_t before = damage->Version();
  damage->Repair();
  EXPECT_NE(damage->Version(), before);
  EXPECT_FALSE(damage->IsDamaged());
  for (size_t i = 0; i < damage->Vertices().size(); ++i) {
    EXPECT_EQ(damage->Vertices()[i].x, damage->OriginalVertices()[i].x);
    EXPECT_EQ(damage->Vertices()[i].y, damage->OriginalVertices()[i].y);
    EXPECT_EQ(damage->Vertices()[i].z, damage->OriginalVertices()[i].z);
  }
  // Repairing an intact body changes nothing the renderer would have to upload.
  const uint64_t repaired = damage->Version();
  damage->Repair();
  EXPECT_EQ(damage->Version(), repaired);
}

TEST_F(VehicleDamageTest, CrashingIntoAWallDentsTheFrontAndAGentleTouchDoesNot) {
  GameObject* wall = scene.CreateGameObject("Wall");
  wall->GetTransform().SetPosition({0, 2, 30});
  wall->AddComponent<BoxCollider>()->SetSize({20, 4, 1});

  struct Case {
    float speed;
    bool dents;
  };
  int n = 0;
  for (const Case c : {Case{0.4f, false}, Case{12.0f, true}}) {
    SCOPED_TRACE(testing::Message() << "at " << c.speed << " m/s");
    VehicleController* car = MakeVehicle("Van", {40.0f * n, 0.2f, 0});
    if (n++ > 0) wall->GetTransform().SetPosition({40, 2, 30});
    auto* body = car->GetGameObject().AddComponent<VehicleDamage>();
    body->SetMesh(VanMesh());
    Run(1.0f, [&] { Inputs(*car, 0, 0, 1, 1); });
    // Roll up to just short of the wall, then meet it at the given speed.
    car->GetTransform().SetPosition(
        {car->GetTransform().Position().x, car->GetTransform().Position().y, 26.8f});
    car->GetGameObject().GetComponent<Rigidbody>()->SetVelocity({0, 0, c.speed});
    Run(1.5f, [&] { Inputs(*car, 0, 0, 0, 0); });
    ASSERT_LT(car->GetTransform().Position().z, 28.0f);  // the wall held
    float front = 0.0f, rear = 0.0f;
    for (size_t i = 0; i < body->Vertices().size(); ++i) {
      const float moved = Vector3::Distance(body->Vertices()[i], body->OriginalVertices()[i]);
      if (body->OriginalVertices()[i].z > 2.0f) front = std::max(front, moved);
      if (body->OriginalVertices()[i].z < -2.0f) rear = std::max(rear, moved);
      if (moved > 0.0f) {
        EXPECT_LT(body->Vertices()[i].z, body->OriginalVertices()[i].z);  // inwards
      }
    }
    if (c.dents) {
      EXPECT_GT(front, 0.02f);
      EXPECT_LE(front, body->Settings().MaxDentPerImpact + 1e-5f);
    } else {
      EXPECT_EQ(front, 0.0f);
    }
    EXPECT_EQ(rear, 0.0f);
    body->Repair();
    EXPECT_FALSE(body->IsDamaged());
  }
}

}  // namespace
}  // namespace sv::test
