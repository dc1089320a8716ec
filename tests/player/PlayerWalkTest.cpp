// The walker's pace, head-bob, eye height over the ground, and where walls stop it (and where they do not).

#include <algorithm>
#include <vector>

#include "OnFootScene.h"
#include "platform/physics/MeshCollider.h"

namespace sv::test {
namespace {

TEST(PlayerWalk, FullInputWalksAboutSevenMetresASecondAndALowViewHalvesIt) {
  struct Case {
    const char* name;
    float pitch;  // degrees, positive looking down
    float forward, sideways;
    float metresPerSecond;
  };
  const Case cases[] = {
      {"ahead", 0.0f, 1.0f, 0.0f, 7.0f},
      {"looking 60 degrees down", 60.0f, 1.0f, 0.0f, 3.5f},
      {"side-stepping", 0.0f, 0.0f, -1.0f, 7.0f},
      {"half a push", 0.0f, 0.5f, 0.0f, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnFootScene t;
    t.Eyes().SetEulerAngles({c.pitch, 0.0f, 0.0f});
    t.Walk(50, c.forward, c.sideways);  // up to pace
    const Vector3 start = t.Eyes().Position();
    t.Walk(100, c.forward, c.sideways);
    EXPECT_NEAR(Across(t.Eyes().Position(), start) / (100 * kStep), c.metresPerSecond, 0.05f);
    EXPECT_NEAR(t.Handler().GetSpeed(), std::hypot(c.forward, c.sideways), 1e-6f);
  }
}

TEST(PlayerWalk, TheHeadBobsOnceEveryFortyThreeHundredthsOfASecondAndSettlesWhenStill) {
  OnFootScene t;
  std::vector<float> footfalls;  // when the bob turns from falling to rising
  bool rising = t.Handler().HeadbobRise;
  float low = 1e9f, high = -1e9f;
  t.Walk(200, 1.0f, 0.0f, [&] {
    if (t.Handler().HeadbobRise && !rising)
      footfalls.push_back(static_cast<float>(t.physics.StepCount()) * kStep);
    rising = t.Handler().HeadbobRise;
    low = std::min(low, t.Handler().HeadbobVal);
    high = std::max(high, t.Handler().HeadbobVal);
  });
  ASSERT_GE(footfalls.size(), 8u);
  const float period = (footfalls.back() - footfalls.front()) / static_cast<float>(footfalls.size() - 1);
  EXPECT_NEAR(period, 0.43f, 0.02f);
  EXPECT_FLOAT_EQ(low, -0.5f);
  EXPECT_FLOAT_EQ(high, 1.0f);

  t.Stand(60);  // the bob runs back to rest at one unit a second
  EXPECT_FLOAT_EQ(t.Handler().HeadbobVal, 0.0f);
  EXPECT_NEAR(t.Eyes().Position().y, PlayerHandler::EyeHeight, 1e-3f);
}

TEST(PlayerWalk, TheEyesStayOneAndAHalfMetresOverTheGroundBelow) {
  OnFootScene t;
  t.Box("Step", "Buildings", {0.0f, 0.15f, 10.0f}, {6.0f, 0.3f, 6.0f});
  // A ramp whose top rises 20 degrees towards -z out of the road, 1.53 m up at z = -25.
  const float rise = 20.0f * Mathf::Deg2Rad;
  t.Box("Ramp", "Road", {0.0f, 1.0f, -25.0f}, {6.0f, 1.0f, 30.0f}, {20.0f, 0.0f, 0.0f});
  struct Case {
    const char* name;
    Vector3 where;
    float ground;
  };
  const Case cases[] = {
      {"the road", {20.0f, 3.0f, 0.0f}, 0.0f},
      {"a step", {0.0f, 0.5f, 10.0f}, 0.3f},
      {"a slope", {0.0f, 4.0f, -25.0f}, 1.0f + 0.5f / std::cos(rise)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.Handler().SetSpawnPosition(c.where, Vector3::forward());
    t.Stand(150);
    RaycastHit hit;
    ASSERT_TRUE(t.physics.Raycast(t.Eyes().Position(), Vector3::down(), &hit, 10.0f,
                                  Layers::GetMask({"Road", "Buildings"})));
    EXPECT_NEAR(t.Eyes().Position().y - hit.point.y, PlayerHandler::EyeHeight, 1e-3f);
    if (c.ground != 0.0f) {
      EXPECT_NEAR(hit.point.y, c.ground, 1e-3f);
    }
  }

  // Walking up the slope the eyes trail the rising ground a little, never more than its gradient.
  t.Handler().SetSpawnPosition({0.0f, PlayerHandler::EyeHeight, -15.0f}, Vector3::back());
  t.Stand(100);
  float lowest = 1e9f, highest = -1e9f;
  int onRamp = 0;
  t.Walk(150, 1.0f, 0.0f, [&] {
    RaycastHit hit;
    if (t.Eyes().Position().z < -22.0f &&
        t.physics.Raycast(t.Eyes().Position() + Vector3::up(), Vector3::down(), &hit, 10.0f,
                          Layers::GetMask({"Road"}))) {
      ++onRamp;
      lowest = std::min(lowest, t.Eyes().Position().y - hit.point.y);
      highest = std::max(highest, t.Eyes().Position().y - hit.point.y);
    }
  });
  EXPECT_GT(onRamp, 50);
  EXPECT_GT(lowest, PlayerHandler::EyeHeight - std::tan(rise) - 0.1f);
  EXPECT_LT(highest, PlayerHandler::EyeHeight + 0.1f);
}

TEST(PlayerWalk, WithNoGroundBelowTheLastEyeHeightHolds) {
  OnFootScene t;
  t.Handler().SetSpawnPosition({0.0f, PlayerHandler::EyeHeight, 198.0f}, Vector3::forward());
  t.Walk(100, 1.0f);  // off the end of the road
  EXPECT_GT(t.Eyes().Position().z, 205.0f);
  EXPECT_NEAR(t.Handler().LastYPos, PlayerHandler::EyeHeight, 1e-4f);
  t.Stand(60);
  EXPECT_NEAR(t.Eyes().Position().y, PlayerHandler::EyeHeight, 1e-3f);
}

TEST(PlayerWalk, AWallStopsTheWalkerAMetreShortOfItsFace) {
  struct Case {
    const char* name;
    float heading;  // degrees the walker faces, the wall's face at z = 10
    float thickness;
  };
  for (const Case c :
       {Case{"head on", 0.0f, 2.0f}, Case{"at an angle", 35.0f, 2.0f}, Case{"a thin wall", 0.0f, 0.2f}}) {
    SCOPED_TRACE(c.name);
    OnFootScene t;
    t.Box("Wall", "Buildings", {0.0f, 2.0f, 10.0f + c.thickness * 0.5f}, {60.0f, 4.0f, c.thickness});
    t.Handler().SetSpawnPosition({0.0f, PlayerHandler::EyeHeight, 0.0f},
                                 Quaternion::Euler(0.0f, c.heading, 0.0f) * Vector3::forward());
    float nearest = 1e9f;
    t.Walk(250, 1.0f, 0.0f, [&] { nearest = std::min(nearest, 10.0f - t.Eyes().Position().z); });
    nearest = std::min(nearest, 10.0f - t.Eyes().Position().z);
    EXPECT_NEAR(10.0f - t.Eyes().Position().z, 1.0f, 0.01f);
    EXPECT_GT(nearest, 0.99f);  // never closer on the way
  }
}

TEST(PlayerWalk, AWallJustBehindDoesNotHoldTheWalkerBack) {
  // A town's walls are triangle meshes, which a ray meets from inside as well as from outside.
  OnFootScene t;
  GameObject* wall = t.scene.CreateGameObject("Wall");
  wall->SetLayer(Layers::NameToLayer("Buildings"));
  wall->AddComponent<MeshCollider>()->SetMesh(
      {{-30.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}, {30.0f, 4.0f, 0.0f}, {-30.0f, 4.0f, 0.0f}},
      {0, 1, 2, 0, 2, 3});
  // Its face at z = 0; the walker 0.4 m out from it, facing away.
  t.Handler().SetSpawnPosition({0.0f, PlayerHandler::EyeHeight, 0.4f}, Vector3::forward());
  t.Walk(50, 1.0f);
  EXPECT_GT(t.Eyes().Position().z, 3.0f) << "walked away from the wall";
}

}  // namespace
}  // namespace sv::test
