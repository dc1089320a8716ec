// Smashable props: the force threshold of 5000 N over one physics step, real hits through Bullet, the
// pieces and smoke, repair, and the pieces going with their holder.

#include <gtest/gtest.h>

#include <string>

#include "TestNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "props/GibHandler.h"
#include "props/GibPhysicsHandler.h"

namespace sv::test {
namespace {

// The fixture builds a ground slab whose top lies at y = 0 and a 20 kg prop at the origin, with an
// intact model and a hidden smoke object as children. Tests then smash the prop by handing it a
// collision, by driving a box into it, or by calling the handler directly.
class Gib : public ::testing::Test {
 protected:
  Scene scene;
  // Declared after the scene because its initialiser calls into it; the scene has to exist first.
  PhysicsWorld& world = scene.AddSystem<PhysicsWorld>();
  GibHandler* prop = nullptr;
  GameObject* model = nullptr;
  GameObject* smoke = nullptr;
  std::vector<GameObject*> loosePlanks;

  void SetUp() override {
    GameObject* ground = scene.CreateGameObject("Ground");
    ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});

    GameObject* go = scene.CreateGameObject("Crate stack");
    // The prop stays inactive until its model, smoke and template are set, so the handler already
    // finds them when it is activated.
    go->SetActive(false);
    go->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    go->AddComponent<BoxCollider>();
    go->AddComponent<Rigidbody>()->SetMass(20.0f);
    model = scene.CreateGameObject("Intact", &go->GetTransform());
    smoke = scene.CreateGameObject("Smoke", &go->GetTransform());
    smoke->SetActive(false);
    prop = go->AddComponent<GibHandler>();
    prop->OriginalObject = model;
    prop->Smoke = smoke;
    // Runs when the prop is smashed. It captures the fixture, and each call adds three planks to
    // loosePlanks, so a size of 3 also shows that only one set was made.
    prop->GibTemplate = [this](Scene& s, Transform* parent) {
      GameObject* pieces = s.CreateGameObject("Pieces", parent);
      auto* holder = pieces->AddComponent<GibPhysicsHandler>();
      for (int i = 0; i < 3; ++i) {
        // Planks that fly off on their own, outside the pieces' hierarchy.
        GameObject* plank = s.CreateGameObject("Plank" + std::to_string(i));
        // The planks have no parent, so removing the holder's hierarchy would not reach them; this
        // list is the holder's link to them.
        holder->Planks.emplace_back(plank);
        loosePlanks.push_back(plank);
      }
      return pieces;
    };
    go->SetActive(true);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(0.02f);
  }
  /// A box of `mass` kg sliding into the prop along +x at `speed` m/s.
  void Ram(float mass, float speed) {
    // The box starts 3 m to the left of the prop. Zero friction keeps the ground from braking it
    // on the way.
    GameObject* box = scene.CreateGameObject("Ram");
    box->GetTransform().SetPosition({-3.0f, 0.5f, 0.0f});
    box->AddComponent<BoxCollider>()->SetFriction(0.0f);
    auto* body = box->AddComponent<Rigidbody>();
    body->SetMass(mass);
    body->SetVelocity({speed, 0.0f, 0.0f});
  }
  bool Smashed() const { return prop->IsSmashed; }
};

struct ImpulseCase {
  Vector3 impulse;  // N·s in one 0.02 s step
  bool smashes;
};

class GibThreshold : public Gib, public ::testing::WithParamInterface<ImpulseCase> {};

// Calls the handler directly with only the impulse filled in, so the threshold is tested without
// the solver's own variations.
TEST_P(GibThreshold, SmashesFromAForceOf5000) {
  const ImpulseCase c = GetParam();
  Collision hit;
  hit.impulse = c.impulse;
  prop->OnCollisionEnter(hit);
  EXPECT_EQ(Smashed(), c.smashes);
}

// Force is the impulse's length divided by 0.02 s: 90 gives 4500 N, and (0, 60, -80) has length
// 100 and so gives exactly 5000 N, which already smashes. The last case, 20000 N along -x, shows
// that direction does not matter.
INSTANTIATE_TEST_SUITE_P(Impulses, GibThreshold,
                         ::testing::Values(ImpulseCase{{90.0f, 0.0f, 0.0f}, false},   // 4500 N
                                           ImpulseCase{{0.0f, -99.9f, 0.0f}, false},  // 4995 N
                                           ImpulseCase{{100.0f, 0.0f, 0.0f}, true},   // 5000 N
                                           ImpulseCase{{0.0f, 60.0f, -80.0f}, true},  // 5000 N in all
                                           ImpulseCase{{-400.0f, 0.0f, 0.0f}, true}),
                         [](const auto& i) {
                           return sv::test::ParamName("Impulse", i.param.impulse.x, i.param.impulse.y,
                                                      i.param.impulse.z);
                         });

// The 10 kg box at 1 m/s carries 10 N·s, so stopping it within one step takes 500 N, a tenth of
// the threshold.
TEST_F(Gib, RestingOnTheGroundAndAGentleNudgeLeaveItIntact) {
  Steps(25);
  EXPECT_FALSE(Smashed());
  Ram(10.0f, 1.0f);
  Steps(100);
  EXPECT_FALSE(Smashed());
  EXPECT_TRUE(model->ActiveSelf());
}

TEST_F(Gib, AHardHitSwapsTheModelForPiecesAndSmoke) {
  Steps(10);
  // The light prop limits the impulse: 1500 kg against 20 kg acts like about 19.7 kg, and at 15
  // m/s without bounce that is some 296 N·s, or 14800 N.
  Ram(1500.0f, 15.0f);
  Steps(30);
  ASSERT_TRUE(Smashed());
  EXPECT_FALSE(model->ActiveSelf());
  EXPECT_TRUE(smoke->ActiveSelf());
  EXPECT_TRUE(prop->OriginalRigidbody->IsKinematic());
  ASSERT_NE(prop->GibObject.Get(), nullptr);
  EXPECT_EQ(prop->GibObject->GetTransform().Parent(), &prop->GetTransform());

  // Further hits while smashed make no second set of pieces.
  GameObject* pieces = prop->GibObject.Get();
  Ram(1500.0f, 15.0f);
  Steps(30);
  EXPECT_EQ(prop->GibObject.Get(), pieces);
}

TEST_F(Gib, RepairRestoresThePropAndThePiecesTakeTheirPlanksWithThem) {
  prop->SmashObject();
  Steps(1);
  ASSERT_EQ(loosePlanks.size(), 3u);
  // A Ref yields null once its object is destroyed, which the last check relies on; the raw
  // pointer in loosePlanks could not tell.
  Ref<GameObject> plank(loosePlanks[0]);
  prop->RepairObject();
  Steps(1);
  EXPECT_FALSE(Smashed());
  EXPECT_TRUE(model->ActiveSelf());
  EXPECT_FALSE(smoke->ActiveSelf());
  EXPECT_FALSE(prop->OriginalRigidbody->IsKinematic());
  EXPECT_EQ(prop->GibObject.Get(), nullptr);
  EXPECT_EQ(plank.Get(), nullptr);
}

}  // namespace
}  // namespace sv::test
