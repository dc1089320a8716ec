/*
 * Drives the option highlight with simulated pad, key and touch input and checks which entry is
 * selected, how it is coloured and what confirming it does. The fixture puts three buttons on the
 * menu screen and registers them with one handler before the game starts, so a test can still
 * change the starting entry or insert rows in front. StartWithPad then starts the game and makes
 * the controller active, and Press feeds single button presses through whole frames. Results are
 * read back from the handler's selected index, the sprite colours and two counters fed by game
 * events.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ControlsTestScene.h"
#include "game/ButtonHandler.h"
#include "game/ScreenOptionHighlightHandler.h"
#include "game/SensitivityBarHandler.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"

namespace sv::test {
namespace {

using BT = ButtonHandler::ButtonType;
// The resting colour of the entries. Tests compare against both this value and the highlight
// colour derived from it, so the two must differ for the checks to mean anything.
const Color kGrey(0.3f, 0.3f, 0.3f, 1.0f);

// Sprite and button may both be null, as for the sensitivity row, which is marked by the flag
// instead.
ScreenButtons Entry(UISprite* sprite, ButtonHandler* button, bool isSensitivity = false) {
  ScreenButtons entry;
  entry.ButtonSprite = sprite;
  entry.ButtonEvent = button;
  entry.IsTurnSensitivity = isSensitivity;
  return entry;
}

class HighlightTest : public ::testing::Test {
 protected:
  HighlightTest() {
    GameObject* menu = game.Screen(ScreenType::Menu);
    // Three buttons that each raise a different, countable effect.
    for (BT action : {BT::UseTool, BT::UseInteract, BT::OpenBackScreen}) AddButton(menu, action);
    handler = menu->AddComponent<ScreenOptionHighlightHandler>();
    handler->ScreenType = ScreenType::Menu;
    // Registration order is navigation order: index 0 uses the tool, 1 interacts and 2 opens the
    // back screen.
    for (size_t i = 0; i < sprites.size(); ++i) handler->Buttons.push_back(Entry(sprites[i], buttons[i]));
  }
  // Appends to both vectors together, so the same index in each refers to the same entry.
  void AddButton(GameObject* parent, BT action) {
    GameObject* go = game.Child("Entry", parent);
    auto* sprite = go->AddComponent<UISprite>();
    sprite->SetColor(kGrey);
    auto* button = go->AddComponent<ButtonHandler>();
    button->ButtonActionType = action;
    sprites.push_back(sprite);
    buttons.push_back(button);
  }
  // Call this after all handler setup, since it starts the game. The counters are attached after
  // the start and so count only what happens from then on. A failed ASSERT here returns from this
  // helper alone, not from the calling test.
  void StartWithPad() {
    game.Start();
    game.game->OnToolUsed.Add([this] { ++uses; });
    game.game->OnInteractUsed.Add([this] { ++interacts; });
    game.Connect({"Xbox 360 Controller"});
    Press(PadButton::LeftShoulder);  // a press the menu ignores, so the pad takes over
    ASSERT_TRUE(game.input->IsControllerActive());
  }
  // Runs one frame with the button down and one with it up. The release frame lets a second Press
  // of the same button register as a new press.
  void Press(PadButton button) {
    game.device.PressButton(button);
    game.Frame();
    game.device.ReleaseButton(button);
    game.Frame();
  }
  /// Which entries show the highlight colour.
  std::vector<bool> Highlighted() const {
    std::vector<bool> out;
    for (const UISprite* s : sprites)
      out.push_back(s->GetColor() == ScreenOptionHighlightHandler::HighlightColorFor(kGrey));
    return out;
  }

  ControlsTestScene game;
  // Holds the three fixture buttons only. When a test inserts an entry at the front of the
  // handler's list, handler index n matches index n - 1 here.
  std::vector<UISprite*> sprites;
  std::vector<ButtonHandler*> buttons;
  ScreenOptionHighlightHandler* handler = nullptr;
  int uses = 0;
  int interacts = 0;
};

TEST_F(HighlightTest, WithoutAControllerNothingIsHighlighted) {
  game.Start();
  for (int i = 0; i < 3; ++i) game.Frame();
  // An index of -1 means that nothing is selected.
  EXPECT_EQ(handler->SelectedID(), -1);
  EXPECT_EQ(Highlighted(), (std::vector<bool>{false, false, false}));
  for (const UISprite* s : sprites) EXPECT_EQ(s->GetColor(), kGrey);
  EXPECT_EQ(handler->Buttons[1].DefaultColor(), kGrey);
}

// The selection runs 2, down to 0, up to 2, left to 1 and right to 2, so left and right step
// through the list just as up and down do.
TEST_F(HighlightTest, APadHighlightsTheStartingEntryAndWrapsBothWays) {
  handler->StartingSelection = 2;
  StartWithPad();
  EXPECT_EQ(Highlighted(), (std::vector<bool>{false, false, true}));
  Press(PadButton::DpadDown);  // past the last entry comes the first
  EXPECT_EQ(Highlighted(), (std::vector<bool>{true, false, false}));
  Press(PadButton::DpadUp);  // before the first comes the last
  EXPECT_EQ(Highlighted(), (std::vector<bool>{false, false, true}));
  Press(PadButton::DpadLeft);
  EXPECT_EQ(handler->SelectedID(), 1);
  Press(PadButton::DpadRight);
  EXPECT_EQ(handler->SelectedID(), 2);
  EXPECT_EQ(sprites[0]->GetColor(), kGrey);
}

// The button stays down for five frames, yet the selection goes from 0 to 1 and stays there:
// navigation reacts to the press, not to the held state.
TEST_F(HighlightTest, AHeldPadDownMovesOnce) {
  StartWithPad();
  game.device.PressButton(PadButton::DpadDown);
  for (int i = 0; i < 5; ++i) game.Frame();
  EXPECT_EQ(handler->SelectedID(), 1);
}

// Entry 0 raises the tool event and entry 1 the interact event, so the two counters show which
// button ran. A, Start and the Return key all confirm.
TEST_F(HighlightTest, ConfirmRunsTheHighlightedButtonOnly) {
  StartWithPad();
  Press(PadButton::A);
  EXPECT_EQ(uses, 1);
  Press(PadButton::DpadDown);
  Press(PadButton::Start);
  EXPECT_EQ(uses, 1);
  EXPECT_EQ(interacts, 1);
  game.device.PressKey(KeyCode::Return);
  game.Frame();
  EXPECT_EQ(interacts, 2);
}

TEST_F(HighlightTest, TouchingTheScreenClearsTheHighlight) {
  StartWithPad();
  ASSERT_EQ(handler->SelectedID(), 0);
  // The state is checked after two frames, so the test does not pin down in which of them the
  // highlight goes.
  game.device.TouchDown(1, Vector2(5.0f, 5.0f));
  game.Frame();
  game.Frame();
  EXPECT_FALSE(game.input->IsControllerActive());
  EXPECT_EQ(handler->SelectedID(), -1);
  EXPECT_EQ(Highlighted(), (std::vector<bool>{false, false, false}));
}

// Checks two separate conditions. With the dialog open, neither navigation nor confirm reaches the
// menu. With the dialog closed but another screen in front, the menu is still ignored although it
// remains visible.
TEST_F(HighlightTest, OnlyTheScreenInFrontAndNotUnderADialogListens) {
  StartWithPad();
  game.popups->ShowMessage("Title", "Body");
  Press(PadButton::DpadDown);
  Press(PadButton::A);
  EXPECT_EQ(handler->SelectedID(), 0);
  EXPECT_EQ(uses, 0);
  // Closes the dialog first, so that the next check depends on the front screen alone.
  game.popups->OnYesClick();
  game.screenManager->SetScreen(ScreenType::Backscreen, false);  // the menu stays up behind it
  Press(PadButton::DpadDown);
  EXPECT_EQ(handler->SelectedID(), 0);
}

TEST_F(HighlightTest, TheDialogHandlerWorksWhileTheDialogIsOpenAndSkipsHiddenButtons) {
  auto* dialogHandler = game.dialog->AddComponent<ScreenOptionHighlightHandler>();
  dialogHandler->IsPopupMessage = true;
  // This order gives yes index 0, no index 1 and ok index 2. The ok button shares the yes action,
  // so confirming it runs the message's callback.
  for (GameObject* b : {game.yes, game.no, game.ok}) {
    auto* sprite = b->AddComponent<UISprite>();
    auto* button = b->AddComponent<ButtonHandler>();
    button->ButtonActionType = b == game.no ? BT::PopupMessageNoButton : BT::PopupMessageYesButton;
    dialogHandler->Buttons.push_back(Entry(sprite, button));
  }
  StartWithPad();
  int confirmed = 0;
  game.popups->ShowMessage("Title", "Body", [&] { ++confirmed; });  // only the confirm button shows
  game.Frame();
  EXPECT_EQ(dialogHandler->SelectedID(), 2);
  // With 0 and 1 hidden, moving down from 2 wraps past both and lands on 2 again.
  Press(PadButton::DpadDown);
  EXPECT_EQ(dialogHandler->SelectedID(), 2);
  Press(PadButton::A);
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(game.popups->IsOpen());
  EXPECT_EQ(uses, 0);  // the menu behind did not take the same press
}

TEST_F(HighlightTest, TheSensitivityRowTakesLeftAndRightInsteadOfNavigating) {
  GameObject* row = game.Child("Sensitivity", game.Screen(ScreenType::Menu));
  auto* slider = row->AddComponent<UISlider>();
  row->AddComponent<SensitivityBarHandler>();
  // Inserted at the front, the row becomes index 0, the entry selected at the start, and the
  // fixture's buttons move to 1 to 3.
  handler->Buttons.insert(handler->Buttons.begin(), Entry(nullptr, nullptr, true));
  StartWithPad();
  ASSERT_EQ(handler->SelectedID(), 0);
  const float before = game.game->RotationSensitivity;
  game.device.PressButton(PadButton::DpadRight);
  // Unlike navigation, the sensitivity row responds on each held frame: four frames at 0.25 add
  // 1.0, and the release frame adds nothing. The slider must show the position for that same new
  // value.
  for (int i = 0; i < 4; ++i) game.Frame();
  game.device.ReleaseButton(PadButton::DpadRight);
  game.Frame();
  EXPECT_EQ(handler->SelectedID(), 0);
  EXPECT_FLOAT_EQ(game.game->RotationSensitivity, before + 4 * 0.25f);
  EXPECT_FLOAT_EQ(slider->Value(), SensitivityBarHandler::SensitivityToPosition(before + 1.0f));
  Press(PadButton::DpadDown);
  EXPECT_EQ(handler->SelectedID(), 1);
}

// A tile entry has a texture and a callback in place of a sprite and a button. Its highlight is
// one fixed colour rather than one derived from the resting colour, and leaving the tile restores
// the grey it started with.
TEST_F(HighlightTest, HouseAdTilesUseTheTileColoursAndTheirOwnHandler) {
  GameObject* tileObject = game.Child("Tile", game.Screen(ScreenType::Menu));
  auto* tile = tileObject->AddComponent<UITexture>();
  tile->SetColor(kGrey);
  int opened = 0;
  ScreenButtons entry;
  entry.IASTexture = tile;
  entry.IASHandler = [&] { ++opened; };
  handler->Buttons.insert(handler->Buttons.begin(), entry);
  StartWithPad();
  EXPECT_EQ(tile->GetColor(), ScreenOptionHighlightHandler::TileHighlightColor);
  Press(PadButton::A);
  EXPECT_EQ(opened, 1);
  // The tool button is now index 1, so a zero count shows that confirming the tile did not also
  // run its neighbour.
  EXPECT_EQ(uses, 0);
  Press(PadButton::DpadDown);
  EXPECT_EQ(tile->GetColor(), kGrey);
}

TEST_F(HighlightTest, OnTheTelevisionBuildATileWithoutItsPictureIsPassedOver) {
  // Set before the game starts, so that the flag already applies when the first entry is chosen.
  GameState::For(game.scene).IsAndroidTVBuild = true;
  // The remote is there from the start, so the television build has nothing to warn about.
  game.device.SetJoystickNames({"Xbox 360 Controller"});
  GameObject* tileObject = game.Child("Tile", game.Screen(ScreenType::Menu));
  ScreenButtons entry;
  entry.IASTexture = tileObject->AddComponent<UITexture>();  // no picture loaded
  handler->Buttons.insert(handler->Buttons.begin(), entry);
  StartWithPad();
  // Selection would begin at the tile in slot 0 but moves on to 1, the first fixture button. In
  // the previous test, without the television flag, a tile with no picture was selectable.
  EXPECT_EQ(handler->SelectedID(), 1);
  EXPECT_EQ(Highlighted(), (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace sv::test
