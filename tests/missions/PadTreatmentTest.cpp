// A patient treated with a game pad alone, in the whole game: out of the ambulance with Y, walking with
// the sticks, the tools panel opened with its button, the needed tool chosen with the d-pad and taken
// with A (the walker standing still meanwhile), used with the use button, its mini-game won with A and the
// stick, and the stretcher taken and used the same way.

#include <gtest/gtest.h>

#include <string>

#include "PlayedGame.h"
#include "QTEAutoplay.h"
#include "game/ScreenOptionHighlightHandler.h"
#include "input/InputManager.h"
#include "missions/AmbulanceDestinationComponent.h"
#include "missions/BackdoorDestination.h"
#include "missions/HealPerson.h"
#include "missions/InjuredNPC.h"
#include "missions/LoadOntoStretcher.h"
#include "missions/MissionTrigger.h"
#include "missions/PersonDestinationComponent.h"
#include "missions/WheeledStretcher.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UILabel.h"
#include "state/GameState.h"

namespace sv::test {
namespace {

struct PadJob {
  const char* job;
  int toolEntry;  // the needed tool's place in the panel's pad order
  const char* miniGame;
};

void PrintTo(const PadJob& p, std::ostream* os) { *os << p.job; }

constexpr int kStretcherEntry = 0;

class PadTreatment : public PlayedGame, public ::testing::WithParamInterface<PadJob> {
 protected:
  void TapPad(PadButton button) {
    device.PressButton(button);
    Frames(1);
    device.ReleaseButton(button);
    Frames(2);
  }
  ScreenOptionHighlightHandler& PanelHighlight() const {
    return *gm().Hands.ToolsPanel->GetComponent<ScreenOptionHighlightHandler>();
  }
  bool PanelOpen() { return GameState::For(scene).IsToolsPanelOpen(); }
  /// Opens the panel with its pad button and walks the highlight to `entry` with the d-pad; the player
  /// must not move meanwhile.
  void ChooseWithThePad(int entry) {
    TapPad(PadButton::LeftStick);
    ASSERT_TRUE(PanelOpen());
    const Vector3 before = player().GetPosition();
    for (int i = 0; i < 6 && PanelHighlight().SelectedID() != entry; ++i) TapPad(PadButton::DpadRight);
    ASSERT_EQ(PanelHighlight().SelectedID(), entry);
    Frames(10);
    EXPECT_LT(GroundDistance(player().GetPosition(), before), 0.01f) << "the d-pad walked the player too";
    TapPad(PadButton::A);
    EXPECT_FALSE(PanelOpen());
  }
  /// Turns with the right stick, then walks with the left one, until `arrived`.
  bool WalkWithTheSticks(Vector3 target, const std::function<bool()>& arrived) {
    for (float t = 0.0f; t < 30.0f; t += Dt) {
      if (arrived()) break;
      const float error = BearingTo(target);
      device.SetPadAxis(PadAxis::RightX, std::clamp(error / 30.0f, -1.0f, 1.0f));
      device.SetPadAxis(PadAxis::LeftY, std::fabs(error) < 10.0f ? -1.0f : 0.0f);
      Frames(1);
    }
    device.SetPadAxis(PadAxis::RightX, 0.0f);
    device.SetPadAxis(PadAxis::LeftY, 0.0f);
    Frames(2);
    return arrived();
  }
  /// The mini-games' presses on A, their handles on the left stick (pushed up it reads negative).
  void PlayWithThePad(QTEAutoplay& autoplay) {
    const QTEPlan plan =
        autoplay.Next(QTEManager::Instance ? QTEManager::Instance->ActiveQTE() : nullptr, *world.Root);
    if (plan.ConfirmDown) device.PressButton(PadButton::A);
    if (plan.ConfirmUp) device.ReleaseButton(PadButton::A);
    device.SetPadAxis(PadAxis::LeftX, plan.Move.x);
    device.SetPadAxis(PadAxis::LeftY, -plan.Move.y);
    Frames(1);
  }
  std::string PanelHint() const {
    return gm()
        .Hands.ToolsPanel->GetTransform()
        .Find("PadHint")
        ->GetGameObject()
        .GetComponent<UILabel>()
        ->Text();
  }
};

TEST_P(PadTreatment, APadAloneTakesTheToolTreatsThePatientAndTakesTheStretcher) {
  Frames(3);
  ChooseTheJob(GetParam().job);
  ASSERT_TRUE(Click(ButtonHandler::ButtonType::StartGameMap1));
  ASSERT_TRUE(FramesUntil(
      [&] { return ScreenManager::Instance->IsScreenTopmost(ScreenManager::ScreenType::Ingame); }, 10.0f));
  // The drive is another test's: the ambulance is set down at the scene.
  auto* drive = Step<AmbulanceDestinationComponent>();
  ASSERT_NE(drive, nullptr);
  vehicle().SelfRigidbody->MovePosition(drive->destination->GetTransform().Position() + Vector3::up() * 0.5f);
  ASSERT_TRUE(FramesUntil([&] { return Step<PersonDestinationComponent>() != nullptr; }, 2.0f));
  ASSERT_TRUE(FramesUntil([&] { return std::fabs(Speed()) < 0.3f; }, 5.0f));

  device.SetJoystickNames({"Xbox 360 Controller"});
  TapPad(PadButton::LeftShoulder);  // the handbrake, and the game is the pad's
  ASSERT_TRUE(InputManager::Instance->IsPadPlaying());
  TapPad(PadButton::Y);
  ASSERT_FALSE(gm().IsInVehicleMode());
  InjuredNPC* patient = Patient().Human.Get();
  ASSERT_NE(patient, nullptr);
  ASSERT_TRUE(
      WalkWithTheSticks(patient->GetTransform().Position(), [&] { return Step<HealPerson>() != nullptr; }));

  TapPad(PadButton::LeftStick);
  ASSERT_TRUE(PanelOpen());
  EXPECT_EQ(PanelHint(), "[FFC400]D-PAD[-] Choose   [FFC400]A[-] Take");
  TapPad(PadButton::LeftStick);
  ASSERT_FALSE(PanelOpen());
  ChooseWithThePad(GetParam().toolEntry);
  ASSERT_EQ(gm().SelectedTool(), Patient().Tool);
  TapPad(PadButton::RightShoulder);
  ASSERT_TRUE(Step<HealPerson>()->healed);

  QTEAutoplay autoplay(QTEAutoplay::Mode::Keys);
  std::string played;
  for (float t = 0.0f; t < 40.0f && Step<HealPerson>(); t += Dt) {
    if (const QTEComponent* game = QTEManager::Instance->ActiveQTE()) played = game->GetGameObject().Name();
    PlayWithThePad(autoplay);
  }
  EXPECT_EQ(played, GetParam().miniGame);
  ASSERT_NE(Step<LoadOntoStretcher>(), nullptr) << "the mini-game was not won with the pad";

  Frames(2);
  ChooseWithThePad(kStretcherEntry);
  ASSERT_EQ(gm().SelectedTool(), FPSToolType::STRETCHER);
  TapPad(PadButton::RightShoulder);
  ASSERT_NE(Step<BackdoorDestination>(), nullptr);
  EXPECT_TRUE(WheeledStretcher::Instance->isHumanActiveOnStretcher);
}

// One job for each kind of mini-game the pad plays: a slide, a beat to tap, and breaths to follow.
INSTANTIATE_TEST_SUITE_P(Jobs, PadTreatment,
                         ::testing::Values(PadJob{"accident-cathedral-avenue", 1, "Sliding"},
                                           PadJob{"sick-queens-avenue", 2, "Heart"},
                                           PadJob{"fire-raffles-road", 4, "Breathe"}),
                         [](const auto& info) {
                           std::string name = info.param.job;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace sv::test
