/*
 * Checks how the main camera is chosen, how camera settings are limited, and how a line stores and
 * transforms its points. Each test builds its own scene and reads results back through the
 * component's getters, without drawing anything. Several steps depend on the state left by earlier
 * ones, so their order matters.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"

namespace sv {
namespace {

TEST(Camera, MainPrefersTheTaggedEnabledCamera) {
  Scene scene;
  EXPECT_EQ(Camera::Main(), nullptr);
  auto* first = scene.CreateGameObject("First")->AddComponent<Camera>();
  GameObject* mainObject = scene.CreateGameObject("Main");
  mainObject->SetTag("MainCamera");
  auto* tagged = mainObject->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), first);
  // Separates the two switches: the tagged camera is enabled again, but its object is inactive, so
  // it must still be passed over.
  mainObject->SetActive(false);
  tagged->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), first);
}

TEST(Camera, ClipPlanesAndFieldOfViewStayUsable) {
  Scene scene;
  auto* cam = scene.CreateGameObject("Camera")->AddComponent<Camera>();
  struct Case {
    float fov, nearPlane, farPlane;
    float expectFov, expectNear, expectFar;
  };
  // Field of view is held between 1 and 179, near at 0.01 or more, and far at least 0.01 beyond
  // near: near 5 with far 2 gives 5.01.
  const Case cases[] = {{60, 0.3f, 1000, 60, 0.3f, 1000},
                        {0, 0, 0, 1, 0.01f, 0.02f},  // never degenerate
                        {200, 5, 2, 179, 5, 5.01f},  // far kept beyond near
                        {45, 0.5f, 80, 45, 0.5f, 80}};
  for (const Case& c : cases) {
    // Moves the far plane out of the way first, so that the one left by the previous case, such as
    // 0.02, cannot affect the new near plane.
    cam->SetFarClipPlane(10000.0f);
    cam->SetFieldOfView(c.fov);
    cam->SetNearClipPlane(c.nearPlane);
    cam->SetFarClipPlane(c.farPlane);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), c.expectFov);
    EXPECT_FLOAT_EQ(cam->NearClipPlane(), c.expectNear);
    EXPECT_NEAR(cam->FarClipPlane(), c.expectFar, 1e-5f);
  }
}

TEST(LineRenderer, LocalPointsFollowTheObject) {
  Scene scene;
  GameObject* go = scene.CreateGameObject("Hose");
  go->GetTransform().SetPosition({10, 0, 0});
  go->GetTransform().SetEulerAngles({0, 90, 0});  // local forward is world right
  auto* line = go->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {0, 0, 2}});
  EXPECT_EQ(line->WorldPositions()[1], Vector3(0, 0, 2));  // world space by default
  line->SetUseWorldSpace(false);
  const std::vector<Vector3> world = line->WorldPositions();
  EXPECT_EQ(world[0], Vector3(10, 0, 0));
  // The turn takes (0, 0, 2) to (2, 0, 0), and the object's position adds 10 to x.
  EXPECT_EQ(world[1], Vector3(12, 0, 0));
}

TEST(LineRenderer, PositionCountGrowsWithTheLastPointAndIgnoresBadIndices) {
  Scene scene;
  auto* line = scene.CreateGameObject("Rope")->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(1, {1, 2, 3});
  // With two points, indices 5 and -1 are out of range and must neither grow the line nor alter a
  // point.
  line->SetPosition(5, {9, 9, 9});
  line->SetPosition(-1, {9, 9, 9});
  // The two added points repeat the last one, (1, 2, 3), so index 3 holds it as well.
  line->SetPositionCount(4);
  ASSERT_EQ(line->PositionCount(), 4);
  EXPECT_EQ(line->Positions()[3], Vector3(1, 2, 3));
  // A negative count is taken as zero, as is the negative width below.
  line->SetPositionCount(-3);
  EXPECT_EQ(line->PositionCount(), 0);
  line->SetWidth(-1.0f, 0.5f);
  EXPECT_EQ(line->StartWidth(), 0.0f);
}

}  // namespace
}  // namespace sv
