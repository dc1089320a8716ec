/*
 * Checks parenting, conversion between spaces, activation through parents and path lookup. Most
 * expected values follow from the fixture's parent, which is moved, turned and scaled: its local
 * +z points along world +x, its local +x along world -z, and lengths double.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace sv {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct TransformTest : ::testing::Test {
  Scene scene;
  Transform& parent = scene.CreateGameObject("Parent")->GetTransform();
  Transform& child = scene.CreateGameObject("Child")->GetTransform();
  void SetUp() override {
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));  // forward turns to +x
    parent.SetLocalScale({2, 2, 2});
  }
};

TEST_F(TransformTest, ParentingKeepsTheWorldPoseOnRequest) {
  child.SetPosition({10, 0, 4});
  child.SetParent(&parent, true);
  ExpectNear(child.Position(), {10, 0, 4});
  // The world offset from the parent is (0, 0, 4); world +z is the parent's -x, and halving for
  // the scale gives -2.
  ExpectNear(child.LocalPosition(), {-2, 0, 0});
  ExpectNear(child.LossyScale(), {1, 1, 1});
}

TEST_F(TransformTest, ParentingKeepsTheLocalPoseOnRequest) {
  child.SetLocalPosition({0, 0, 1});
  child.SetParent(&parent, false);
  ExpectNear(child.LocalPosition(), {0, 0, 1});
  // One unit forward becomes two along +x, added to the parent's 10.
  ExpectNear(child.Position(), {12, 0, 0});
  ExpectNear(child.Forward(), {1, 0, 0});
}

TEST_F(TransformTest, PointsDirectionsAndVectorsRoundTrip) {
  const Vector3 p{1, 2, 3};
  // Scaled to (2, 4, 6), turned to (6, 4, -2), then moved by 10 along x.
  ExpectNear(parent.TransformPoint(p), {16, 4, -2});
  ExpectNear(parent.InverseTransformPoint(parent.TransformPoint(p)), p);
  // A direction is only turned, a vector is turned and scaled, and neither takes the parent's
  // position.
  ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});
  ExpectNear(parent.InverseTransformDirection(parent.TransformDirection(p)), p);
  ExpectNear(parent.InverseTransformVector(parent.TransformVector(p)), p);
}

TEST_F(TransformTest, MovingTheParentMovesTheChild) {
  child.SetParent(&parent, false);
  child.SetLocalPosition({0, 1, 0});
  parent.SetPosition({0, 0, 0});
  // The turn about y leaves the offset's direction alone; the scale doubles it.
  ExpectNear(child.Position(), {0, 2, 0});
}

TEST_F(TransformTest, CyclesAreRefused) {
  LogCapture log;
  child.SetParent(&parent);
  parent.SetParent(&child);
  // The refused call leaves the parent a root.
  EXPECT_EQ(parent.Parent(), nullptr);
  EXPECT_TRUE(log.Contains("own descendant"));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesInTheHierarchy) {
  parent.GetGameObject().SetActive(false);
  child.SetParent(&parent);
  EXPECT_FALSE(child.GetGameObject().ActiveInHierarchy());
  // The child's own flag was never cleared, so detaching it is enough to make it active again.
  child.SetParent(nullptr);
  EXPECT_TRUE(child.GetGameObject().ActiveInHierarchy());
}

TEST_F(TransformTest, FindWalksPaths) {
  child.SetParent(&parent);
  Transform& grandchild = scene.CreateGameObject("Grand", &child)->GetTransform();
  EXPECT_EQ(parent.Find("Child/Grand"), &grandchild);
  // A bare name matches direct children only; a deeper one needs its path.
  EXPECT_EQ(parent.Find("Grand"), nullptr);
  EXPECT_EQ(grandchild.Root(), &parent);
}

}  // namespace
}  // namespace sv
