/*
 * Checks the text of a controller prompt for both offer actions on five button families, then runs
 * live prompts in a headless game. A live test starts with MakeOffer, which starts the game, names
 * the connected device and builds an offer holding a button and its captioned prompt. Press then
 * feeds a pad button through the frame loop, and Fired reads the result as haptic pulses counted
 * since the offer appeared. The decline cases also follow the game's busy flag for the back key,
 * which has to be raised while the offer shows and dropped once it is gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "ControlsTestScene.h"
#include "game/ButtonHandler.h"
#include "game/ControllerPrompt.h"
#include "platform/services/DeviceServices.h"

namespace sv::test {
namespace {

using Action = ControllerPrompt::ButtonAction;
using Family = ButtonMapType;

TEST(ControllerPromptText, NamesTheButtonOfEachFamily) {
  struct Case {
    Action action;
    Family family;
    const char* text;
  };
  // Default differs from the named pads in one row: it accepts with LB like them, but declines
  // with BACK instead of RB.
  const Case cases[] = {
      {Action::AcceptMission, Family::Xbox, "Accept [[c]LB[/c]]"},
      {Action::AcceptMission, Family::Sony, "Accept [[c]LB[/c]]"},
      {Action::AcceptMission, Family::Amazon, "Accept [[c]LB[/c]]"},
      {Action::AcceptMission, Family::Keyboard, "Accept [[c]LSHIFT[/c]]"},
      {Action::AcceptMission, Family::Default, "Accept [[c]LB[/c]]"},
      {Action::DeclineMission, Family::Xbox, "Decline [[c]RB[/c]]"},
      {Action::DeclineMission, Family::Sony, "Decline [[c]RB[/c]]"},
      {Action::DeclineMission, Family::Amazon, "Decline [[c]RB[/c]]"},
      {Action::DeclineMission, Family::Keyboard, "Decline [[c]ESC[/c]]"},
      {Action::DeclineMission, Family::Default, "Decline [[c]BACK[/c]]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ControllerPrompt::PromptText(c.action, c.family), c.text)
        << static_cast<int>(c.action) << "/" << static_cast<int>(c.family);
}

class ControllerPromptTest : public ::testing::Test {
 protected:
  /// An offer's button with its prompt label, shown on the HUD.
  ControllerPrompt* MakeOffer(Action action, const std::vector<std::string>& devices) {
    game.Start();
    game.screenManager->SetScreen(ScreenType::Ingame, true);
    game.Connect(devices);
    offer = game.Child("Offer", game.Screen(ScreenType::Ingame));
    // Kept inactive while it is put together, so the action, button type and label are in place
    // when the offer goes live.
    offer->SetActive(false);
    auto* button = offer->AddComponent<ButtonHandler>();
    button->ButtonActionType = action == Action::AcceptMission ? ButtonHandler::ButtonType::AcceptMission
                                                               : ButtonHandler::ButtonType::DeclineMission;
    // The button's own feedback shows that the prompt fired it.
    button->DoHapticFeedback = true;
    GameObject* caption = game.Child("Caption", offer);
    label = caption->AddComponent<UILabel>();
    auto* prompt = caption->AddComponent<ControllerPrompt>();
    prompt->Action = action;
    offer->SetActive(true);
    // The pulse count is a running total, so the baseline is taken last and Fired reports just
    // this offer's pulses.
    pulsesAtOffer = Haptics::PulseCount();
    return prompt;
  }
  // Runs one frame with the button down and one with it up, so a later Press counts as a new
  // press.
  void Press(PadButton button) {
    game.device.PressButton(button);
    game.Frame();
    game.device.ReleaseButton(button);
    game.Frame();
  }

  /// Times the offer's button ran since the offer was made.
  int Fired() const { return static_cast<int>(Haptics::PulseCount() - pulsesAtOffer); }

  ControlsTestScene game;
  int64_t pulsesAtOffer = 0;
  GameObject* offer = nullptr;
  UILabel* label = nullptr;
};

TEST_F(ControllerPromptTest, AnAcceptPromptFiresOnTheLeftBumper) {
  MakeOffer(Action::AcceptMission, {"Xbox 360 Controller"});
  EXPECT_EQ(label->Text(), "Accept [[c]LB[/c]]");
  EXPECT_FALSE(game.game->IsBackButtonBusy);
  // The decline bumper goes first: a count still at 0 shows that the later 1 came from the left
  // bumper.
  Press(PadButton::RightShoulder);
  EXPECT_EQ(Fired(), 0);
  Press(PadButton::LeftShoulder);
  EXPECT_EQ(Fired(), 1);
}

TEST_F(ControllerPromptTest, ADeclinePromptTakesTheBackKeySoItDeclinesInsteadOfPausing) {
  MakeOffer(Action::DeclineMission, {"Xbox 360 Controller"});
  EXPECT_EQ(label->Text(), "Decline [[c]RB[/c]]");
  EXPECT_TRUE(game.game->IsBackButtonBusy);
  Press(PadButton::Back);
  EXPECT_EQ(Fired(), 1);
  EXPECT_FALSE(game.game->IsPaused());
  // Declining has to hand the back key back as well, or the next press could not pause the game.
  EXPECT_FALSE(game.game->IsBackButtonBusy);
  EXPECT_TRUE(game.screenManager->IsIngame());
}

TEST_F(ControllerPromptTest, TheRightBumperDeclinesOnlyOnXboxAndSonyPads) {
  MakeOffer(Action::DeclineMission, {"Generic USB Gamepad"});
  EXPECT_EQ(label->Text(), "Decline [[c]BACK[/c]]");
  Press(PadButton::RightShoulder);
  EXPECT_EQ(Fired(), 0);
  Press(PadButton::Back);
  EXPECT_EQ(Fired(), 1);
}

TEST_F(ControllerPromptTest, AnOfferThatGoesAwayGivesTheBackKeyBack) {
  MakeOffer(Action::DeclineMission, {"Keyboard"});
  EXPECT_EQ(label->Text(), "Decline [[c]ESC[/c]]");
  // An assertion, because a flag that was never raised would make the check after hiding the offer
  // pass for nothing.
  ASSERT_TRUE(game.game->IsBackButtonBusy);
  offer->SetActive(false);
  EXPECT_FALSE(game.game->IsBackButtonBusy);
}

TEST_F(ControllerPromptTest, PadsWithoutAKnownLayoutAreToldOnceThatADpadIsNeeded) {
  MakeOffer(Action::AcceptMission, {"Generic USB Gamepad"});
  EXPECT_EQ(game.toastLabel->Text(), ControllerPrompt::DpadToast);
  // Overwrites the hint, so a second one would show up either as the label's text or in the queue
  // when the offer is switched off and on.
  game.toasts->ShowMessage("Something else", 1.0f, 0.1f, true);
  offer->SetActive(false);
  offer->SetActive(true);
  EXPECT_EQ(game.toastLabel->Text(), "Something else");
  EXPECT_TRUE(game.toasts->QueuedMessages().empty());
}

}  // namespace
}  // namespace sv::test
