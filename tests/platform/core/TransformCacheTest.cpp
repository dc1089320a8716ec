// World values are kept between reads: every change above a transform, and every change of parent, must
// reach it and everything below it, and a kept value must equal a fresh walk up the chain bit for bit.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace sv {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The world values worked out from the local values alone, the long way.
Matrix4x4 WalkedMatrix(const Transform& t) {
  const Matrix4x4 local = Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  return t.Parent() ? WalkedMatrix(*t.Parent()) * local : local;
}
Quaternion WalkedRotation(const Transform& t) {
  return t.Parent() ? WalkedRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}
Vector3 WalkedPosition(const Transform& t) {
  return t.Parent() ? WalkedMatrix(*t.Parent()).MultiplyPoint3x4(t.LocalPosition()) : t.LocalPosition();
}

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void ExpectKeptValuesMatchAFreshWalk(const Transform& t) {
  SCOPED_TRACE(t.GetGameObject().Name());
  EXPECT_TRUE(SameBits(t.LocalToWorldMatrix(), WalkedMatrix(t)));
  EXPECT_TRUE(SameBits(t.WorldToLocalMatrix(), WalkedMatrix(t).Inverse()));
  EXPECT_TRUE(SameBits(t.Position(), WalkedPosition(t)));
  EXPECT_TRUE(SameBits(t.Rotation(), WalkedRotation(t)));
}

// Reads every world value, so each is kept.
void ReadAll(const std::vector<Transform*>& all) {
  for (const Transform* t : all) {
    (void)t->LocalToWorldMatrix();
    (void)t->WorldToLocalMatrix();
    (void)t->Position();
    (void)t->Rotation();
    (void)t->LossyScale();
  }
}

struct Hierarchy {
  Scene scene;
  // root ─ arm ─ hand ─ finger, and a separate other ─ otherChild
  Transform& root = scene.CreateGameObject("root")->GetTransform();
  Transform& arm = scene.CreateGameObject("arm", &root)->GetTransform();
  Transform& hand = scene.CreateGameObject("hand", &arm)->GetTransform();
  Transform& finger = scene.CreateGameObject("finger", &hand)->GetTransform();
  Transform& other = scene.CreateGameObject("other")->GetTransform();
  Transform& otherChild = scene.CreateGameObject("otherChild", &other)->GetTransform();
  std::vector<Transform*> all{&root, &arm, &hand, &finger, &other, &otherChild};

  Hierarchy() {
    root.SetLocalPosition({1, 2, 3});
    root.SetLocalRotation(Quaternion::Euler(10, 20, 30));
    arm.SetLocalPosition({0, 1.5f, 0});
    arm.SetLocalScale({2, 1, 0.5f});
    hand.SetLocalRotation(Quaternion::Euler(0, -45, 5));
    hand.SetLocalPosition({0.25f, 0, 1});
    finger.SetLocalPosition({0, 0, 0.1f});
    other.SetLocalPosition({-7, 0, 4});
    other.SetLocalRotation(Quaternion::Euler(0, 180, 0));
    otherChild.SetLocalPosition({0, 0, 2});
  }
};

TEST(TransformCache, AChangeAboveReachesEveryTransformBelowAfterTheyWereRead) {
  Hierarchy h;
  // A plain chain root → arm → hand, every value read (and kept) before each change.
  h.hand.SetLocalPosition({0, 0, 1});
  h.hand.SetLocalRotation(Quaternion::Identity());
  h.arm.SetLocalScale({1, 1, 1});
  h.root.SetLocalRotation(Quaternion::Identity());
  h.root.SetLocalPosition({0, 0, 0});
  ReadAll(h.all);
  ExpectNear(h.hand.Position(), {0, 1.5f, 1});

  h.root.SetPosition({10, 0, 0});
  ExpectNear(h.hand.Position(), {10, 1.5f, 1});
  h.arm.SetRotation(Quaternion::Euler(0, 90, 0));  // the hand's forward offset turns to +x
  ExpectNear(h.hand.Position(), {11, 1.5f, 0});
  ExpectNear(h.hand.Forward(), {1, 0, 0});
  h.root.SetLocalScale({2, 2, 2});
  ExpectNear(h.hand.Position(), {12, 3, 0});
  ExpectNear(h.hand.LossyScale(), {2, 2, 2});
  EXPECT_NEAR(h.hand.InverseTransformPoint({12, 3, 0}).SqrMagnitude(), 0.0f, 1e-8f);
}

TEST(TransformCache, ReparentingRefreshesTheWholeSubtree) {
  Hierarchy h;
  h.arm.SetLocalScale({2, 2, 2});  // a world pose under a rotated, unevenly scaled parent cannot be kept
  ReadAll(h.all);
  const Vector3 fingerBefore = h.finger.Position();
  // Keeping the world pose keeps every world value below too.
  h.hand.SetParent(&h.other, true);
  ExpectNear(h.finger.Position(), fingerBefore);
  // Keeping the local pose moves the subtree with its new parent.
  const Vector3 local = h.hand.LocalPosition();
  h.hand.SetParent(&h.otherChild, false);
  ExpectNear(h.hand.Position(), h.otherChild.TransformPoint(local));
  ExpectNear(h.finger.Position(), h.hand.TransformPoint({0, 0, 0.1f}));
  h.hand.SetParent(nullptr, false);
  ExpectNear(h.hand.Position(), local);
  ExpectNear(h.finger.Position(), h.hand.TransformPoint({0, 0, 0.1f}));
}

TEST(TransformCache, KeptValuesMatchAFreshWalkAfterEveryKindOfChange) {
  struct Change {
    const char* name;
    std::function<void(Hierarchy&)> apply;
  };
  const std::vector<Change> changes = {
      {"root local position",
       [](Hierarchy& h) {
         h.root.SetLocalPosition({4, 5, 6});
       }},
      {"root local rotation", [](Hierarchy& h) { h.root.SetLocalRotation(Quaternion::Euler(0, 33, 0)); }},
      {"root local euler angles",
       [](Hierarchy& h) {
         h.root.SetLocalEulerAngles({5, 6, 7});
       }},
      {"arm local scale",
       [](Hierarchy& h) {
         h.arm.SetLocalScale({1, 3, 1});
       }},
      {"arm world position",
       [](Hierarchy& h) {
         h.arm.SetPosition({0, 9, 0});
       }},
      {"arm world rotation", [](Hierarchy& h) { h.arm.SetRotation(Quaternion::Euler(90, 0, 0)); }},
      {"arm position and rotation",
       [](Hierarchy& h) {
         h.arm.SetPositionAndRotation({1, 1, 1}, Quaternion::Euler(0, 0, 45));
       }},
      {"arm euler angles",
       [](Hierarchy& h) {
         h.arm.SetEulerAngles({0, 270, 0});
       }},
      {"hand translated in its own space",
       [](Hierarchy& h) {
         h.hand.Translate({0, 0, 2});
       }},
      {"hand translated in the world",
       [](Hierarchy& h) {
         h.hand.Translate({0, 2, 0}, Space::World);
       }},
      {"hand rotated in its own space",
       [](Hierarchy& h) {
         h.hand.Rotate({0, 15, 0});
       }},
      {"hand rotated in the world",
       [](Hierarchy& h) {
         h.hand.Rotate({0, 15, 0}, Space::World);
       }},
      {"hand rotated around a point",
       [](Hierarchy& h) {
         h.hand.RotateAround({0, 0, 0}, {0, 1, 0}, 60);
       }},
      {"hand looking at a point",
       [](Hierarchy& h) {
         h.hand.LookAt({3, 0, -3});
       }},
      {"arm moved under the other root, world pose kept", [](Hierarchy& h) { h.arm.SetParent(&h.other); }},
      {"arm moved under the other child, local pose kept",
       [](Hierarchy& h) { h.arm.SetParent(&h.otherChild, false); }},
      {"hand made a root", [](Hierarchy& h) { h.hand.SetParent(nullptr, false); }},
      {"other root moved under the finger", [](Hierarchy& h) { h.other.SetParent(&h.finger, false); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    Hierarchy h;
    ReadAll(h.all);
    change.apply(h);
    for (const Transform* t : h.all) ExpectKeptValuesMatchAFreshWalk(*t);
    // And once more after reading, with everything kept again.
    ReadAll(h.all);
    h.root.SetLocalPosition(h.root.LocalPosition() + Vector3{0, 1, 0});
    for (const Transform* t : h.all) ExpectKeptValuesMatchAFreshWalk(*t);
  }
}

}  // namespace
}  // namespace sv
