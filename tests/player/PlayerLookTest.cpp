// Looking around on foot, the jammed stretcher's hold, the level stretcher and getting out beside things.

#include "OnFootScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace sv::test {
namespace {

// Degrees, positive looking down.
float Pitch(const Transform& t) {
  const float x = t.EulerAngles().x;
  return x > 180.0f ? x - 360.0f : x;
}

TEST(PlayerLook, TheViewStopsAtStraightDownAndStraightUpWithoutTurningOver) {
  struct Case {
    const char* name;
    float drag;  // pixels a frame, positive upwards
    float pole;  // the pitch it must stop at
  };
  for (const Case c : {Case{"looking down", -400.0f, 90.0f}, Case{"looking up", 400.0f, -90.0f}}) {
    SCOPED_TRACE(c.name);
    OnFootScene t;
    float furthest = 0.0f;
    t.Walk(200, 0.0f, 0.0f, [&] {
      t.Handler().SetWantedRotationPlayer({0.0f, c.drag});
      furthest = std::max(furthest, std::fabs(Pitch(t.Eyes())));
      // Never past the pole: the view keeps facing the way it faced.
      EXPECT_GT(t.Eyes().Forward().z, -1e-3f);
    });
    EXPECT_NEAR(Pitch(t.Eyes()), c.pole, 0.5f);
    EXPECT_LE(furthest, 90.0f + 1e-3f);
    EXPECT_NEAR(t.Heading(), 0.0f, 1e-2f);
  }
}

TEST(PlayerLook, EachStepTakesItsShareOfTheGatheredDragAndDropsTheRest) {
  OnFootScene t;
  t.Handler().RotationSensitivity = 28.0f;  // one degree per pixel of yaw
  // Several frames' drags gathered before one step: 13 × 0.02 of them turn the view.
  for (int i = 0; i < 4; ++i) t.Handler().SetWantedRotationPlayer({10.0f, 0.0f});
  t.Stand(1);
  EXPECT_NEAR(t.Heading(), 40.0f * 0.26f, 1e-3f);
  EXPECT_EQ(t.Handler().WantedRotation, Vector2::zero());
  t.Stand(5);
  EXPECT_NEAR(t.Heading(), 40.0f * 0.26f, 1e-3f);  // nothing left over

  t.Handler().RotationSensitivity = 56.0f;
  t.Handler().SetWantedRotationPlayer({-10.0f, 0.0f});
  t.Stand(1);
  EXPECT_NEAR(t.Heading(), 40.0f * 0.26f - 20.0f * 0.26f, 1e-3f);
  EXPECT_EQ(t.Handler().lastDrag, Vector2(20.0f, 0.0f));
}

// The stretcher jams while the player pushes at the heading given by `onBlock`; then the player gives
// `input` for a second.
struct Jam {
  const char* name;
  float horizontalOnBlock;
  float blockedDragX;
  float forward, sideways;
  bool held;
};

TEST(PlayerLook, AJammedStretcherHoldsThePlayerUntilTheyBackOffOrSteerTheOtherWay) {
  const Jam cases[] = {
      {"pushing on the way it jammed", 0.8f, 0.0f, 1.0f, 0.8f, true},
      {"steering back, the look had turned back", 0.8f, -3.0f, 1.0f, -0.8f, false},
      {"steering back, no look recorded", 0.8f, 0.0f, 1.0f, -0.8f, false},
      {"steering back against the recorded look", 0.8f, 3.0f, 1.0f, -0.8f, true},
      {"steering back too gently", 0.8f, 0.0f, 1.0f, -0.5f, true},
      {"backing off", 0.8f, 3.0f, -0.6f, 0.8f, false},
      {"barely backing off", 0.0f, 0.0f, -0.5f, 0.0f, true},
      {"jammed walking straight, steering right", 0.0f, 0.0f, 0.5f, 0.8f, false},
      {"jammed walking straight, steering left", 0.0f, 0.0f, 0.5f, -0.8f, false},
  };
  for (const Jam& c : cases) {
    SCOPED_TRACE(c.name);
    OnFootScene t;
    t.Stand(30);
    t.Handler().BlockMovement = true;
    t.Handler().HorizontalInputOnBlock = c.horizontalOnBlock;
    t.Handler().blockedDrag = {c.blockedDragX, 0.0f};
    const Vector3 start = t.Eyes().Position();
    t.Walk(50, c.forward, c.sideways);
    if (c.held) {
      EXPECT_LT(Across(t.Eyes().Position(), start), 0.01f);
      EXPECT_NE(t.Handler().adjustedPosForBlock, Vector3::zero());
    } else {
      EXPECT_GT(Across(t.Eyes().Position(), start), 2.0f);
      EXPECT_EQ(t.Handler().adjustedPosForBlock, Vector3::zero());
    }
  }
}

TEST(PlayerLook, AJammedStretcherRefusesLooksTowardsTheJam) {
  struct Case {
    const char* name;
    float horizontalOnBlock, blockedDragX, yawDrag;
    bool turns;
  };
  const Case cases[] = {
      {"the way the look was going", 0.0f, 5.0f, 5.0f, false},
      {"back from the look", 0.0f, 5.0f, -5.0f, true},
      {"against the steering", 0.8f, 0.0f, -5.0f, false},
      {"with the steering", 0.8f, 0.0f, 5.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnFootScene t;
    t.Handler().BlockMovement = true;
    t.Handler().HorizontalInputOnBlock = c.horizontalOnBlock;
    t.Handler().blockedDrag = {c.blockedDragX, 0.0f};
    t.Handler().lastDrag = {7.0f, 7.0f};
    t.Handler().RotationSensitivity = 28.0f;
    t.Handler().SetWantedRotationPlayer(
        {-c.yawDrag, 0.0f});  // a drag to the left turns the yaw input positive
    t.Stand(1);
    EXPECT_EQ(std::fabs(t.Heading()) > 0.1f, c.turns);
    if (!c.turns) {
      EXPECT_EQ(t.Handler().lastDrag, Vector2(7.0f, 7.0f));  // a refused look changes nothing
    }
  }
}

TEST(PlayerLook, TheStretcherStaysLevelAndRisesAsTheViewDrops) {
  struct Case {
    float pitch;
    float height;
  };
  for (const Case c :
       {Case{0.0f, 0.0f}, Case{90.0f, 3.0f}, Case{-90.0f, -3.0f}, Case{45.0f, 1.5f}, Case{-30.0f, -1.0f}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
    OnFootScene t;
    t.Eyes().SetEulerAngles({c.pitch, 30.0f, 0.0f});
    t.Stand(1);
    Transform& stretcher = *t.Handler().Stretcher;
    EXPECT_NEAR(stretcher.LocalPosition().y, c.height, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(stretcher.Up(), Vector3::up()), 1.0f, 1e-4f);  // level in the world
    EXPECT_NEAR(Vector3::Dot(t.Handler().DetCollider->Up(), Vector3::up()), 1.0f, 1e-4f);
  }
}

TEST(PlayerLook, GettingOutNeedsAMetreClearOfWallsButNotOfTheVehicleOrATrigger) {
  OnFootScene t;
  t.Box("Building", "Buildings", {10.0f, 5.0f, 0.0f}, {10.0f, 10.0f, 10.0f});  // west face at x = 5
  t.Box("Ambulance", "Bike", {-10.0f, 1.2f, 0.0f}, {2.0f, 1.8f, 5.2f});        // east side at x = -9
  GameObject* zone = t.Box("Zone", "Trigger", {0.0f, 1.0f, 20.0f}, {6.0f, 2.0f, 6.0f});
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  struct Case {
    const char* name;
    Vector3 where;
    bool free;
  };
  const Case cases[] = {
      {"in the open", {0.0f, 0.0f, 0.0f}, true},
      {"half a metre from a wall", {4.5f, 0.3f, 0.0f}, false},
      {"just over a metre from a wall", {3.9f, 0.3f, 0.0f}, true},
      {"beside the vehicle itself", {-8.5f, 0.3f, 0.0f}, true},
      {"inside a mission zone", {0.0f, 0.3f, 20.0f}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(t.Handler().CanSpawnAtPosition(c.where), c.free) << c.name;
}

TEST(PlayerLook, TheWalkerAppearsWhereItIsPutFacingTheGivenWay) {
  OnFootScene t;
  t.Handler().SetSpawnPosition({3.0f, 0.0f, -4.0f}, Vector3(-1.0f, 0.0f, 1.0f));
  EXPECT_EQ(t.Handler().GetPosition(), Vector3(3.0f, 0.0f, -4.0f));
  EXPECT_NEAR(t.Heading(), -45.0f, 1e-3f);
  t.Stand(100);  // and stands up from the exit point on the road
  EXPECT_NEAR(t.Handler().GetCameraPosition().y, PlayerHandler::EyeHeight, 1e-3f);
  EXPECT_NEAR(Across(t.Handler().GetCameraPosition(), {3.0f, 0.0f, -4.0f}), 0.0f, 1e-4f);
  // The body stands upright under the eyes, whatever the view.
  t.Eyes().SetEulerAngles({70.0f, -45.0f, 0.0f});
  t.Stand(1);
  EXPECT_NEAR(Vector3::Dot(t.player.Body->GetTransform().Up(), Vector3::up()), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace sv::test
