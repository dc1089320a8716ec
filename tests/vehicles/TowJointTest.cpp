// The tow joint through Bullet: protected for exactly five physics steps after it is made, torn by a
// pull above its break force afterwards, protected again by a traffic contact, and the unlink button.

#include "VehicleGameFixture.h"
#include "platform/physics/ConfigurableJoint.h"
#include "vehicles/TrailerController.h"

namespace sv::test {
namespace {

// Tows a trailer behind the second vehicle and checks when the joint between them holds, tears or
// is replaced. StartTowing selects that vehicle, enters driving and has the joint built, which
// opens a protected window of five physics steps. Protection shows as an infinite break force, and
// a test about ordinary tearing first lets six frames pass. The handler's joint can be swapped for
// a new one, so the helpers look it up afresh, and the count of unbroken joints reveals a leftover
// or a missing one.
class TowJoint : public VehicleGame {
 protected:
  void StartTowing() {
    Start({Entry("Ambulance"), WithTrailer(Entry("Pickup"))});
    vehicles->OnVehicleChanged(1, false);
    EnterDriving();
    // With no joint there yet, this call makes it, even though the second argument does not force
    // a rebuild.
    vehicles->RebuildJoint(nullptr, false);
  }
  ConfigurableJoint* Joint() { return Handler().SelfJoint.Get(); }
  Rigidbody& TrailerBody() { return *Active().TrailerControl->SelfRigidbody; }
  int IntactJoints() {
    int n = 0;
    // Looks at all joints on the vehicle, not just the handler's, so an old joint that stayed
    // behind is counted too.
    for (ConfigurableJoint* j : Active().Container->GetComponents<ConfigurableJoint>())
      if (!j->IsBroken()) ++n;
    return n;
  }
  /// Pulls the trailer straight back with `newtons` during the next physics step.
  void Pull(float newtons) {
    Frames(1, [&] { TrailerBody().AddForce({0.0f, 0.0f, -newtons}); });
  }
};

TEST_F(TowJoint, ProtectedForExactlyFivePhysicsSteps) {
  StartTowing();
  ASSERT_NE(Joint(), nullptr);
  EXPECT_TRUE(std::isinf(Joint()->BreakForce()));
  EXPECT_TRUE(Handler().IsTrailerUnbreakable);
  const int64_t marked = world->StepCount();
  // Steps 1 to 4 must still be protected. The fifth, run after the loop, brings the normal break
  // force back.
  for (int step = 1; step <= 4; ++step) {
    Frames(1);
    EXPECT_TRUE(std::isinf(Joint()->BreakForce())) << "step " << step;
  }
  Frames(1);
  // Confirms that a frame here equals one physics step, which the counting in frames relies on.
  EXPECT_EQ(world->StepCount() - marked, 5);
  EXPECT_FLOAT_EQ(Joint()->BreakForce(), 500000.0f);
  EXPECT_FALSE(Handler().IsTrailerUnbreakable);
}

TEST_F(TowJoint, HardPullInsideTheWindowHoldsAndAfterItTears) {
  StartTowing();
  // Sixteen times the normal break force of 500000, so it would tear an unprotected joint.
  Pull(8.0e6f);
  EXPECT_FALSE(Joint()->IsBroken());
  EXPECT_FALSE(Active().TrailerControl->IsTrailerBroken());
  Frames(6);
  ASSERT_FLOAT_EQ(Joint()->BreakForce(), 500000.0f);
  Pull(8.0e6f);
  // One more frame, so the consequences of the break have arrived before they are checked.
  Frames(1);
  EXPECT_TRUE(Active().TrailerControl->IsTrailerBroken());
  EXPECT_EQ(IntactJoints(), 0);
}

TEST_F(TowJoint, NormalTowingDoesNotTearTheTrailer) {
  StartTowing();
  Drive(1.0f);
  Seconds(4.0f);
  Drive(-1.0f);
  Seconds(2.0f);
  EXPECT_FALSE(Active().TrailerControl->IsTrailerBroken());
  // Exactly one: the joint is neither torn nor doubled after pulling away and braking.
  EXPECT_EQ(IntactJoints(), 1);
  const float gap = Vector3::Distance(Handler().GetTransform().Position(), TrailerBody().Position());
  EXPECT_LT(gap, 7.0f);  // still hanging behind the vehicle
}

TEST_F(TowJoint, TrafficContactProtectsTheJointAgain) {
  StartTowing();
  Frames(6);
  ASSERT_FALSE(std::isinf(Joint()->BreakForce()));
  GameObject* car = game.scene.CreateGameObject("TrafficCar");
  car->SetTag("AI");
  // Placed 3 m above the vehicle so that it falls onto it and makes a real contact.
  car->GetTransform().SetPosition(Handler().GetTransform().Position() + Vector3{0.0f, 3.0f, 0.0f});
  car->AddComponent<BoxCollider>()->SetSize({1.5f, 1.0f, 1.5f});
  car->AddComponent<Rigidbody>()->SetMass(300.0f);
  // Stops at the first frame with protection, before the short window can run out again. The limit
  // of 100 ends the loop if no contact happens.
  for (int i = 0; i < 100 && !Handler().IsTrailerUnbreakable; ++i) Frames(1);
  EXPECT_TRUE(Handler().IsTrailerUnbreakable);
  EXPECT_TRUE(std::isinf(Joint()->BreakForce()));
}

TEST_F(TowJoint, BreakInTheSameStepAsATrafficContactIsUndone) {
  StartTowing();
  Frames(6);
  ConfigurableJoint* first = Joint();
  // What the engine delivers when a traffic contact and the break land in one step: the contact
  // callback protects the joint, then the break notification arrives with the force.
  Handler().MarkUnbreakableTrailer(5);
  // The force is above 500000, so without the mark set just before, this would count as a real
  // tear.
  Handler().OnJointBreak(600000.0f);
  // The broken joint cannot be used again, so the handler must hold a newly made one.
  EXPECT_NE(Joint(), first);
  EXPECT_EQ(IntactJoints(), 1);
  EXPECT_FALSE(Active().TrailerControl->IsTrailerBroken());
  EXPECT_TRUE(Handler().IsTrailerUnbreakable);
}

TEST_F(TowJoint, UnlinkRemovesTheJointAndBreaksTheTrailerOff) {
  StartTowing();
  Frames(6);
  vehicles->UnlinkTrailer();
  Frames(1);
  EXPECT_EQ(IntactJoints(), 0);
  EXPECT_EQ(Joint(), nullptr);
  EXPECT_TRUE(Active().TrailerControl->IsTrailerBroken());
}

TEST_F(TowJoint, UnlinkInsideTheProtectedWindowKeepsTheOneJoint) {
  StartTowing();
  LogCapture log;
  // Unlike the previous test, no frames have passed since the joint was made, so the request is
  // refused and logged.
  vehicles->UnlinkTrailer();
  Frames(1);
  EXPECT_EQ(IntactJoints(), 1);
  EXPECT_FALSE(Active().TrailerControl->IsTrailerBroken());
  EXPECT_EQ(log.Count("unlink ignored"), 1);
}

TEST_F(TowJoint, RebuildWithoutForceKeepsTheJointInPlace) {
  StartTowing();
  ConfigurableJoint* first = Joint();
  vehicles->RebuildJoint(nullptr, false);
  EXPECT_EQ(Joint(), first);
  // The second argument forces a replacement even though the present joint is intact.
  vehicles->RebuildJoint(nullptr, true);
  // Gives the old joint a frame to disappear before the count, which must come to one.
  Frames(1);
  EXPECT_NE(Joint(), first);
  EXPECT_EQ(IntactJoints(), 1);
}

TEST_F(TowJoint, JointTuningOfTheActiveVehicle) {
  StartTowing();
  ConfigurableJoint* j = Joint();
  EXPECT_FLOAT_EQ(j->Anchor().y, 0.85f);  // vehicle 1's hitch
  EXPECT_FLOAT_EQ(j->Anchor().z, -2.25f);
  // How strongly the trailer's mass counts in the joint. It belongs to the vehicle's tuning, as
  // the anchor does.
  EXPECT_FLOAT_EQ(j->ConnectedMassScale(), 12.0f);
  EXPECT_EQ(j->XMotion(), ConfigurableJointMotion::Locked);
  // The trailer may tilt and swing within limits but not roll against the vehicle, as the locked Z
  // axis below shows.
  EXPECT_EQ(j->AngularXMotion(), ConfigurableJointMotion::Limited);
  EXPECT_FLOAT_EQ(j->HighAngularXLimit().limit, 80.0f);
  EXPECT_FLOAT_EQ(j->AngularYLimit().limit, 15.0f);
  EXPECT_EQ(j->AngularZMotion(), ConfigurableJointMotion::Locked);
  EXPECT_EQ(j->ConnectedBody(), &TrailerBody());
}

TEST_F(TowJoint, LeavingTheLevelRemovesTheJointAndHidesEverything) {
  StartTowing();
  Drive(1.0f);
  Seconds(1.0f);
  vehicles->CleanupLevelVehicles();
  // The joint is looked up after a frame, so its removal need not be immediate.
  Frames(1);
  EXPECT_EQ(Joint(), nullptr);
  EXPECT_FALSE(Active().Container->ActiveSelf());
  EXPECT_FALSE(Active().TrailerContainer->ActiveSelf());
  EXPECT_FLOAT_EQ(Body().Velocity().Magnitude(), 0.0f);
}

}  // namespace
}  // namespace sv::test
