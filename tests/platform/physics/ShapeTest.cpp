/*
 * Drops one collider shape after another onto a flat mesh and checks that each settles at the
 * height its geometry gives. The shapes share one scene and one landing spot, so each is removed
 * before the next is made. Further tests cover world bounds, mesh triangles with bad indices, and
 * the layer matrix, which is tested on its own without a scene.
 */
#include "PhysicsFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/physics/MeshCollider.h"

namespace sv::test {
namespace {

using ShapeTest = PhysicsFixture;

/// A 40 m square of two triangles at y = 0, as a static mesh.
void MeshGround(Scene& scene) {
  GameObject* go = scene.CreateGameObject("MeshGround");
  // Both triangles are wound so that their cross product points up: for the first, (40, 0, 40) x
  // (40, 0, 0) = (0, 1600, 0).
  go->AddComponent<MeshCollider>()->SetMesh({{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}},
                                            {0, 2, 1, 0, 3, 2});
}

TEST_F(ShapeTest, EachShapeRestsAtItsOwnHeight) {
  struct Case {
    const char* name;
    float restingY;
    void (*make)(GameObject&);
  };
  const Case cases[] = {
      {"box 1 m scaled by 2", 1.0f,
       [](GameObject& go) {
         go.GetTransform().SetLocalScale({2, 2, 2});
         go.AddComponent<BoxCollider>();
       }},
      {"box with centre offset", 1.5f,
       [](GameObject& go) {
         // The box hangs 1 m below its object: resting on the ground its centre is at 0.5, which
         // puts the object at 1.5.
         go.AddComponent<BoxCollider>()->SetCenter({0, -1, 0});
       }},
      {"sphere r 0.5", 0.5f, [](GameObject& go) { go.AddComponent<SphereCollider>(); }},
      {"upright capsule 2 m", 1.0f, [](GameObject& go) { go.AddComponent<CapsuleCollider>(); }},
      {"lying capsule", 0.5f, [](GameObject& go) { go.AddComponent<CapsuleCollider>()->SetDirection(2); }},
      {"convex mesh tetra", 0.0f,
       [](GameObject& go) {
         go.AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}, {0, 1, 0}},
                                                  {0, 1, 2, 0, 1, 3, 1, 2, 3, 2, 0, 3});
       }},
  };
  MeshGround(scene);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = scene.CreateGameObject(c.name);
    go->GetTransform().SetPosition({0, 4, 0});
    c.make(*go);
    // With rotation free, the upright capsule could topple and settle at 0.5 like the lying one.
    go->AddComponent<Rigidbody>()->SetFreezeRotation(true);
    Steps(150);
    EXPECT_NEAR(go->GetTransform().Position().y, c.restingY, 0.04f);
    Destroy(go);
    // The step lets the removal take effect before the next shape falls on the same spot.
    Steps(1);
  }
}

TEST_F(ShapeTest, BoundsFollowTheShapeInTheWorld) {
  GameObject* go = scene.CreateGameObject("Box");
  go->GetTransform().SetPosition({10, 0, 0});
  go->GetTransform().SetLocalScale({2, 1, 1});
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize({1, 2, 3});
  box->SetCenter({1, 0, 0});
  // The scale acts on the offset as well as the size: the centre is 10 + 2 * 1 = 12 and the x
  // extent 2 * 1 / 2 = 1.
  const Bounds b = box->GetBounds();
  EXPECT_NEAR(b.center.x, 12.0f, 1e-3f);
  EXPECT_NEAR(b.extents.x, 1.0f, 0.05f);
  EXPECT_NEAR(b.extents.y, 1.0f, 0.05f);
  EXPECT_NEAR(b.extents.z, 1.5f, 0.05f);
}

TEST_F(ShapeTest, MeshWithBadIndicesDropsThoseTrianglesWithOneLine) {
  LogCapture log;
  GameObject* go = scene.CreateGameObject("Broken");
  // Index 7 is out of range for three vertices, so the second triangle goes and the first keeps
  // its three indices.
  go->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0, 1, 7});
  EXPECT_EQ(log.Count("physics: mesh of 'Broken'"), 1);
  EXPECT_EQ(go->GetComponent<MeshCollider>()->Triangles().size(), 3u);
}

TEST(LayerCollisionMatrixTest, IgnoringIsSymmetricAndReversible) {
  LayerCollisionMatrix m;
  EXPECT_TRUE(m.Collides(3, 7));
  m.IgnoreLayerCollision(3, 7);
  EXPECT_FALSE(m.Collides(7, 3));
  EXPECT_EQ(m.CollisionMask(3), ~(1u << 7));
  m.IgnoreLayerCollision(7, 7);
  EXPECT_FALSE(m.Collides(7, 7));
  m.IgnoreLayerCollision(3, 7, false);
  EXPECT_TRUE(m.Collides(3, 7));
  // Layers run from 0 to 31; one outside that range collides with nothing and has an empty mask.
  EXPECT_FALSE(m.Collides(-1, 0));
  EXPECT_FALSE(m.Collides(0, 32));
  m.IgnoreLayerCollision(40, 1);  // ignored, no crash
  EXPECT_EQ(m.CollisionMask(40), 0u);
}

}  // namespace
}  // namespace sv::test
