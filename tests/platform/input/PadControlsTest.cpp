/*
 * Compares the pad's button and axis numbers and names with SDL's own, in both directions, then
 * checks which spellings the lookups accept.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/input/PadControls.h"

namespace sv {
namespace {

// The SDL device passes button and axis numbers straight through, so our numbering must be SDL's.
TEST(InputPadControls, NumberingAndNamesAreThoseOfTheGameControllerMapping) {
  // The counts must agree before the loop runs: past its last button SDL returns a null name, from
  // which no string can be built.
  ASSERT_EQ(kPadButtonCount, SDL_CONTROLLER_BUTTON_MAX);
  for (int i = 0; i < kPadButtonCount; ++i) {
    const std::string sdlName =
        SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(i));
    EXPECT_EQ(PadButtonName(static_cast<PadButton>(i)), sdlName);
    EXPECT_EQ(PadButtonFromName(sdlName), static_cast<PadButton>(i));
  }
  ASSERT_EQ(kPadAxisCount, SDL_CONTROLLER_AXIS_MAX);
  for (int i = 0; i < kPadAxisCount; ++i) {
    const std::string sdlName = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(i));
    EXPECT_EQ(PadAxisName(static_cast<PadAxis>(i)), sdlName);
    EXPECT_EQ(PadAxisFromName(sdlName), static_cast<PadAxis>(i));
  }
}

TEST(InputPadControls, LookupIgnoresCaseAndRejectsUnknownNames) {
  EXPECT_EQ(PadButtonFromName("LeftShoulder"), PadButton::LeftShoulder);
  EXPECT_EQ(PadAxisFromName("RightTrigger"), PadAxis::TriggerRight);
  // Buttons and axes are looked up apart, so "leftx", an axis, is no button here, and "a", a
  // button, is no axis below.
  for (std::string_view name : {"", "btn_top", "dpad_up", "button0", "leftx"}) {
    EXPECT_FALSE(PadButtonFromName(name).has_value()) << name;
  }
  for (std::string_view name : {"", "left_analog_horizontal", "a", "Vertical_Extra"}) {
    EXPECT_FALSE(PadAxisFromName(name).has_value()) << name;
  }
}

}  // namespace
}  // namespace sv
