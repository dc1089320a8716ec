/*
 * Checks that Input falls back to a device with nothing connected, and that setting null brings
 * that same object back.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace sv {
namespace {

TEST(InputCurrent, DefaultsToAnEmptyDeviceAndCanBeReplaced) {
  // Clears any device set earlier, so the test begins from the fallback.
  Input::SetCurrent(nullptr);
  InputDevice& empty = Input::Current();
  empty.BeginFrame(0.02f);
  EXPECT_TRUE(empty.GetJoystickNames().empty());
  EXPECT_EQ(empty.TouchCount(), 0);
  EXPECT_FALSE(empty.AnyKey());
  EXPECT_EQ(empty.Acceleration().z, -1.0f);

  ScriptedInput scripted;
  scripted.SetJoystickNames({"Pad"});
  Input::SetCurrent(&scripted);
  EXPECT_EQ(&Input::Current(), &scripted);
  EXPECT_EQ(Input::Current().GetJoystickNames().size(), 1u);

  Input::SetCurrent(nullptr);
  EXPECT_EQ(&Input::Current(), &empty);
}

}  // namespace
}  // namespace sv
