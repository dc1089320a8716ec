/*
 * Checks the towed trailer by running real physics frames and then reading back the joint, the
 * bodies and the driving controller. Most tests follow one path: tow, tear the trailer off by
 * force or by unlinking, look at the state left behind, then repair through ResetTrailer and look
 * again. The last three tests instead spoil the wheel setup before the spawn and read the log.
 * Frame counts matter throughout, because a freshly built joint cannot break for its first few
 * frames.
 */
#include "TestNames.h"
// The trailer through Bullet: tearing off, the one-time repair hint, repair placement, the towing
// vehicle's power while the trailer is gone, and the checks of the trailer's wheels.

#include <cmath>

#include "TrailerFixture.h"
#include "platform/ui/TweenAlpha.h"

namespace sv::test {
namespace {

constexpr const char* kRepairToast = "Tap the repair button to re-attach the trailer!";

TEST_F(TrailerGame, TearMakesTheTrailerAnObstacleAndShowsTheRepairButton) {
  StartTowing(0);
  // The button is hidden first, so finding it active at the end can only come from the tear.
  vehicles->SetTrailerRepairButton(false);
  Tear();
  ASSERT_TRUE(Trailer().IsTrailerBroken());
  EXPECT_EQ(Trailer().GetGameObject().Layer(), Layers::NameToLayer("AIVehicles"));
  EXPECT_FLOAT_EQ(TrailerBody().Mass(), 400.0f);
  EXPECT_FLOAT_EQ(TrailerBody().Drag(), 2.0f);
  EXPECT_FLOAT_EQ(TrailerBody().AngularDrag(), 5.0f);
  EXPECT_TRUE(repairButton->ActiveSelf());
  EXPECT_FALSE(unlinkButton->ActiveSelf());
}

TEST_F(TrailerGame, OnlyTheFirstTearInARunShowsTheRepairHintAndFlashesTheButton) {
  GameObject* flashObject = game.scene.CreateGameObject("RepairFlash");
  auto* flash = flashObject->AddComponent<TweenAlpha>();
  // The flash starts disabled, so finding it enabled after the first tear proves that the tear
  // switched it on.
  flash->SetEnabled(false);
  game.game->Hud.RepairTrailerButtonFlash = flash;
  StartTowing(0);
  ASSERT_FALSE(game.game->HasTrailerBeenBroke());

  Tear();
  ASSERT_TRUE(Trailer().IsTrailerBroken());
  EXPECT_TRUE(game.game->HasTrailerBeenBroke());
  EXPECT_TRUE(game.toasts->IsShowingMessage());
  EXPECT_EQ(game.toastLabel->Text(), kRepairToast);
  EXPECT_TRUE(flash->Enabled());

  Seconds(8.0f);  // the hint has faded
  ASSERT_FALSE(game.toasts->IsShowingMessage());
  // The flash is switched off by hand here; otherwise the last check would still see the one left
  // running by the first tear.
  game.game->SetIngameRepairTrailerButtonFlashState(false);
  vehicles->ResetTrailer(true, nullptr);
  Tear();
  // The second tear must really have happened, or the three negative checks after it would pass
  // without testing anything.
  ASSERT_TRUE(Trailer().IsTrailerBroken());
  EXPECT_FALSE(game.toasts->IsShowingMessage());
  // A hint could also wait in the queue without being on screen yet, so the queue has to be empty
  // as well.
  EXPECT_TRUE(game.toasts->QueuedMessages().empty());
  EXPECT_FALSE(flash->Enabled());
}

TEST_F(TrailerGame, RepairPutsTheTrailerBehindVehicleZeroOnAProtectedJoint) {
  StartTowing(0);
  Tear();
  ASSERT_TRUE(Trailer().IsTrailerBroken());
  // Drive off a little and turn, so the trailer is left somewhere else.
  Drive(1.0f, 0.6f);
  Seconds(2.0f);
  Drive(0.0f);
  Seconds(3.0f);
  const Transform& container = Active().Container->GetTransform();
  // The offsets 1.1 up and 1.9 back are the first two numbers of vehicle 0 in TowingTuning. The
  // point is computed once, after the vehicle has come to rest, and no frame runs between this and
  // the comparison after the repair.
  const Vector3 expected = container.Position() + container.Up() * 1.1f - container.Forward() * 1.9f;
  // If the torn trailer were still near its hitch, the repair could pass without moving it, so it
  // must be over 1 m away first.
  ASSERT_GT(Vector3::Distance(Trailer().GetTransform().Position(), expected), 1.0f);

  vehicles->ResetTrailer(true, nullptr);
  EXPECT_LT(Vector3::Distance(Trailer().GetTransform().Position(), expected), 1e-3f);
  EXPECT_LT(Quaternion::Angle(Trailer().GetTransform().Rotation(), container.Rotation()), 0.01f);
  EXPECT_FALSE(Trailer().IsTrailerBroken());
  EXPECT_EQ(Trailer().GetGameObject().Layer(), Layers::NameToLayer("Bike"));
  EXPECT_FLOAT_EQ(TrailerBody().Mass(), Trailer().OriginalMass);
  EXPECT_FLOAT_EQ(TrailerBody().Drag(), Trailer().OriginalDrag);
  EXPECT_FLOAT_EQ(TrailerBody().AngularDrag(), Trailer().OriginalAngularDrag);
  ASSERT_NE(Joint(), nullptr);
  // Straight after the repair the joint has an infinite break force. Five frames later it must
  // carry the 500000 of vehicle 0's tuning, which is why Tear waits six frames before it pulls.
  EXPECT_TRUE(std::isinf(Joint()->BreakForce()));
  EXPECT_TRUE(Handler().IsTrailerUnbreakable);
  EXPECT_FALSE(repairButton->ActiveSelf());
  EXPECT_TRUE(unlinkButton->ActiveSelf());

  Frames(5);
  EXPECT_FLOAT_EQ(Joint()->BreakForce(), 500000.0f);
  EXPECT_FALSE(Joint()->IsBroken());
}

// The factors repeat the fourth and fifth numbers of each TowingTuning entry by hand, so a change
// on one side alone makes the test fail. For vehicle 1, a limit of 30 drops to 30 * 0.5 = 15.
struct PowerCase {
  int id;
  float forceFactor;  // drive force after a tear, as a share of the original
  float speedFactor;  // speed limit after a tear, as a share of the original
};

class TrailerPower : public TrailerGame, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(TrailerPower, TearCutsThePowerAndRepairRestoresItExactly) {
  const PowerCase c = GetParam();
  StartTowing(c.id);
  const float force = Controller().MaxDriveForce();
  const float limit = Controller().ForwardSpeedLimit();
  ASSERT_FLOAT_EQ(Trailer().InitialVehicleForce, force);
  ASSERT_FLOAT_EQ(Trailer().InitialVehicleMaxSpeed, limit);

  // StartTowing rebuilds the joint as its last step, so this first call arrives inside the
  // protected window.
  vehicles->UnlinkTrailer();
  Frames(6);  // outside the protected window the unlink goes through
  vehicles->UnlinkTrailer();
  ASSERT_TRUE(Trailer().IsTrailerBroken());
  EXPECT_FLOAT_EQ(Controller().MaxDriveForce(), force * c.forceFactor);
  EXPECT_FLOAT_EQ(Controller().ForwardSpeedLimit(), limit * c.speedFactor);

  vehicles->ResetTrailer(true, nullptr);
  // The comparison is exact on purpose: the original values have to be put back as stored, since
  // undoing the factor by division could leave a rounding error.
  EXPECT_EQ(Controller().MaxDriveForce(), force);
  EXPECT_EQ(Controller().ForwardSpeedLimit(), limit);
}

INSTANTIATE_TEST_SUITE_P(PerVehicle, TrailerPower,
                         ::testing::Values(PowerCase{0, 1.0f / 1.4f, 1.0f / 2.8f},
                                           PowerCase{1, 1.0f / 1.4f, 0.5f},
                                           PowerCase{2, 1.0f / 1.4f, 1.0f / 1.8f},
                                           PowerCase{3, 1.0f / 1.25f, 1.0f / 1.8f}),
                         [](const auto& i) { return sv::test::ParamName("Vehicle", i.param.id); });

TEST_F(TrailerGame, TowAndTearFromTheKeyboardThenDriveAtHalfSpeedUntilRepaired) {
  // Vehicle 1 is used because its speed factor after a tear is 0.5, the number the bounds below
  // are built on.
  StartTowing(1);
  const float limit = Controller().ForwardSpeedLimit();
  // The up key held: full throttle, and the vehicle pulls its trailer along.
  input.device.PressKey(KeyCode::UpArrow);
  // Four seconds are 200 frames, so the protected window is long over and the pull further down
  // needs no extra wait.
  Seconds(4.0f);
  ASSERT_GT(Speed(), 5.0f);
  ASSERT_FALSE(Trailer().IsTrailerBroken());
  EXPECT_LT(Vector3::Distance(Handler().GetTransform().Position(), TrailerBody().Position()), 7.0f);

  Frames(1, [&] { TrailerBody().AddForce({0.0f, 0.0f, -8.0e6f}); });
  Frames(1);
  ASSERT_TRUE(Trailer().IsTrailerBroken());
  // The maximum is taken over all 12 seconds after the tear, including the speed the vehicle had
  // at that moment. With a limit of 30 it must end between 13 and 15.5: slowed down, but still
  // driving at its reduced limit.
  float fastest = 0.0f;
  Seconds(12.0f, [&] { fastest = std::max(fastest, Speed()); });
  EXPECT_LE(fastest, limit * 0.5f + 0.5f);
  EXPECT_GT(fastest, limit * 0.5f - 2.0f);
  EXPECT_GT(Vector3::Distance(Handler().GetTransform().Position(), TrailerBody().Position()), 50.0f);

  vehicles->ResetTrailer(true, nullptr);
  // The maximum is not reset. It was at most half the limit plus 0.5 before, so passing half plus
  // 3 can only happen after the repair gave the power back.
  Seconds(15.0f, [&] { fastest = std::max(fastest, Speed()); });
  EXPECT_FALSE(Trailer().IsTrailerBroken());
  EXPECT_GT(fastest, limit * 0.5f + 3.0f);
  EXPECT_LT(Vector3::Distance(Handler().GetTransform().Position(), TrailerBody().Position()), 7.0f);
}

TEST_F(TrailerGame, TrailerWithoutWheelsSwitchesItselfOff) {
  LogCapture log;
  // The hook runs once the vehicle is selected, so Trailer() already finds the right one, and
  // before the spawn, so the trailer meets the empty list. The log capture is opened earlier to
  // catch the message.
  StartTowing(0, [&] { Trailer().wheels.clear(); });
  EXPECT_FALSE(Trailer().Enabled());
  EXPECT_GE(log.Count("No trailer wheels have been defined!"), 1);
}

TEST_F(TrailerGame, WheelWithoutAColliderSwitchesTheTrailerOff) {
  LogCapture log;
  StartTowing(0, [&] { Trailer().wheels[1].ColliderIndex = -1; });
  EXPECT_FALSE(Trailer().Enabled());
  // One bad wheel out of two is enough: no data may be left behind for the good wheel either.
  EXPECT_TRUE(Trailer().wheelData.empty());
  EXPECT_TRUE(
      log.Contains("A wheel collider is missing in the list of wheels for this trailer: Ambulance Trailer"));
}

TEST_F(TrailerGame, CaliperInsideItsWheelIsReportedButTheTrailerRuns) {
  LogCapture log;
  StartTowing(0, [&] {
    GameObject* wheel = game.scene.CreateGameObject("WheelL", &Trailer().GetTransform());
    // The caliper is parented to the wheel on purpose. A child follows its parent's rotation, so
    // it would turn with the wheel. This is only reported, and both wheels still get their data.
    GameObject* caliper = game.scene.CreateGameObject("CaliperL", &wheel->GetTransform());
    Trailer().wheels[0].Wheel = &wheel->GetTransform();
    Trailer().wheels[0].Caliper = &caliper->GetTransform();
  });
  EXPECT_TRUE(Trailer().Enabled());
  EXPECT_EQ(Trailer().wheelData.size(), 2u);
  EXPECT_TRUE(log.Contains("Ambulance Trailer: caliper (CaliperL) should not be a child of the wheel"));
}

}  // namespace
}  // namespace sv::test
